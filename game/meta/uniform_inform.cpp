#include "game/meta/uniform_inform.h"

#include "engine/core/world.h"
#include "engine/storage/storage.h"

void UniformInformCS::awake() { BuildCodeName(); }

// Built on creation; also on first use, since the locker asks elements of a panel that has never
// been shown (and so never woken) whether they are owned.
void UniformInformCS::BuildCodeName() {
  if (_codeNameBuilt) return;
  _codeNameBuilt = true;
  _codeName.clear();
  if (uniformCode == UniformCodeNo::None) return;
  _sb.assign("u_");
  _sb.append(std::to_string(static_cast<int32_t>(uniformCode)));
  _codeName = _sb;
}

const std::string& UniformInformCS::codeName() {
  BuildCodeName();
  return _codeName;
}

bool UniformInformCS::IsUnlocked() {
  const std::string& key = codeName();
  if (key.empty()) return isFree;
  engine::Storage& saves = engine::World::current().storage();
  if (!saves.hasKey(key)) return isFree;
  return saves.loadBool(key) || isFree;
}

bool UniformInformCS::Unlock() {
  if (IsUnlocked()) return true;
  const std::string& key = codeName();
  if (key.empty()) return false;
  engine::Storage& saves = engine::World::current().storage();
  saves.saveBool(key, true);
  // A save the file refused leaves the key as it was: then nothing is bought, and no gold goes.
  return saves.loadBool(key);
}
