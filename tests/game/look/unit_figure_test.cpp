// The one unit figure: the kit the player chose reaches every kit part of a unit on the pitch,
// and every orc's shirt stands clear of whatever kit can be worn.
#include "game/look/unit_figure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "game/look/palette.h"
#include "game/match/ball.h"
#include "game/meta/uniform_group.h"
#include "game/meta/uniform_table.h"
#include "game/services/uniform_materials.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"

using engine::GameObject;
using engine::Vec3;
using U = UniformCodeNo;

namespace {

// Dresses the run's units as the locker does when a kit is chosen.
void wear(U top, U bottom) {
  UniformMaterials::shared().reset();
  engine::World w;
  auto& group = w.createObject("Locker").addComponent<UniformGroupCS>();
  UniformMaterials& m = UniformMaterials::shared();
  group.mat_topUniform = m.topUniform;
  group.mat_bottomUniform = m.bottomUniform;
  std::string* tx[] = {&group.tx_uniform0, &group.tx_uniform1, &group.tx_uniform2, &group.tx_uniform3,
                       &group.tx_uniform4, &group.tx_uniform5, &group.tx_uniform6};
  for (int i = 0; i < 7; ++i) *tx[i] = "uniform" + std::to_string(i);
  group.ChangeUniformMat(top);
  group.ChangeUniformMat(bottom);
}

void collect(GameObject& g, const std::string& name, std::vector<const engine::MeshRenderer*>& out) {
  if (g.name() == name)
    if (auto* m = g.getComponent<engine::MeshRenderer>()) out.push_back(m);
  for (engine::Transform* c : g.transform().children()) collect(c->gameObject(), name, out);
}

bool shows(const std::vector<Vec3>& colours, Vec3 want) {
  for (const Vec3& c : colours)
    if (colourDistance(c, want) < 0.02f) return true;
  return false;
}

const Vec3 kRed(0.86f, 0.1f, 0.12f), kWhite(0.95f, 0.95f, 0.98f), kBlack(0.1f, 0.1f, 0.12f),
    kPurple(0.45f, 0.18f, 0.7f), kBlue(0.12f, 0.36f, 0.95f);

}  // namespace

TEST(UnitFigure, TheChosenKitReachesEveryKitPartOfAUnitOnThePitch) {
  struct Case {
    U top, bottom;
    std::vector<Vec3> shirt, shorts;
  };
  const Case cases[] = {
      {U::Top_0, U::Bottum_0, {kBlue}, {kWhite}},
      {U::Top_1, U::Bottum_1, {kRed, kWhite}, {kBlack}},
      {U::Top_4, U::Bottum_5, {kPurple, kWhite}, {kRed, kWhite}},
  };
  // Which parts wear which half of the kit; skin stays skin.
  struct Part {
    const char* name;
    int count;
    bool shirt;
  };
  const Part kitParts[] = {{"Torso", 1, true}, {"Sleeve", 2, true}, {"Shorts", 1, false}, {"Sock", 2, false}};
  for (const Case& c : cases) {
    wear(c.top, c.bottom);
    PlayTestContext ctx(8);
    ASSERT_TRUE(ctx.built()) << ctx.buildError();
    ctx.step();
    for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
      PlayerUnitCS* unit = ctx.unit(i);
      ASSERT_NE(unit, nullptr);
      for (const Part& p : kitParts) {
        std::vector<const engine::MeshRenderer*> found;
        collect(unit->gameObject(), p.name, found);
        ASSERT_EQ(found.size(), static_cast<size_t>(p.count)) << p.name;
        for (const engine::MeshRenderer* m : found) {
          const std::vector<Vec3> shown = kitColours(m->drawnMaterial());
          for (const Vec3& want : p.shirt ? c.shirt : c.shorts)
            EXPECT_TRUE(shows(shown, want)) << "top " << static_cast<int>(c.top) << ", " << p.name;
          EXPECT_EQ(shown.size(), (p.shirt ? c.shirt : c.shorts).size())
              << p.name << ": only the kit's colours";
        }
      }
      for (const char* skin : {"Thigh", "Lower"}) {
        std::vector<const engine::MeshRenderer*> found;
        collect(unit->gameObject(), skin, found);
        ASSERT_FALSE(found.empty()) << skin;
        for (const engine::MeshRenderer* m : found) EXPECT_EQ(m->sharedMaterial, nullptr) << skin;
      }
    }
  }
  UniformMaterials::shared().reset();
}

// Every top with every bottom of the bundled table, against every orc kind's colour.
TEST(OrcShirt, StandsClearOfEveryKitThePlayerCanWear) {
  engine::Result<UniformTable> table = loadBundledUniformTable();
  ASSERT_TRUE(table) << table.error().message();
  ASSERT_FALSE(table->tops.empty());
  ASSERT_FALSE(table->bottoms.empty());
  const engine::Vec4 kinds[] = {colour::fieldShirt, colour::lineShirt, colour::roundShirt,
                                colour::keeperShirt};
  int changed = 0;
  for (const UniformEntry& top : table->tops)
    for (const UniformEntry& bottom : table->bottoms) {
      wear(top.code, bottom.code);
      const engine::Material& t = *UniformMaterials::shared().topUniform;
      const engine::Material& b = *UniformMaterials::shared().bottomUniform;
      for (const engine::Vec4& own : kinds) {
        const engine::Vec4 shirt = orcShirtAgainst(own, t, b);
        EXPECT_GE(kitContrast(Vec3(shirt), t, b), kOrcKitContrast)
            << top.name << " with " << bottom.name << ", orc colour " << own.r << "," << own.g << ","
            << own.b;
        if (shirt != own) ++changed;
      }
    }
  EXPECT_GT(changed, 0) << "some kit is close to some orc's own colour, so some orc must change";
  UniformMaterials::shared().reset();
}

TEST(OrcShirt, KeepsItsOwnColourWhileThatContrasts) {
  // The home kit (blue and white) is far from every orc colour: each keeps its own.
  wear(U::Top_0, U::Bottum_0);
  for (const engine::Vec4& own :
       {colour::fieldShirt, colour::lineShirt, colour::roundShirt, colour::keeperShirt})
    EXPECT_EQ(orcShirt(own), own);
  // The red-and-white shirt: the red field orc changes, and no longer looks red.
  wear(U::Top_1, U::Bottum_0);
  const engine::Vec4 shirt = orcShirt(colour::fieldShirt);
  EXPECT_NE(shirt, colour::fieldShirt);
  EXPECT_GT(colourDistance(Vec3(shirt), kRed), kOrcKitContrast);
  UniformMaterials::shared().reset();
}

// The real template: the orcs a level places wear the contrasting colour.
TEST(OrcShirt, TheOrcsOfALevelWearIt) {
  wear(U::Top_1, U::Bottum_1);
  PlayTestContext ctx(8);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.step();
  const engine::Material& t = *UniformMaterials::shared().topUniform;
  const engine::Material& b = *UniformMaterials::shared().bottomUniform;
  std::vector<GameObject*> orcs = ctx.world().findWithTag("Enemy");
  ASSERT_FALSE(orcs.empty());
  for (GameObject* orc : orcs) {
    std::vector<const engine::MeshRenderer*> torso;
    collect(*orc, "Torso", torso);
    ASSERT_EQ(torso.size(), 1u) << orc->name();
    EXPECT_GE(kitContrast(Vec3(torso[0]->drawnMaterial().color), t, b), kOrcKitContrast) << orc->name();
  }
  UniformMaterials::shared().reset();
}

// The figure's motion follows its unit: a holder waiting for the first touch stands, and the
// kick that passes the ball swings a leg.
TEST(FigureMotion, AWaitingHolderStandsAndAPassKicks) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runSeconds(1.0f);
  PlayerUnitCS* holder = ctx.unit(0);
  ASSERT_NE(holder, nullptr);
  engine::Animator* anim = holder->ani_anim.get();
  ASSERT_NE(anim, nullptr);
  EXPECT_LT(anim->amount, 0.1f) << "standing, not running on the spot";
  EXPECT_TRUE(anim->currentGesture().empty());

  const Vec3 at = holder->transform().position();
  ctx.tapPitch(at.x, at.z + 15.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.ball().currState() == BallStateType::PlayerKicked; }, 3.0f));
  ctx.step();
  EXPECT_EQ(anim->currentGesture(), "Kick");
}
