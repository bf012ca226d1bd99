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
constexpr float kFlutterRate = 0.7f;  // the sideways drift turns slower than the card
const engine::Vec2 kCorners[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
}  // namespace

void ConfettiCS::start() {
  _random.seed(seed ^ static_cast<uint32_t>(std::lround(transform().position().x * 100.0f)));
  const Vec3 origin = transform().position();
  _pieces.clear();
  _pieces.reserve(static_cast<size_t>(std::max(pieceCount, 0)));
  _stepDt = 0.0f;
  for (int i = 0; i < pieceCount; ++i) {
    Piece p;
    p.pos = origin + Vec3(_random.range(-1.0f, 1.0f), _random.range(-0.3f, 0.3f), _random.range(-0.5f, 0.5f));
    // Up and out toward the camera behind the play, fanned across.
    p.vel = Vec3(_random.range(-7.0f, 7.0f), _random.range(8.0f, 14.0f), _random.range(-7.0f, -2.0f));
    const float spin = _random.range(0.0f, 6.283f);
    p.half = {std::cos(spin * 0.5f), std::sin(spin * 0.5f)};
    p.flutter = {std::cos(spin * kFlutterRate), std::sin(spin * kFlutterRate)};
    p.spinSpeed = _random.range(4.0f, 11.0f);
    const float tilt = _random.range(0.0f, 6.283f);
    p.tiltCos = std::cos(tilt);
    p.tiltSin = std::sin(tilt);
    _pieces.push_back(p);
  }
  if (engine::DynamicMesh* mesh = mesh_confetti.get()) {
    mesh->worldSpace = true;
    // Corners and colours never change: written once here, and only the places every frame.
    mesh->vertices.assign(_pieces.size() * 6, {});
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
      mesh->vertices[i].uv = kCorners[i % 6];
      mesh->vertices[i].color = kColours[(i / 6) % 6];
    }
  }
  WriteMesh();
  if (auto* punch = gameObject().world().findObjectOfType<CameraPunchCS>()) punch->Punch();
}

void ConfettiCS::update() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;
  if (dt != _stepDt) {
    // The game runs in steps of one size, so this is once a burst (or when the step changes).
    _stepDt = dt;
    for (Piece& p : _pieces) {
      const float turn = p.spinSpeed * dt;
      p.halfStep = {std::cos(turn * 0.5f), std::sin(turn * 0.5f)};
      p.flutterStep = {std::cos(turn * kFlutterRate), std::sin(turn * kFlutterRate)};
    }
  }
  const float drag = std::exp(-kAirDrag * dt);
  for (Piece& p : _pieces) {
    p.vel.y -= kGravity * dt;
    p.vel *= drag;
    // Flutter: a piece drifts sideways as it turns (sin of its spin, twice its half turn's).
    const float spinSin = 2.0f * p.half.c * p.half.s;
    p.pos += (p.vel + Vec3(0.6f * spinSin, 0.0f, 0.6f * p.flutter.c)) * dt;
    p.half.advance(p.halfStep);
    p.flutter.advance(p.flutterStep);
  }
  WriteMesh();
}

void ConfettiCS::WriteMesh() {
  engine::DynamicMesh* mesh = mesh_confetti.get();
  if (!mesh || mesh->vertices.size() < _pieces.size() * 6) return;
  const float w = pieceSize * 0.5f, h = pieceSize * 0.32f;
  // Written through a plain pointer from copies of each piece's numbers: the stores to the mesh
  // cannot then make the compiler read the piece again for every vertex.
  engine::DynamicMesh::Vertex* out = mesh->vertices.data();
  for (const Piece& p : _pieces) {
    // A small card turning about a tilted axis: its two edges sweep round as it spins.
    const float hc = p.half.c, hs = p.half.s;
    const float c = hc * hc - hs * hs, s = 2.0f * hc * hs;
    const Vec3 a = Vec3(c, 0.4f * s, s * p.tiltCos) * w;
    const Vec3 b = Vec3(-s * p.tiltSin, hc, 0.5f * c) * h;
    const Vec3 pos = p.pos;
    const Vec3 p0 = pos - a - b, p1 = pos + a - b, p2 = pos + a + b, p3 = pos - a + b;
    out[0].position = p0;
    out[1].position = p1;
    out[2].position = p2;
    out[3].position = p0;
    out[4].position = p2;
    out[5].position = p3;
    out += 6;
  }
  mesh->changed();
}
