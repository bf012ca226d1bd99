/*
 * Checks the table of opponent kinds from its rows to finished level scenes. The first tests build
 * one object per row and compare its components, starting state and settable numbers with what the
 * row says. Later ones go through the level parser, the scene builder and the registered template
 * paths, so a row must also work when a level or a prefab lookup uses it. The last one builds the
 * bundled levels 4 to 8 and counts the opponents the ball has listed. Each test makes its own
 * world, so no objects carry over between tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_components.h"
#include "game/levels/level_file.h"
#include "game/levels/opponent_kinds.h"
#include "game/match/ball.h"
#include "game/scenes/level_scene.h"
#include "game/units/goal_keeper.h"
#include "game/units/line_keep_opp.h"
#include "game/units/opp_unit1.h"
#include "game/units/round_keep_opp.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

// The builder only adds to the object it is given, so the object is created first, and flushAwake
// comes last so that pending start-up work is done before a test reads any component. The world
// owns the object; the reference must not outlive it.
engine::GameObject& build(engine::World& w, const OpponentKind& kind) {
  engine::GameObject& g = w.createObject(std::string(kind.name));
  kind.build(g);
  w.flushAwake();
  return g;
}

// The shirt: the colour of the body's torso.
engine::Vec4 shirt(engine::GameObject& g) {
  // Neither find is checked for null, so a template must have Body at its root and Torso directly
  // looked up from it, or the test crashes instead of failing.
  engine::Transform* torso = g.transform().find("Body")->find("Torso");
  return torso->gameObject().getComponent<engine::MeshRenderer>()->material.color;
}

TEST(OpponentTemplates, EveryKindStartsAsItsBehaviourExpects) {
  engine::World w;
  // Colours are compared as exact float triples, so two kinds sharing a shirt collapse into one
  // entry and the final count comes out short.
  std::set<std::tuple<float, float, float>> shirts;
  for (const OpponentKind& kind : opponentKinds()) {
    SCOPED_TRACE(kind.name);
    engine::GameObject& g = build(w, kind);
    EXPECT_EQ(g.tag(), "Enemy");
    // The row and the behaviour its builder adds agree on the kind.
    auto* unit = g.getComponent<UnitACS>();
    // Fatal because the next line dereferences the pointer; the plain property checks use EXPECT
    // so that one bad property doesn't hide the others.
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->unitType(), kind.type);
    // Comparing addresses, not contents, proves that both lookups, by type and by name, return the
    // table's own row. Two rows with the same type or name would fail here for one of them.
    EXPECT_EQ(findOpponentKind(kind.type), &kind);
    EXPECT_EQ(findOpponentKind(kind.name), &kind);
    EXPECT_EQ(kind.templatePath, "OPP/" + std::string(kind.name));
    auto* rb = g.getComponent<engine::RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_FALSE(rb->useGravity());
    auto* line = g.getComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->lineEnabled) << "the sliding line starts hidden";

    // These are filled from whichever behaviour is found, so the checks after the chain are
    // written once. A pointer still null there means the template left it unset, except leap,
    // which OppUnit1CS never fills.
    engine::GameObject* skid = nullptr;
    engine::GameObject* leap = nullptr;
    engine::Animator* anim = nullptr;
    engine::Transform* body = nullptr;
    // The parts are fields of the concrete classes, not read through UnitACS, so each type is
    // tried in turn. A new kind needs its own branch here.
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
      // ADD_FAILURE doesn't leave the test, so the loop moves on by itself; the parts are all null
      // here and the remaining kinds still get checked.
      continue;
    }
    ASSERT_NE(skid, nullptr);
    EXPECT_FALSE(skid->activeSelf());
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(body, nullptr);
    // The animator must sit on the body object itself, not on the root that carries the rigid
    // body.
    EXPECT_EQ(&anim->gameObject(), &body->gameObject());
    // Every kind but the field orc has a leap line, hidden until it has something to show.
    EXPECT_EQ(leap != nullptr, kind.type != UnitCharType::Opp1);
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
  // The count is written out, so adding a fifth kind means changing it as well as giving that kind
  // a new colour.
  EXPECT_EQ(shirts.size(), 4u) << "each kind wears its own shirt";
}

// Each field of a row sets the behaviour's own number of that name, and nothing else of it.
TEST(OpponentTemplates, EveryFieldOfARowSetsItsBehavioursNumber) {
  using Read = float (*)(engine::GameObject&);
  struct Case {
    const char* kind;
    const char* field;
    Read read;
  };
  const Case cases[] = {
      {"OppUnit1CS", "unitRadius",
       [](engine::GameObject& g) { return g.getComponent<OppUnit1CS>()->unitRadius; }},
      {"OppUnit1CS", "catchForwadDist",
       [](engine::GameObject& g) { return g.getComponent<OppUnit1CS>()->catchForwadDist; }},
      {"OppUnit1CS", "unitLeapSpeed",
       [](engine::GameObject& g) { return g.getComponent<OppUnit1CS>()->unitLeapSpeed; }},
      {"LineKeepOppCS", "itsRadius",
       [](engine::GameObject& g) { return g.getComponent<LineKeepOppCS>()->itsRadius; }},
      {"LineKeepOppCS", "catchForwadDist",
       [](engine::GameObject& g) { return g.getComponent<LineKeepOppCS>()->catchForwadDist; }},
      {"LineKeepOppCS", "itsLeapSpeed",
       [](engine::GameObject& g) { return g.getComponent<LineKeepOppCS>()->itsLeapSpeed; }},
      {"LineKeepOppCS", "itsBlocRangeZ",
       [](engine::GameObject& g) { return g.getComponent<LineKeepOppCS>()->itsBlocRangeZ; }},
      {"RoundKeepOppCS", "unitRadius",
       [](engine::GameObject& g) { return g.getComponent<RoundKeepOppCS>()->unitRadius; }},
      {"RoundKeepOppCS", "catchForwadDist",
       [](engine::GameObject& g) { return g.getComponent<RoundKeepOppCS>()->catchForwadDist; }},
      {"RoundKeepOppCS", "unitLeapSpeed",
       [](engine::GameObject& g) { return g.getComponent<RoundKeepOppCS>()->unitLeapSpeed; }},
      {"RoundKeepOppCS", "unitKeepRange",
       [](engine::GameObject& g) { return g.getComponent<RoundKeepOppCS>()->unitKeepRange; }},
      {"GoalKeeperCS", "unitRadius",
       [](engine::GameObject& g) { return g.getComponent<GoalKeeperCS>()->unitRadius; }},
      {"GoalKeeperCS", "itsMoveSpeed",
       [](engine::GameObject& g) { return g.getComponent<GoalKeeperCS>()->itsMoveSpeed; }},
      {"GoalKeeperCS", "catchForwadDist",
       [](engine::GameObject& g) { return g.getComponent<GoalKeeperCS>()->catchForwadDist; }},
  };
  engine::World w;
  // Totals the fields of all rows, to be compared with the number of cases at the end.
  size_t rowFields = 0;
  for (const OpponentKind& kind : opponentKinds()) {
    rowFields += kind.fields.size();
    for (const OpponentField& f : kind.fields) {
      SCOPED_TRACE(std::string(kind.name) + "." + std::string(f.name));
      const Case* c = nullptr;
      for (const Case& k : cases)
        if (kind.name == k.kind && f.name == k.field) c = &k;
      ASSERT_NE(c, nullptr) << "a field of the table without a case here";
      // A fresh object for each field, so a value set in an earlier round can't pass for a default
      // or hide a change.
      engine::GameObject& g = build(w, kind);
      // A value inside the range that no default has; the other fields keep their defaults.
      const float value = f.lo + (f.hi - f.lo) * 0.37f;
      // Holds readings for this kind's cases only, in table order. For LineKeepOppCS these are
      // cases 3 to 6, stored at 0 to 3.
      std::vector<float> before;
      for (const Case& k : cases)
        if (kind.name == k.kind) before.push_back(k.read(g));
      // The value lies 37% of the way up the range: limits of 1 and 3 would give 1.74.
      f.set(g, value);
      EXPECT_FLOAT_EQ(c->read(g), value);
      // Walks the cases in the order used to fill before. Cases of other kinds are skipped without
      // advancing, while the field under test still advances, or later comparisons would read the
      // wrong slot.
      size_t i = 0;
      for (const Case& k : cases) {
        if (kind.name != k.kind) continue;
        if (&k != c) {
          EXPECT_EQ(k.read(g), before[i]) << k.field << " changed too";
        }
        ++i;
      }
    }
  }
  // Every row field has found a case by now, so, with no duplicates, a larger case count means
  // some case matches no row.
  EXPECT_EQ(rowFields, std::size(cases)) << "a case for a field no row has";
}

TEST(OpponentTemplates, ALevelsFieldsReachTheOpponentsItPlaces) {
  const std::string text = R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] }, "leftUnitPos": null,
    "rightUnitPos": null, "opponents": [
      { "kind": "LineKeepOppCS", "position": [0, 0.05, 12], "fields": { "itsLeapSpeed": 14 } },
      { "kind": "OppUnit1CS", "position": [3, 0.05, 20], "fields": { "unitLeapSpeed": 3, "unitRadius": 0.7 } } ] })";
  auto level = parseLevelFile(text, "level99.json");
  ASSERT_TRUE(level) << level.error().message();
  engine::World w;
  engine::Status built = buildLevelScene(w, *level);
  ASSERT_TRUE(built) << built.error().message();
  // The level places one opponent of each kind used, so finding by type can't pick the wrong one.
  auto* keeper = w.findObjectOfType<LineKeepOppCS>(true);
  ASSERT_NE(keeper, nullptr);
  EXPECT_FLOAT_EQ(keeper->itsLeapSpeed, 14.0f);
  auto* orc = w.findObjectOfType<OppUnit1CS>(true);
  ASSERT_NE(orc, nullptr);
  EXPECT_FLOAT_EQ(orc->unitLeapSpeed, 3.0f);
  EXPECT_FLOAT_EQ(orc->unitRadius, 0.7f);
  EXPECT_FLOAT_EQ(orc->catchForwadDist, 0.2f) << "a field the level leaves out keeps its default";
}

TEST(OpponentTemplates, AnOpponentWithoutAKindNamesItsEntry) {
  // Only a level made in code can lack a kind; the rest of the scene is still built.
  LevelFile level;
  level.source = "made-in-code";
  level.lvNum = 4;
  // Entries 0 and 1 keep their default, kindless state; only the last gets a kind, so it shows
  // whether building goes on past the bad ones.
  level.opponents.resize(3);
  level.opponents[0].where = "opponents[0]";
  level.opponents[1].where = "opponents[1]";
  level.opponents[2].kind = findOpponentKind("GoalKeeperCS");
  level.opponents[2].position = engine::Vec3(0.0f, 0.05f, 70.0f);
  level.opponents[2].where = "opponents[2]";
  engine::World w;
  engine::Status built = buildLevelScene(w, level);
  ASSERT_FALSE(built);
  // Two entries lack a kind, yet the exact match allows only the first to be reported.
  EXPECT_EQ(built.error().message(), "made-in-code: field \"opponents[0].kind\": no opponent kind");
  EXPECT_NE(w.findObjectOfType<GoalKeeperCS>(true), nullptr);
  EXPECT_NE(w.findObjectOfType<BallCS>(true), nullptr);
}

TEST(OpponentTemplates, ThePoolPathsNameTheFieldOrcAndTheLineKeeper) {
  engine::World w;
  // Must run before loadPrefab, since it registers the paths looked up below.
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
    // Loaded separately from the context to supply the expected opponent count.
    auto file = loadBundledLevel(level);
    ASSERT_TRUE(file) << file.error().message();
    PlayTestContext ctx(level);
    ASSERT_TRUE(ctx.built()) << ctx.buildError();
    // The ball lists its opponents during its first frame, so the count can't be read straight
    // after building.
    ctx.runFrames(2);
    // The ball collected every opponent the level places, each with its kind set.
    ASSERT_EQ(ctx.ball().enemyCount(), static_cast<int>(file->opponents.size())) << "level " << level;
    for (int i = 0; i < ctx.ball().enemyCount(); ++i) {
      UnitACS* u = ctx.ball().TakeEnemyUnitCs(i);
      ASSERT_NE(u, nullptr);
      EXPECT_NE(u->unitType(), UnitCharType::None);
      // A set drops repeats, so level 8 may place several of one kind and still must reach four
      // different ones.
      if (level == 8) kindsOfLevel8.insert(u->unitType());
    }
  }
  EXPECT_EQ(kindsOfLevel8.size(), 4u) << "level 8 has every kind";
}

}  // namespace
