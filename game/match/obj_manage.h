#pragma once
// Pools of unit objects and cube posts that a scene may hold. Nothing in a play fills them: the
// ball makes the player units and the level places the opponents. The holder still loads its
// templates on creation so a level that carries one finds out at once when content is missing.
#include <array>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/units/unit_a.h"

enum class UnitType : int32_t { None = -1, Players = 0, Opp1 = 1, Opp2 = 2, TypeCount = 3 };

enum class CubePostType : int32_t { None = -1, GrayCube = 0, TypeCount = 1 };

class ObjManageCS : public engine::Behaviour {
 public:
  void awake() override;
  void onDestroy() override;

  void CleanGOs();
  void DellUnit(UnitType typeId, int indexNum);
  UnitACS* TakeUnitCs(int arrayNo) const;
  int32_t GetGenedUnitNum(UnitType typeId) const;
  void DelCube();
  int32_t remainedCubePostNum() const { return _remainedCubePostNum; }

 private:
  friend struct ObjManageCSTestAccess;
  static constexpr int unitMaxCount = 10;
  static constexpr int cubeMaxCount = 10;
  static constexpr int kUnitTypes = static_cast<int>(UnitType::TypeCount);
  static constexpr int kCubeTypes = static_cast<int>(CubePostType::TypeCount);

  // Loads the templates in a fixed order and stops at the first one that is missing.
  bool LoadPrefabs();

  bool _prepared = false;
  std::array<const engine::Prefab*, kUnitTypes> _unitPFs{};
  // Refs, like every reference between scene objects: a unit removed elsewhere reads as missing.
  std::array<engine::Ref<UnitACS>, unitMaxCount> _unitCss{};
  std::array<engine::Ref<engine::GameObject>, unitMaxCount> _unitGos{};
  std::array<int32_t, kUnitTypes> _genedUnitNum{};
  std::array<const engine::Prefab*, kCubeTypes> _cubePFs{};
  std::array<engine::Ref<engine::GameObject>, cubeMaxCount> _cubeGos{};
  int32_t _remainedCubePostNum = 0;
};
