#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/scenes/level_file.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/opponent_registry.h"
#include "game/scenes/opponent_templates.h"
#include "game/units/goal_keeper.h"
#include "game/units/line_keep_opp.h"
#include "game/units/opp_unit1.h"
#include "game/units/round_keep_opp.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

const char* kKinds[] = {"OppUnit1CS", "LineKeepOppCS", "RoundKeepOppCS", "GoalKeeperCS"};

engine::GameObject& build(engine::World& w, const std::string& kind) {
  const OpponentKind* k = OpponentRegistry::instance().find(kind);
  EXPECT_NE(k, nullptr) << kind;
  engine::GameObject& g = w.createObject(kind);
  k->build(g);
  w.flushAwake();
  return g;
}

// The shirt: the colour of the body's torso.
engine::Vec4 shirt(engine::GameObject& g) {
  engine::Transform* torso = g.transform().find("Body")->find("Torso");
  return torso->gameObject().getComponent<engine::MeshRenderer>()->material.color;
}

TEST(OpponentTemplates, EveryKindStartsAsItsBehaviourExpects) {
  engine::World w;
  std::set<std::tuple<float, float, float>> shirts;
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    engine::GameObject& g = build(w, kind);
    EXPECT_EQ(g.tag(), "Enemy");
    auto* rb = g.getComponent<engine::RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_FALSE(rb->useGravity);
    auto* line = g.getComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->lineEnabled) << "the sliding line starts hidden";

    engine::GameObject* skid = nullptr;
    engine::GameObject* leap = nullptr;
    engine::Animator* anim = nullptr;
    engine::Transform* body = nullptr;
    if (auto* u = g.getComponent<OppUnit1CS>()) {
      skid = u->go_skidSpike.get(), anim = u->an_anim.get(), body = u->tr_unitObj.get();
      EXPECT_NE(u->tr_slidingLeg.get(), nullptr);
    } else if (auto* u = g.getComponent<LineKeepOppCS>()) {
      skid = u->go_skidSpike.get(), anim = u->an_anim.get(), body = u->tr_unitObj.get(),
      leap = u->go_leapPivot.get();
    } else if (auto* u = g.getComponent<RoundKeepOppCS>()) {
      skid = u->go_skidSpike.get(), anim = u->an_anim.get(), body = u->tr_unitObj.get(),
      leap = u->go_leapLine.get();
      EXPECT_NE(u->tr_slidingLeg.get(), nullptr);
      // Its leap line turns with the body: the side test reads the body's frame.
      EXPECT_EQ(leap->transform().parent(), body);
    } else if (auto* u = g.getComponent<GoalKeeperCS>()) {
      skid = u->go_skidSpike.get(), anim = u->an_anim.get(), body = u->tr_unitObj.get(),
      leap = u->go_leapLine.get();
    } else {
      ADD_FAILURE() << "no behaviour";
      continue;
    }
    ASSERT_NE(skid, nullptr);
    EXPECT_FALSE(skid->activeSelf());
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(&anim->gameObject(), &body->gameObject());
    // Every kind but the field orc has a leap line, hidden until it has something to show.
    EXPECT_EQ(leap != nullptr, std::string(kind) != "OppUnit1CS");
    if (leap) {
      EXPECT_FALSE(leap->activeSelf());
    }

    const engine::Vec4 c = shirt(g);
    shirts.insert({c.r, c.g, c.b});
    const engine::Vec4 skin =
        body->find("Head")->gameObject().getComponent<engine::MeshRenderer>()->material.color;
    EXPECT_GT(skin.g, skin.r) << "orc skin is green-grey";
    EXPECT_GT(skin.g, skin.b);
  }
  EXPECT_EQ(shirts.size(), 4u) << "each kind wears its own shirt";
}

TEST(OpponentTemplates, LevelFieldsSetOnlyTheKindsPublicNumbers) {
  engine::World w;
  struct Case {
    const char* kind;
    const char* field;
    nlohmann::json value;
    const char* error;  // "" when it is set
  };
  const Case cases[] = {
      {"OppUnit1CS", "unitLeapSpeed", 15.5, ""},
      {"OppUnit1CS", "unitRadius", 0.8, ""},
      {"OppUnit1CS", "itsRadius", 0.8, "unknown field"},  // the line keeper's name
      {"OppUnit1CS", "unitLeapSpeed", -2, "expected a number from 0.1 to 60, got -2"},
      {"OppUnit1CS", "unitLeapSpeed", "fast", "expected a number from 0.1 to 60, got \"fast\""},
      {"OppUnit1CS", "tr_unitObj", 1, "a reference set by the template; a level cannot change it"},
      {"OppUnit1CS", "_leapDir", 1, "unknown field"},
      {"LineKeepOppCS", "itsBlocRangeZ", 12, ""},
      {"LineKeepOppCS", "unitRadius", 0.5, "unknown field"},
      {"RoundKeepOppCS", "unitKeepRange", 5, ""},
      {"RoundKeepOppCS", "go_leapLine", nullptr, "a reference set by the template; a level cannot change it"},
      {"GoalKeeperCS", "itsMoveSpeed", 9, ""},
      {"GoalKeeperCS", "unitLeapSpeed", 9, "unknown field"},
  };
  for (const Case& c : cases) {
    engine::GameObject& g = build(w, c.kind);
    const OpponentKind* k = OpponentRegistry::instance().find(c.kind);
    EXPECT_EQ(k->applyField(g, c.field, c.value), c.error) << c.kind << "." << c.field;
  }
  engine::GameObject& orc = build(w, "OppUnit1CS");
  ASSERT_EQ(applyOpponentField(orc, "OppUnit1CS", "unitLeapSpeed", 15.5), "");
  EXPECT_FLOAT_EQ(orc.getComponent<OppUnit1CS>()->unitLeapSpeed, 15.5f);
  engine::GameObject& gk = build(w, "GoalKeeperCS");
  ASSERT_EQ(applyOpponentField(gk, "GoalKeeperCS", "itsMoveSpeed", 9), "");
  EXPECT_FLOAT_EQ(gk.getComponent<GoalKeeperCS>()->itsMoveSpeed, 9.0f);
}

TEST(OpponentTemplates, ALevelNamesTheFileAndFieldOfABadOverride) {
  const std::string text = R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] }, "leftUnitPos": null,
    "rightUnitPos": null, "opponents": [
      { "kind": "LineKeepOppCS", "position": [0, 0.05, 12], "fields": { "itsLeapSpeed": 14 } },
      { "kind": "OppUnit1CS", "position": [3, 0.05, 20], "fields": { "unitSpeed": 3 } } ] })";
  std::string error;
  std::optional<LevelFile> level = parseLevelFile(text, "level99.json", &error);
  ASSERT_TRUE(level) << error;
  engine::World w;
  EXPECT_FALSE(buildLevelScene(w, *level, &error));
  EXPECT_EQ(error, "level99.json: field \"opponents[1].fields.unitSpeed\": unknown field");
  // The good override reached its keeper.
  auto* keeper = w.findObjectOfType<LineKeepOppCS>(true);
  ASSERT_NE(keeper, nullptr);
  EXPECT_FLOAT_EQ(keeper->itsLeapSpeed, 14.0f);
}

TEST(OpponentTemplates, ThePoolPathsNameTheFieldOrcAndTheLineKeeper) {
  engine::World w;
  registerOpponentTemplates(w);
  struct Case {
    const char* path;
    bool (*is)(engine::GameObject&);
  };
  const Case cases[] = {
      {"UNIT/OPP1", [](engine::GameObject& g) { return g.getComponent<OppUnit1CS>() != nullptr; }},
      {"UNIT/OPP2", [](engine::GameObject& g) { return g.getComponent<LineKeepOppCS>() != nullptr; }},
      {"OPP/RoundKeepOppCS",
       [](engine::GameObject& g) { return g.getComponent<RoundKeepOppCS>() != nullptr; }},
      {"OPP/GoalKeeperCS", [](engine::GameObject& g) { return g.getComponent<GoalKeeperCS>() != nullptr; }},
  };
  for (const Case& c : cases) {
    engine::GameObject* g = w.instantiate(w.loadPrefab(c.path), engine::Vec3(0.0f), engine::math::identity());
    ASSERT_NE(g, nullptr) << c.path;
    EXPECT_TRUE(c.is(*g)) << c.path;
    EXPECT_EQ(g->tag(), "Enemy") << c.path;
  }
}

}  // namespace

namespace {

TEST(OpponentLevels, SampleLevelsBuildEveryOpponentTheyPlace) {
  std::set<UnitCharType> kindsOfLevel8;
  for (int level = 4; level <= 8; ++level) {
    std::string error;
    std::optional<LevelFile> file = loadBundledLevel(level, &error);
    ASSERT_TRUE(file) << error;
    PlayTestContext ctx(level);
    ASSERT_TRUE(ctx.built()) << ctx.buildError();
    ctx.runFrames(2);
    // The ball collected every opponent the level places, each with its kind set.
    ASSERT_EQ(ctx.ball().enemyCount(), static_cast<int>(file->opponents.size())) << "level " << level;
    for (int i = 0; i < ctx.ball().enemyCount(); ++i) {
      UnitACS* u = ctx.ball().TakeEnemyUnitCs(i);
      ASSERT_NE(u, nullptr);
      EXPECT_NE(u->unitType(), UnitCharType::None);
      if (level == 8) kindsOfLevel8.insert(u->unitType());
    }
  }
  EXPECT_EQ(kindsOfLevel8.size(), 4u) << "level 8 has every kind";
}

}  // namespace
