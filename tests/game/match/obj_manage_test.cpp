/*
 * Checks how a pool of units handles loading, freeing and teardown. The manager loads its prefabs
 * while flushAwake runs, so each test registers paths first and creates the manager afterwards.
 * The access struct then writes objects straight into slots and counts, which lets a test set up a
 * pool without spawning through the game. The tests go on to watch what the manager does with
 * those slots when a unit is freed, when it vanishes elsewhere, or when the manager itself is
 * removed.
 */
#include "game/match/obj_manage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/units/opp_unit1.h"

struct ObjManageCSTestAccess {
  static bool prepared(const ObjManageCS& m) { return m._prepared; }
  // Fills the slot and raises the type's count together, because DellUnit lowers that count when
  // it frees a slot. The unit component is set apart, by poolUnit, for tests that call TakeUnitCs.
  static void pool(ObjManageCS& m, int slot, engine::GameObject* go, UnitType type) {
    m._unitGos[static_cast<size_t>(slot)] = go;
    m._genedUnitNum[static_cast<size_t>(type)] += 1;
  }
  static void poolUnit(ObjManageCS& m, int slot, UnitACS* unit) {
    m._unitCss[static_cast<size_t>(slot)] = unit;
  }
};

namespace {

const std::vector<std::string> kPaths = {"UNIT/PLAYER_U", "UNIT/OPP1", "UNIT/OPP2", "CubePost/GrayCube"};

class ObjManageTest : public ::testing::Test {
 protected:
  engine::World w;
  void registerAllBut(const std::string& missing) {
    for (const std::string& p : kPaths)
      if (p != missing) w.registerPrefab(p, [](engine::GameObject&) {});
  }
  // Prefabs must be registered before this call, since the manager has finished its loading
  // attempt when flushAwake returns.
  ObjManageCS& make() {
    engine::GameObject& g = w.createObject("ObjManage");
    ObjManageCS& m = g.addComponent<ObjManageCS>();
    w.flushAwake();
    return m;
  }
};

TEST_F(ObjManageTest, StopsAtTheFirstMissingTemplateNamingIt) {
  // Each template missing on its own, then two missing: the first in loading order is named.
  struct Case {
    std::vector<std::string> missing;
    std::string named;
  };
  const Case cases[] = {
      {{"UNIT/PLAYER_U"}, "UNIT/PLAYER_U"},
      {{"UNIT/OPP1"}, "UNIT/OPP1"},
      {{"UNIT/OPP2"}, "UNIT/OPP2"},
      {{"CubePost/GrayCube"}, "CubePost/GrayCube"},
      {{"UNIT/OPP2", "UNIT/OPP1"}, "UNIT/OPP1"},
  };
  // Each case gets its own world, so prefabs registered for one case cannot satisfy the next.
  for (const Case& c : cases) {
    engine::World world;
    for (const std::string& p : kPaths)
      if (std::find(c.missing.begin(), c.missing.end(), p) == c.missing.end())
        world.registerPrefab(p, [](engine::GameObject&) {});
    // The capture has to exist before flushAwake, which is when the message is logged.
    engine::LogCapture log;
    engine::GameObject& g = world.createObject("ObjManage");
    ObjManageCS& m = g.addComponent<ObjManageCS>();
    world.flushAwake();
    EXPECT_FALSE(ObjManageCSTestAccess::prepared(m));
    EXPECT_TRUE(log.contains("No RESOURCE " + c.named)) << log.text();
    for (const std::string& other : c.missing) {
      if (other != c.named) {
        EXPECT_FALSE(log.contains("No RESOURCE " + other)) << "loading stopped at the first";
      }
    }
  }
}

TEST_F(ObjManageTest, RemovalDestroysThePooledUnitsOnlyOnceLoaded) {
  registerAllBut("");
  ObjManageCS& m = make();
  ASSERT_TRUE(ObjManageCSTestAccess::prepared(m));
  engine::GameObject& unit = w.createObject("PooledUnit");
  engine::GameObject& cube = w.createObject("Cube");
  ObjManageCSTestAccess::pool(m, 3, &unit, UnitType::Opp1);
  // Ids are taken before the removal, because the references must not be used once their objects
  // are destroyed.
  const engine::ObjectId unitId = unit.id(), cubeId = cube.id();
  w.remove(&m.gameObject());
  EXPECT_EQ(w.find(unitId), nullptr);
  EXPECT_NE(w.find(cubeId), nullptr) << "cube posts are left alone";

  // Not loaded: the pool is not touched.
  engine::World other;
  // This world has no prefabs registered, so the manager in it stays unprepared.
  ObjManageCS* broken = nullptr;
  {
    engine::LogCapture quiet;
    engine::GameObject& g = other.createObject("ObjManage");
    broken = &g.addComponent<ObjManageCS>();
    other.flushAwake();
  }
  engine::GameObject& kept = other.createObject("PooledUnit");
  ObjManageCSTestAccess::pool(*broken, 0, &kept, UnitType::Players);
  const engine::ObjectId keptId = kept.id();
  other.remove(&broken->gameObject());
  EXPECT_NE(other.find(keptId), nullptr);
}

TEST_F(ObjManageTest, BookkeepingIgnoresSlotsOutsideThePool) {
  registerAllBut("");
  ObjManageCS& m = make();
  engine::GameObject& unit = w.createObject("PooledUnit");
  ObjManageCSTestAccess::pool(m, 9, &unit, UnitType::Opp2);
  ASSERT_EQ(m.GetGenedUnitNum(UnitType::Opp2), 1);
  // The valid slots run from 0 to 9, so -1 and 10 lie just past either end.
  for (int bad : {-1, 10, 1000}) {
    m.DellUnit(UnitType::Opp2, bad);
    EXPECT_EQ(m.TakeUnitCs(bad), nullptr);
  }
  EXPECT_EQ(m.GetGenedUnitNum(UnitType::Opp2), 1);
  EXPECT_TRUE(unit.activeSelf());
  // Slot 9 is the last valid one. Freeing it deactivates the object and takes the count from 1 to
  // 0.
  m.DellUnit(UnitType::Opp2, 9);
  EXPECT_FALSE(unit.activeSelf());
  EXPECT_EQ(m.GetGenedUnitNum(UnitType::Opp2), 0);
  // Nothing stops the cube count at zero: two deletions with no cube generated leave -2.
  m.DelCube();
  m.DelCube();
  EXPECT_EQ(m.remainedCubePostNum(), -2);
}

TEST_F(ObjManageTest, APooledUnitRemovedElsewhereReadsAsMissing) {
  registerAllBut("");
  ObjManageCS& m = make();
  engine::GameObject& go = w.createObject("PooledOrc");
  OppUnit1CS& orc = go.addComponent<OppUnit1CS>();
  w.flushAwake();
  ObjManageCSTestAccess::pool(m, 2, &go, UnitType::Opp1);
  ObjManageCSTestAccess::poolUnit(m, 2, &orc);
  ASSERT_EQ(m.TakeUnitCs(2), &orc);
  // The scene removes the unit without the pool knowing: the pool must not hand out a dead unit.
  w.remove(&go);
  EXPECT_EQ(m.TakeUnitCs(2), nullptr);
  // The object is already gone, yet freeing its slot must still lower the count, or the pool would
  // go on counting a dead unit.
  m.DellUnit(UnitType::Opp1, 2);
  EXPECT_EQ(m.GetGenedUnitNum(UnitType::Opp1), 0);
}

}  // namespace
