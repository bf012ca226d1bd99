#pragma once
// A burst of confetti over the goal, thrown up and toward the camera and fluttering down: many
// small paper pieces in one mesh, moved in place every frame (nothing is allocated after the
// burst starts). Its start also punches the play camera.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"

class ConfettiCS : public engine::Behaviour {
 public:
  engine::Ref<engine::DynamicMesh> mesh_confetti;
  int pieceCount = 120;
  float pieceSize = 0.8f;
  // Its own seeded numbers: the scatter must not draw from the play's generator.
  uint32_t seed = 7;

  void start() override;
  void update() override;
  int LivePieces() const { return _count; }

 private:
  // One number of every piece side by side, so a frame's arithmetic runs over whole rows at a
  // time. A piece's spin grows by the same angle every step, so its turns are kept as cosine and
  // sine and advanced by multiplying in one step's turn: no sine is taken per frame.
  enum Row {
    PosX,
    PosY,
    PosZ,
    VelX,
    VelY,
    VelZ,
    HalfC,
    HalfS,  // half the spin: the card's lean and, doubled, its turn
    FlutterC,
    FlutterS,  // 0.7 of the spin: the drift along the camera's line
    HalfStepC,
    HalfStepS,
    FlutterStepC,
    FlutterStepS,  // one step of `_stepDt` of each
    SpinSpeed,
    TiltC,
    TiltS,
    // The card's four corners as last placed (x, y, z of each), copied into the mesh.
    Corner0,
    CornerEnd = Corner0 + 12,
    RowCount = CornerEnd
  };
  float* row(Row r) { return _rows.data() + static_cast<size_t>(r) * static_cast<size_t>(_count); }
  void PlaceCorners();  // each card's corners from its place and turns
  void WriteMesh();
  std::vector<float> _rows;
  int _count = 0;
  engine::Random _random{7};
  float _stepDt = 0.0f;  // the step the pieces' step turns were made for
};
