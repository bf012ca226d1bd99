#pragma once
// The goal's net as the player sees it: four panels of cord (back, two sides, roof) whose
// points are pushed out where the ball hits and spring back until they settle. The solid net
// the ball stops against is the goal's colliders; this is for the eye only and never touches
// the ball.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"

class BallCS;

class GoalNetCS : public engine::Behaviour {
 public:
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::DynamicMesh> mesh_net;
  // The goal's inner size in its own frame: x from -halfWidth to +halfWidth, y up to height,
  // z from the goal line back to depth.
  float halfWidth = 7.12f;
  float height = 4.0f;
  float depth = 4.0f;
  // Where the ball is drawn against where the play has it, and how fast the drawing's clock runs
  // against the game's: the goal's slow motion writes them, so the net meets the drawn ball and
  // springs in slow motion too (0 holds it still).
  engine::Vec3 shownBallOffset{0.0f};
  float shownRate = 1.0f;

  void awake() override;
  void lateUpdate() override;

  // Pushes the net out around a point on it (the goal's frame), as hard as a ball at `speed`.
  void Hit(engine::Vec3 localPoint, float speed);
  // The net's push out at a point of its rest shape (metres along the panel's outward normal).
  float BulgeAt(engine::Vec3 localPoint) const;
  // The largest push anywhere, and where it is.
  float MaxBulge(engine::Vec3* where = nullptr) const;

 private:
  struct Panel {
    engine::Vec3 origin, alongU, alongV, normal;  // rest points: origin + u * alongU + v * alongV
    int nu, nv;
    size_t first;            // index of its first point
    size_t firstVertex = 0;  // its first vertex in the mesh
    bool moving = false;     // some point of it is pushed or swinging: stepped and written again
  };
  struct Node {
    engine::Vec3 rest;
    float hold;  // 0 on the frame, 1 in the middle: the edges are tied to posts, bar and ground
    float push = 0.0f, speed = 0.0f;
    bool moved = false;  // its push changed since its cells were last written
  };
  void Build();
  // Every vertex (uv and colour too); then only the places of a moving panel's points.
  void WriteMesh();
  // The places of the panel's cells: all of them, or those with a corner that moved.
  void WritePanel(const Panel& panel, bool all);
  const Panel* PanelNear(engine::Vec3 localPoint, float reach) const;

  std::vector<Panel> _panels;
  std::vector<Node> _nodes;
  std::vector<engine::Vec3> _placed;  // every point where its cells last drew it
  engine::Vec3 _lastBall{0.0f};
  bool _hadBall = false;
  bool _wasGoal = false;
  float _sinceHit = 10.0f;
  // A goal seen on the frame it counts: the ball is still short of the net, so the hit waits
  // for the time the ball takes to get there.
  bool _hitPending = false;
  engine::Vec3 _pendingPoint{0.0f};
  float _pendingIn = 0.0f, _pendingSpeed = 0.0f;
};
