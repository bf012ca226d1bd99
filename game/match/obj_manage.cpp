/*
 * Loads the unit and cube templates and looks after a fixed set of unit slots, with counts of
 * units by kind and of cubes left. Slots are reached by index, counts by kind, and both are
 * range-checked before use.
 */
#include "game/match/obj_manage.h"

#include <string>

#include "engine/core/log.h"

namespace {
// Template paths, in the order they are loaded.
constexpr const char* kUnitPaths[] = {"UNIT/PLAYER_U", "UNIT/OPP1", "UNIT/OPP2"};
constexpr const char* kCubePaths[] = {"CubePost/GrayCube"};

// None and TypeCount are bounds, not kinds, so both are refused.
bool validUnitType(UnitType t) { return t > UnitType::None && t < UnitType::TypeCount; }
}  // namespace

void ObjManageCS::awake() {
  if (LoadPrefabs()) _prepared = true;
}

void ObjManageCS::onDestroy() { CleanGOs(); }

// Stops at the first missing template. _prepared then stays false and CleanGOs does nothing.
bool ObjManageCS::LoadPrefabs() {
  engine::World& world = gameObject().world();
  for (int i = 0; i < kUnitTypes; ++i) {
    _unitPFs[static_cast<size_t>(i)] = world.loadPrefab(kUnitPaths[i]);
    if (!_unitPFs[static_cast<size_t>(i)]) {
      engine::logError(std::string("No RESOURCE ") + kUnitPaths[i]);
      return false;
    }
  }
  for (int i = 0; i < kCubeTypes; ++i) {
    _cubePFs[static_cast<size_t>(i)] = world.loadPrefab(kCubePaths[i]);
    if (!_cubePFs[static_cast<size_t>(i)]) {
      engine::logError(std::string("No RESOURCE ") + kCubePaths[i]);
      return false;
    }
  }
  return true;
}

void ObjManageCS::CleanGOs() {
  if (!_prepared) return;
  for (int i = 0; i < unitMaxCount; ++i) {
    // The component reference is dropped before its object is removed from the world.
    _unitCss[static_cast<size_t>(i)] = nullptr;
    if (engine::GameObject* go = _unitGos[static_cast<size_t>(i)].get()) go->world().remove(go);
  }
}

// The object is only switched off and its slot is not cleared.
void ObjManageCS::DellUnit(UnitType typeId, int indexNum) {
  // Out-of-range slots or kinds are ignored rather than written past the pool.
  if (indexNum < 0 || indexNum >= unitMaxCount || !validUnitType(typeId)) return;
  if (engine::GameObject* go = _unitGos[static_cast<size_t>(indexNum)].get()) go->setActive(false);
  _genedUnitNum[static_cast<size_t>(typeId)] -= 1;
}

// Null means a bad index or an empty slot, so callers must check.
UnitACS* ObjManageCS::TakeUnitCs(int arrayNo) const {
  if (arrayNo < 0 || arrayNo >= unitMaxCount) return nullptr;
  return _unitCss[static_cast<size_t>(arrayNo)].get();
}

int32_t ObjManageCS::GetGenedUnitNum(UnitType typeId) const {
  if (!validUnitType(typeId)) return 0;
  return _genedUnitNum[static_cast<size_t>(typeId)];
}

// Changes the count alone; no cube object is touched.
void ObjManageCS::DelCube() { _remainedCubePostNum -= 1; }
