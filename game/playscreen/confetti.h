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
  // A turn kept as its cosine and sine, advanced by multiplying with one step's turn: a piece's
  // spin grows by the same angle every step, so no sine or cosine is taken per frame.
  struct Turn {
    float c = 1.0f, s = 0.0f;
    void advance(const Turn& by) {
      const float nc = c * by.c - s * by.s;
      s = c * by.s + s * by.c;
      c = nc;
      // Pulled back onto the unit circle (to first order) so rounding cannot grow the card.
      const float k = 1.5f - 0.5f * (c * c + s * s);
      c *= k;
      s *= k;
    }
  };
  struct Piece {
    engine::Vec3 pos, vel;
    float spinSpeed;
    float tiltCos, tiltSin;      // of the fixed tilt
    Turn half;                   // half the spin: the card's lean and, doubled, its turn
    Turn flutter;                // 0.7 of the spin: the drift along the camera's line
    Turn halfStep, flutterStep;  // what one step of `_stepDt` adds to each
  };
  void WriteMesh();
  std::vector<Piece> _pieces;
  engine::Random _random{7};
  float _stepDt = 0.0f;  // the step the pieces' step turns were made for
};
