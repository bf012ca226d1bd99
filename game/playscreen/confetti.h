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
  int LivePieces() const { return static_cast<int>(_pieces.size()); }

 private:
  struct Piece {
    engine::Vec3 pos, vel;
    float spin, spinSpeed, tilt;
    float tiltCos, tiltSin;  // of the fixed tilt, taken once rather than every frame
    float spinSin = 0.0f;    // sine of the turn as last drawn, which the flutter reuses
    engine::Vec4 color;
  };
  void WriteMesh();
  std::vector<Piece> _pieces;
  engine::Random _random{7};
};
