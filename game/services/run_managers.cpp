#include "game/services/run_managers.h"

#include "engine/core/game_object.h"
#include "game/services/access_options.h"
#include "game/services/data_mr.h"
#include "game/services/global_mr.h"
#include "game/services/sound_manager.h"

namespace {
// A manager made but not yet woken is not the instance yet: look among the loaded objects too.
template <class T>
bool runHas(engine::World& w) {
  return T::instance() || w.findObjectOfType<T>(true);
}
}  // namespace

void placeRunManagers(engine::World& w) {
  w.createObject("DataMr").addComponent<DataMr>();
  if (!runHas<SoundManager>(w)) w.createObject("SoundManager").addComponent<SoundManager>();
  if (!runHas<GlobalMr>(w)) w.createObject("GlobalMr").addComponent<GlobalMr>();
  access_options::Apply();
}
