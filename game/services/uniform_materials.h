#pragma once
// The four kit materials: what the player's units wear in play (shirt and shorts) and what the
// locker's display model wears. They live for the whole run, outside any scene, so a choice made
// on the home screen still dresses the units of every level loaded after it.
#include <memory>

#include "engine/render/render_components.h"

struct UniformMaterials {
  std::shared_ptr<engine::Material> topUniform;
  std::shared_ptr<engine::Material> bottomUniform;
  std::shared_ptr<engine::Material> showingTop;
  std::shared_ptr<engine::Material> showingBottom;

  // The run's materials, made on first use wearing kit 0 (a new player's look); one set per
  // thread, so a worker's worlds have their own.
  static UniformMaterials& shared();
  // Puts kit 0 back on all four (tests start from a known look).
  void reset();
};
