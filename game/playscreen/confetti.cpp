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
// The corners of a card's two triangles, in the order they are written.
constexpr int kCornerOfVertex[6] = {0, 1, 2, 0, 2, 3};

// The rows are handed over as separate, unaliased arrays so the compiler runs these loops over
// several pieces at once.
void Fly(float* __restrict px, float* __restrict py, float* __restrict pz, float* __restrict vx,
         float* __restrict vy, float* __restrict vz, float* __restrict hc, float* __restrict hs,
         float* __restrict fc, float* __restrict fs, const float* __restrict dhc, const float* __restrict dhs,
         const float* __restrict dfc, const float* __restrict dfs, int n, float dt) {
  const float drag = std::exp(-kAirDrag * dt);
  const float fall = kGravity * dt;
  for (int i = 0; i < n; ++i) {
    const float nvx = vx[i] * drag, nvy = (vy[i] - fall) * drag, nvz = vz[i] * drag;
    vx[i] = nvx, vy[i] = nvy, vz[i] = nvz;
    // Flutter: a piece drifts sideways as it turns (sin of its spin, twice its half turn's).
    const float spinSin = 2.0f * hc[i] * hs[i];
    px[i] += (nvx + 0.6f * spinSin) * dt;
    py[i] += nvy * dt;
    pz[i] += (nvz + 0.6f * fc[i]) * dt;
    // Both turns advanced by one step's, then pulled back onto the unit circle (to first order)
    // so rounding cannot grow the card.
    const float c = hc[i] * dhc[i] - hs[i] * dhs[i], s = hc[i] * dhs[i] + hs[i] * dhc[i];
    const float k = 1.5f - 0.5f * (c * c + s * s);
    hc[i] = c * k, hs[i] = s * k;
    const float c2 = fc[i] * dfc[i] - fs[i] * dfs[i], s2 = fc[i] * dfs[i] + fs[i] * dfc[i];
    const float k2 = 1.5f - 0.5f * (c2 * c2 + s2 * s2);
    fc[i] = c2 * k2, fs[i] = s2 * k2;
  }
}

// A small card turning about a tilted axis: its two edges sweep round as it spins.
void Corners(const float* __restrict px, const float* __restrict py, const float* __restrict pz,
             const float* __restrict hc, const float* __restrict hs, const float* __restrict tc,
             const float* __restrict ts, float* __restrict x0, float* __restrict y0, float* __restrict z0,
             float* __restrict x1, float* __restrict y1, float* __restrict z1, float* __restrict x2,
             float* __restrict y2, float* __restrict z2, float* __restrict x3, float* __restrict y3,
             float* __restrict z3, int n, float w, float h) {
  for (int i = 0; i < n; ++i) {
    const float c = hc[i] * hc[i] - hs[i] * hs[i], s = 2.0f * hc[i] * hs[i];
    const float ax = c * w, ay = 0.4f * s * w, az = s * tc[i] * w;
    const float bx = -s * ts[i] * h, by = hc[i] * h, bz = 0.5f * c * h;
    const float x = px[i], y = py[i], z = pz[i];
    x0[i] = x - ax - bx, y0[i] = y - ay - by, z0[i] = z - az - bz;
    x1[i] = x + ax - bx, y1[i] = y + ay - by, z1[i] = z + az - bz;
    x2[i] = x + ax + bx, y2[i] = y + ay + by, z2[i] = z + az + bz;
    x3[i] = x - ax + bx, y3[i] = y - ay + by, z3[i] = z - az + bz;
  }
}
}  // namespace

void ConfettiCS::start() {
  _random.seed(seed ^ static_cast<uint32_t>(std::lround(transform().position().x * 100.0f)));
  const Vec3 origin = transform().position();
  _count = std::max(pieceCount, 0);
  _rows.assign(static_cast<size_t>(RowCount) * static_cast<size_t>(_count), 0.0f);
  _stepDt = 0.0f;
  for (int i = 0; i < _count; ++i) {
    const Vec3 pos =
        origin + Vec3(_random.range(-1.0f, 1.0f), _random.range(-0.3f, 0.3f), _random.range(-0.5f, 0.5f));
    // Up and out toward the camera behind the play, fanned across.
    const Vec3 vel =
        Vec3(_random.range(-7.0f, 7.0f), _random.range(8.0f, 14.0f), _random.range(-7.0f, -2.0f));
    const float spin = _random.range(0.0f, 6.283f);
    const float spinSpeed = _random.range(4.0f, 11.0f);
    const float tilt = _random.range(0.0f, 6.283f);
    row(PosX)[i] = pos.x, row(PosY)[i] = pos.y, row(PosZ)[i] = pos.z;
    row(VelX)[i] = vel.x, row(VelY)[i] = vel.y, row(VelZ)[i] = vel.z;
    row(HalfC)[i] = std::cos(spin * 0.5f), row(HalfS)[i] = std::sin(spin * 0.5f);
    row(FlutterC)[i] = std::cos(spin * kFlutterRate), row(FlutterS)[i] = std::sin(spin * kFlutterRate);
    row(SpinSpeed)[i] = spinSpeed;
    row(TiltC)[i] = std::cos(tilt), row(TiltS)[i] = std::sin(tilt);
  }
  if (engine::DynamicMesh* mesh = mesh_confetti.get()) {
    mesh->worldSpace = true;
    // Corners and colours never change: written once here, and only the places every frame.
    mesh->vertices.assign(static_cast<size_t>(_count) * 6, {});
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
      mesh->vertices[i].uv = kCorners[i % 6];
      mesh->vertices[i].color = kColours[(i / 6) % 6];
    }
  }
  PlaceCorners();
  WriteMesh();
  if (auto* punch = gameObject().world().findObjectOfType<CameraPunchCS>()) punch->Punch();
}

void ConfettiCS::update() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f || _count == 0) return;
  const int n = _count;
  if (dt != _stepDt) {
    // The game runs in steps of one size, so this is once a burst (or when the step changes).
    _stepDt = dt;
    const float* speed = row(SpinSpeed);
    float *hc = row(HalfStepC), *hs = row(HalfStepS), *fc = row(FlutterStepC), *fs = row(FlutterStepS);
    for (int i = 0; i < n; ++i) {
      const float turn = speed[i] * dt;
      hc[i] = std::cos(turn * 0.5f), hs[i] = std::sin(turn * 0.5f);
      fc[i] = std::cos(turn * kFlutterRate), fs[i] = std::sin(turn * kFlutterRate);
    }
  }
  Fly(row(PosX), row(PosY), row(PosZ), row(VelX), row(VelY), row(VelZ), row(HalfC), row(HalfS), row(FlutterC),
      row(FlutterS), row(HalfStepC), row(HalfStepS), row(FlutterStepC), row(FlutterStepS), n, dt);
  PlaceCorners();
  WriteMesh();
}

void ConfettiCS::PlaceCorners() {
  float* c = row(Corner0);
  const size_t n = static_cast<size_t>(_count);
  Corners(row(PosX), row(PosY), row(PosZ), row(HalfC), row(HalfS), row(TiltC), row(TiltS), c, c + n,
          c + 2 * n, c + 3 * n, c + 4 * n, c + 5 * n, c + 6 * n, c + 7 * n, c + 8 * n, c + 9 * n, c + 10 * n,
          c + 11 * n, _count, pieceSize * 0.5f, pieceSize * 0.32f);
}

void ConfettiCS::WriteMesh() {
  engine::DynamicMesh* mesh = mesh_confetti.get();
  if (!mesh || mesh->vertices.size() < static_cast<size_t>(_count) * 6) return;
  const size_t stride = static_cast<size_t>(_count);
  const float* corners = row(Corner0);
  engine::DynamicMesh::Vertex* out = mesh->vertices.data();
  for (size_t i = 0; i < stride; ++i, out += 6)
    for (int v = 0; v < 6; ++v) {
      const float* at = corners + static_cast<size_t>(kCornerOfVertex[v]) * 3 * stride + i;
      out[v].position = Vec3(at[0], at[stride], at[2 * stride]);
    }
  mesh->changed();
}
