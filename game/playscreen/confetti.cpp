#include "game/playscreen/confetti.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/match/camera_punch.h"

using engine::Vec3;
using engine::Vec4;

namespace {
const Vec4 kColours[] = {{1.0f, 0.85f, 0.1f, 1.0f}, {1.0f, 0.3f, 0.35f, 1.0f}, {0.25f, 0.8f, 1.0f, 1.0f},
                         {0.45f, 1.0f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},  {1.0f, 0.55f, 0.1f, 1.0f}};
constexpr float kGravity = 7.0f;  // paper falls slower than a stone
constexpr float kAirDrag = 1.6f;
}  // namespace

void ConfettiCS::start() {
  _random.seed(seed ^ static_cast<uint32_t>(std::lround(transform().position().x * 100.0f)));
  const Vec3 origin = transform().position();
  _pieces.clear();
  _pieces.reserve(static_cast<size_t>(std::max(pieceCount, 0)));
  for (int i = 0; i < pieceCount; ++i) {
    Piece p;
    p.pos = origin + Vec3(_random.range(-1.0f, 1.0f), _random.range(-0.3f, 0.3f), _random.range(-0.5f, 0.5f));
    // Up and out toward the camera behind the play, fanned across.
    p.vel = Vec3(_random.range(-7.0f, 7.0f), _random.range(8.0f, 14.0f), _random.range(-7.0f, -2.0f));
    p.spin = _random.range(0.0f, 6.283f);
    p.spinSin = std::sin(p.spin);
    p.spinSpeed = _random.range(4.0f, 11.0f);
    p.tilt = _random.range(0.0f, 6.283f);
    p.tiltCos = std::cos(p.tilt);
    p.tiltSin = std::sin(p.tilt);
    p.color = kColours[i % 6];
    _pieces.push_back(p);
  }
  if (engine::DynamicMesh* mesh = mesh_confetti.get()) {
    mesh->worldSpace = true;
    mesh->vertices.assign(_pieces.size() * 6, {});
  }
  WriteMesh();
  if (auto* punch = gameObject().world().findObjectOfType<CameraPunchCS>()) punch->Punch();
}

void ConfettiCS::update() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;
  const float drag = std::exp(-kAirDrag * dt);
  for (Piece& p : _pieces) {
    p.vel.y -= kGravity * dt;
    p.vel *= drag;
    // Flutter: a piece drifts sideways as it turns (the sine of its turn as last drawn).
    p.pos += (p.vel + Vec3(0.6f * p.spinSin, 0.0f, 0.6f * std::cos(p.spin * 0.7f))) * dt;
    p.spin += p.spinSpeed * dt;
  }
  WriteMesh();
}

void ConfettiCS::WriteMesh() {
  engine::DynamicMesh* mesh = mesh_confetti.get();
  if (!mesh || mesh->vertices.size() < _pieces.size() * 6) return;
  const float w = pieceSize * 0.5f, h = pieceSize * 0.32f;
  // Written through a plain pointer from copies of each piece's place and colour: the stores to
  // the mesh cannot then make the compiler read the piece again for every vertex.
  engine::DynamicMesh::Vertex* out = mesh->vertices.data();
  for (Piece& p : _pieces) {
    // A small card turning about a tilted axis: its two edges sweep round as it spins.
    const float c = std::cos(p.spin), s = std::sin(p.spin);
    p.spinSin = s;
    const Vec3 a = Vec3(c, 0.4f * s, s * p.tiltCos) * w;
    const Vec3 b = Vec3(-s * p.tiltSin, std::cos(p.spin * 0.5f), 0.5f * c) * h;
    const Vec3 pos = p.pos;
    const Vec4 colour = p.color;
    const Vec3 p0 = pos - a - b, p1 = pos + a - b, p2 = pos + a + b, p3 = pos - a + b;
    out[0] = {p0, {0, 0}, colour};
    out[1] = {p1, {1, 0}, colour};
    out[2] = {p2, {1, 1}, colour};
    out[3] = {p0, {0, 0}, colour};
    out[4] = {p2, {1, 1}, colour};
    out[5] = {p3, {0, 1}, colour};
    out += 6;
  }
  mesh->changed();
}
