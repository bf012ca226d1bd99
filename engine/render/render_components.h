#pragma once
// Data components that the render backend draws. Headless runs keep them as plain data.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

namespace engine {

struct Material {
  Vec4 color{1.0f};
  std::string mainTexture;  // name of a procedural picture ("" = plain colour)
  bool unlit = false;
  bool transparent = false;
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Cone };

// A procedural mesh of unit size, scaled by the object's placement and `size`.
class MeshRenderer : public Behaviour {
public:
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.0f};
  Vec3 offset{0.0f};
  Material material;
  bool castShadow = true;  // a blob shadow under it
  bool visible = true;
};

// Two-point line (aim line, sliding lines, leap lines).
class LineRenderer : public Behaviour {
public:
  bool lineEnabled = true;
  Vec3 points[2] = {Vec3(0.0f), Vec3(0.0f)};
  Vec4 startColor{1.0f}, endColor{1.0f};
  float width = 0.2f;
  bool flatOnGround = true;  // drawn as a ribbon lying on the pitch
  void setPosition(int i, Vec3 p) { points[i & 1] = p; }
};

// A fading trail behind a moving object (the ball).
class TrailRenderer : public Behaviour {
public:
  bool emitting = true;
  float time = 0.4f;  // seconds a point lives
  float width = 0.3f;
  Vec4 color{1.0f, 1.0f, 1.0f, 0.6f};
  struct Point {
    Vec3 position;
    float born;
  };
  std::vector<Point> points;  // filled by the renderer as it draws (ring of recent positions)
  void clear() { points.clear(); }
};

// A camera-facing picture (signs over units, the exclamation mark).
class SpriteRenderer : public Behaviour {
public:
  std::string picture;  // procedural picture name
  Vec4 color{1.0f};
  Vec2 size{1.0f, 1.0f};
  bool billboard = true;
};

// Text in the world (floating gold labels).
class TextMesh : public Behaviour {
public:
  std::string text;
  Vec4 color{1.0f};
  float characterSize = 0.5f;
};

// Plays named animation states; the backend turns each into a procedural pose.
class Animator : public Behaviour {
public:
  void play(const std::string& state) {
    if (state == state_) return;
    state_ = state;
    stateStart_ = -1.0f;
  }
  const std::string& currentState() const { return state_; }
  float stateStart_ = -1.0f;  // game time the state began (set on first draw)
  float speed = 1.0f;

private:
  std::string state_;
};

class Camera : public Behaviour {
public:
  float fieldOfViewDeg = 60.0f;  // vertical
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  Vec4 background{0.35f, 0.62f, 0.9f, 1.0f};

  struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit
  };
  // Screen point in pixels, origin bottom-left, for a screen of the given size.
  Ray screenPointToRay(Vec2 screen, int screenW, int screenH) const;
  // World point to pixels (origin bottom-left); z is the distance along the view.
  Vec3 worldToScreenPoint(Vec3 world, int screenW, int screenH) const;
  Mat4 viewMatrix() const;                    // OpenGL eye space (looks down -z)
  Mat4 projectionMatrix(float aspect) const;  // OpenGL clip space

  void awake() override;
  void onDestroy() override;
  // The first shown camera tagged "MainCamera", else the first shown camera.
  static Camera* main();
};

}  // namespace engine
