#include "game/match/goal_net.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/match/ball.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// An upper limit: Build rounds the number of cells up, so the real spacing is this or a little
// less.
constexpr float kCell = 0.6f;        // rest spacing of the net's points
constexpr float kCordRepeat = 0.3f;  // one mesh of cord every this many metres
constexpr float kStiffness = 70.0f;  // spring back toward rest, per metre pushed
constexpr float kDamping = 5.0f;     // so it wobbles once or twice and settles
constexpr float kSpread = 1.2f;      // how wide a hit pushes (metres)
constexpr float kMaxPush = 1.6f;
}  // namespace

void GoalNetCS::awake() { Build(); }

void GoalNetCS::Build() {
  _panels.clear();
  _nodes.clear();
  const float w = halfWidth, h = height, d = depth;
  auto panel = [&](Vec3 origin, Vec3 u, Vec3 v, Vec3 normal) {
    Panel p{origin, u, v, normal, 0, 0, _nodes.size()};
    p.nu = std::max(2, static_cast<int>(std::ceil(glm::length(u) / kCell)) + 1);
    p.nv = std::max(2, static_cast<int>(std::ceil(glm::length(v) / kCell)) + 1);
    for (int j = 0; j < p.nv; ++j)
      for (int i = 0; i < p.nu; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(p.nu - 1);
        float b = static_cast<float>(j) / static_cast<float>(p.nv - 1);
        float hold = std::sin(a * 3.14159265f) * std::sin(b * 3.14159265f);
        _nodes.push_back({origin + a * u + b * v, std::sqrt(std::max(hold, 0.0f))});
      }
    _panels.push_back(p);
  };
  panel(Vec3(-w, 0.0f, d), Vec3(2.0f * w, 0.0f, 0.0f), Vec3(0.0f, h, 0.0f), Vec3(0.0f, 0.0f, 1.0f));  // back
  panel(Vec3(-w, 0.0f, 0.0f), Vec3(0.0f, 0.0f, d), Vec3(0.0f, h, 0.0f), Vec3(-1.0f, 0.0f, 0.0f));     // left
  panel(Vec3(w, 0.0f, 0.0f), Vec3(0.0f, 0.0f, d), Vec3(0.0f, h, 0.0f), Vec3(1.0f, 0.0f, 0.0f));       // right
  panel(Vec3(-w, h, 0.0f), Vec3(2.0f * w, 0.0f, 0.0f), Vec3(0.0f, 0.0f, d), Vec3(0.0f, 1.0f, 0.0f));  // roof
  size_t quads = 0;
  for (Panel& p : _panels) {
    p.firstVertex = quads * 6;
    quads += static_cast<size_t>((p.nu - 1) * (p.nv - 1));
  }
  if (engine::DynamicMesh* mesh = mesh_net.get()) mesh->vertices.assign(quads * 6, {});
  WriteMesh();
}

// Gives the panel with the smallest gap within reach, on either side of its plane, or null. The 5%
// margin past the edges still catches a point at a corner where panels meet.
const GoalNetCS::Panel* GoalNetCS::PanelNear(Vec3 p, float reach) const {
  const Panel* best = nullptr;
  float bestGap = reach;
  for (const Panel& panel : _panels) {
    // Distance to the panel's plane, and whether the point lies over the panel.
    const float gap = std::abs(glm::dot(p - panel.origin, panel.normal));
    const Vec3 rel = p - panel.origin;
    const float u = glm::dot(rel, panel.alongU) / glm::dot(panel.alongU, panel.alongU);
    const float v = glm::dot(rel, panel.alongV) / glm::dot(panel.alongV, panel.alongV);
    if (u < -0.05f || u > 1.05f || v < -0.05f || v > 1.05f) continue;
    if (gap <= bestGap) {
      bestGap = gap;
      best = &panel;
    }
  }
  return best;
}

void GoalNetCS::Hit(Vec3 at, float speed) {
  const Panel* panel = PanelNear(at, 1.0f);
  if (!panel) return;
  // A hard shot throws the net out faster; the spring then carries it out and back.
  const float kick = std::clamp(0.5f * speed, 3.0f, 11.0f);
  const size_t n = static_cast<size_t>(panel->nu * panel->nv);
  for (size_t i = panel->first; i < panel->first + n; ++i) {
    Node& node = _nodes[i];
    const float d2 = engine::math::sqrLength(node.rest - at);
    const float k = std::exp(-d2 / (2.0f * kSpread * kSpread)) * node.hold;
    node.speed += kick * k;
  }
  _sinceHit = 0.0f;
  _panels[static_cast<size_t>(panel - _panels.data())].moving = true;
}

// Takes the value of the nearest point without blending between points.
float GoalNetCS::BulgeAt(Vec3 p) const {
  float best = 1e9f, push = 0.0f;
  for (const Node& node : _nodes) {
    const float d2 = engine::math::sqrLength(node.rest - p);
    if (d2 < best) {
      best = d2;
      push = node.push;
    }
  }
  return push;
}

// Compares by size but returns the signed push, so an inward swing comes back negative. With a
// flat net, where is left untouched.
float GoalNetCS::MaxBulge(Vec3* where) const {
  float most = 0.0f;
  for (const Node& node : _nodes)
    if (std::abs(node.push) > std::abs(most)) {
      most = node.push;
      if (where) *where = node.rest;
    }
  return most;
}

void GoalNetCS::lateUpdate() {
  if (engine::Time::deltaTime() <= 0.0f) return;
  const float dt = engine::Time::deltaTime() * shownRate;
  const Vec3 goal = transform().position();
  if (dt <= 0.0f) {
    // The drawn ball held still: the net waits with it, from where it is drawn.
    if (BallCS* ball = cs_ball.get()) {
      _lastBall = ball->curruntPosition() + shownBallOffset - goal;
      _hadBall = true;
    }
    return;
  }
  if (BallCS* ball = cs_ball.get()) {
    const Vec3 p = ball->curruntPosition() + shownBallOffset - goal;
    const bool goalIn = ball->currState() == BallStateType::GoalIn;
    const Vec3 v = _hadBall ? (p - _lastBall) / dt : Vec3(0.0f);
    if (goalIn && !_wasGoal && _hadBall) {
      // Where the ball was headed when it crossed the line: the first panel along its path.
      const float speed = glm::length(v);
      float bestT = 1e9f;
      for (const Panel& panel : _panels) {
        const float into = glm::dot(v, panel.normal);
        if (into <= 1e-3f) continue;
        const float t = glm::dot(panel.origin - p, panel.normal) / into;
        if (t < 0.0f || t >= bestT) continue;
        const Vec3 at = p + v * t;
        const Vec3 rel = at - panel.origin;
        const float u = glm::dot(rel, panel.alongU) / glm::dot(panel.alongU, panel.alongU);
        const float w = glm::dot(rel, panel.alongV) / glm::dot(panel.alongV, panel.alongV);
        if (u < 0.0f || u > 1.0f || w < 0.0f || w > 1.0f) continue;
        bestT = t;
        _pendingPoint = at;
      }
      if (bestT < 1e8f && speed > 1.0f) {
        _hitPending = true;
        _pendingIn = std::min(bestT, 0.4f);
        _pendingSpeed = speed;
      }
    }
    // The ball itself against the net, moving into it.
    const float r = ball->ballRadius();
    if (const Panel* panel = PanelNear(p, r + 0.15f)) {
      const float into = glm::dot(v, panel->normal);
      if (into > 1.0f && _sinceHit > 0.3f) {
        Hit(p + panel->normal * r, into);
        _hitPending = false;
      }
    }
    _wasGoal = goalIn;
    _lastBall = p;
    _hadBall = true;
  }
  _sinceHit += dt;
  if (_hitPending) {
    _pendingIn -= dt;
    if (_pendingIn <= 0.0f) {
      _hitPending = false;
      Hit(_pendingPoint, _pendingSpeed);
    }
  }
  // A damped spring per point, stepped in small steps so a long frame stays stable. Only a
  // panel that was hit moves; the others lie at rest and are neither stepped nor written.
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / 0.01f)));
  const float h = dt / static_cast<float>(steps);
  for (Panel& panel : _panels) {
    if (!panel.moving) continue;
    bool moving = false;
    const size_t n = static_cast<size_t>(panel.nu * panel.nv);
    for (size_t i = panel.first; i < panel.first + n; ++i) {
      Node& node = _nodes[i];
      // A point at rest stays there (the spring's step of nothing is nothing): the far points of
      // a hit panel settle within a frame or two while the middle still swings.
      if (node.push == 0.0f && node.speed == 0.0f) continue;
      const float before = node.push;
      for (int s = 0; s < steps; ++s) {
        node.speed += (-kStiffness * node.push - kDamping * node.speed) * h;
        node.push = std::clamp(node.push + node.speed * h, -0.3f * kMaxPush, kMaxPush);
      }
      if (std::abs(node.push) < 1e-4f && std::abs(node.speed) < 1e-3f) {
        node.push = 0.0f;
        node.speed = 0.0f;
      } else {
        moving = true;
      }
      node.moved = node.push != before;
    }
    WritePanel(panel, false);
    panel.moving = moving;
  }
}

void GoalNetCS::WriteMesh() {
  engine::DynamicMesh* mesh = mesh_net.get();
  if (!mesh) return;
  _placed.assign(_nodes.size(), Vec3(0.0f));
  for (const Panel& panel : _panels) {
    const float lu = glm::length(panel.alongU) / kCordRepeat, lv = glm::length(panel.alongV) / kCordRepeat;
    auto uv = [&](int i, int j) {
      return Vec2(lu * static_cast<float>(i) / static_cast<float>(panel.nu - 1),
                  lv * static_cast<float>(j) / static_cast<float>(panel.nv - 1));
    };
    size_t k = panel.firstVertex;
    for (int j = 0; j + 1 < panel.nv; ++j)
      for (int i = 0; i + 1 < panel.nu; ++i) {
        if (k + 6 > mesh->vertices.size()) return;
        const Vec2 a = uv(i, j), b = uv(i + 1, j), c = uv(i + 1, j + 1), d = uv(i, j + 1);
        for (const Vec2& t : {a, b, c, a, c, d}) mesh->vertices[k++] = {Vec3(0.0f), t, engine::Vec4(1.0f)};
      }
    WritePanel(panel, true);
  }
}

void GoalNetCS::WritePanel(const Panel& panel, bool all) {
  engine::DynamicMesh* mesh = mesh_net.get();
  if (!mesh || _placed.size() < _nodes.size()) return;
  // Each point is a corner of up to four cells (six vertices): placed once, then copied, and
  // only the cells with a corner that moved since they were last written are written again.
  const size_t n = static_cast<size_t>(panel.nu * panel.nv);
  bool any = all;
  for (size_t i = panel.first; i < panel.first + n; ++i) {
    const Node& node = _nodes[i];
    if (!all && !node.moved) continue;
    _placed[i] = node.rest + panel.normal * node.push;
    any = true;
  }
  if (!any) return;
  const size_t quads = static_cast<size_t>((panel.nu - 1) * (panel.nv - 1));
  const size_t room =
      mesh->vertices.size() > panel.firstVertex ? mesh->vertices.size() - panel.firstVertex : 0;
  const size_t whole = std::min(quads, room / 6);  // a mesh cut short takes what fits, unmarked
  engine::DynamicMesh::Vertex* out = mesh->vertices.data() + panel.firstVertex;
  const Vec3* placed = _placed.data() + panel.first;
  const Node* nodes = _nodes.data() + panel.first;
  const size_t row = static_cast<size_t>(panel.nu);
  size_t q = 0;
  for (int j = 0; j + 1 < panel.nv && q < whole; ++j)
    for (int i = 0; i + 1 < panel.nu && q < whole; ++i, ++q, out += 6) {
      const size_t at = static_cast<size_t>(j) * row + static_cast<size_t>(i);
      if (!all &&
          !(nodes[at].moved || nodes[at + 1].moved || nodes[at + row + 1].moved || nodes[at + row].moved))
        continue;
      const Vec3 a = placed[at], b = placed[at + 1];
      const Vec3 c = placed[at + row + 1], d = placed[at + row];
      out[0].position = a;
      out[1].position = b;
      out[2].position = c;
      out[3].position = a;
      out[4].position = c;
      out[5].position = d;
    }
  for (size_t i = panel.first; i < panel.first + n; ++i) _nodes[i].moved = false;
  if (whole == quads) mesh->changed();
}
