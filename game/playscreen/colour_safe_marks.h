#pragma once
// The colour-safe look of a play (access_options): every unit gets a shape on the grass under
// its feet, a round disc for the player's side and a square turned to a point for the orcs, and
// the orcs' shirts take warm colours of the Okabe-Ito set, which stay apart from the team's blue
// for red-green and blue-yellow colour blindness alike. The uniforms the player wears are kept:
// the shapes tell the sides apart whatever the kit's colour.
#include "engine/core/behaviour.h"

class ColourSafeMarksCS : public engine::Behaviour {
 public:
  void update() override;
  bool marked() const { return _marked; }

  // The names of the marks, for tests and the look book.
  static constexpr const char* TEAM_MARK = "TeamShape";
  static constexpr const char* ORC_MARK = "OrcShape";

 private:
  bool _marked = false;
};
