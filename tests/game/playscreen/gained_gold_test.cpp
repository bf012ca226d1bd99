// Floating gold labels in a real level scene: a paid pass raises a label from the receiver with
// the amount; each label rises and drifts goalward, slowing to 6 units/s, and frees itself after
// 1.3 s; labels are taken in order, and a gain with every label busy shows nothing.
#include "game/playscreen/gained_gold.h"

#include <gtest/gtest.h>

#include "game/match/play_flow.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"

using engine::Vec3;

namespace {

ShowGainedGoldCS& labelsOf(PlayTestContext& ctx) {
  auto* s = dynamic_cast<ShowGainedGoldCS*>(ctx.flow().cs_showGainedGold.get());
  EXPECT_NE(s, nullptr) << "the play flow has its gold labels";
  return *s;
}

std::vector<engine::GameObject*> shownLabels(ShowGainedGoldCS& s) {
  std::vector<engine::GameObject*> out;
  for (auto& g : s.go_goldGain)
    if (g.get() && g->activeSelf()) out.push_back(g.get());
  return out;
}

}  // namespace

TEST(GainedGold, APaidPassRaisesALabelWithTheAmountFromTheReceiver) {
  PlayTestContext ctx(4);  // levels 4 to 6 pay 2 gold a pass
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ShowGainedGoldCS& labels = labelsOf(ctx);
  ASSERT_FALSE(labels.go_goldGain.empty());
  EXPECT_TRUE(shownLabels(labels).empty()) << "no label before a pass";

  ctx.runFrames(30);
  const Vec3 p = ctx.unit(1)->unitPos();
  ctx.tapPitch(p.x, p.z + 2.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("gold") > 0; }, 5.0f));
  EXPECT_EQ(ctx.last("gold")->at("amount"), 2);
  auto shown = shownLabels(labels);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], labels.go_goldGain[0].get()) << "the first free label in order";
  EXPECT_EQ(shown[0]->getComponent<engine::TextMesh>()->text, "2");
  // It starts at the receiver, 2 up and 1 back, and has moved at most one frame since.
  const Vec3 at = shown[0]->transform().position();
  const Vec3 receiver = ctx.unit(1)->unitPos();
  EXPECT_NEAR(at.x, receiver.x, 0.5f);
  EXPECT_NEAR(at.y - receiver.y, 2.0f, 0.5f);
  EXPECT_NEAR(at.z - receiver.z, -1.0f, 0.8f);
}

TEST(GainedGold, ALabelRisesSlowsAndHidesAfterItsLife) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built());
  ShowGainedGoldCS& labels = labelsOf(ctx);
  const Vec3 start(3.0f, 2.0f, 10.0f);
  labels.DisplayGainedGold(start, 7);
  engine::GameObject* g = labels.go_goldGain[0].get();
  GainedGoldCS* label = g->getComponent<GainedGoldCS>();
  ASSERT_TRUE(g->activeSelf());
  EXPECT_EQ(g->getComponent<engine::TextMesh>()->text, "7");

  // From 16 down to 6 units/s over the first 0.25 s: (16 + 6) / 2 x 0.25 = 2.75 up and ahead.
  ctx.runSeconds(0.25f);
  EXPECT_NEAR(label->speed(), GainedGoldCS::MIN_SPEED, 0.01f);
  Vec3 p = g->transform().position();
  EXPECT_NEAR(p.y - start.y, 2.75f, 0.25f);
  EXPECT_NEAR(p.z - start.z, p.y - start.y, 1e-4f) << "rises and drifts at the same rate";
  EXPECT_FLOAT_EQ(p.x, start.x);
  // Then 6 units/s until its 1.3 s are up.
  ctx.runSeconds(0.5f);
  EXPECT_NEAR(g->transform().position().y - p.y, 3.0f, 0.15f);
  EXPECT_TRUE(g->activeSelf());
  ctx.runSeconds(0.6f);
  EXPECT_FALSE(g->activeSelf()) << "hidden once its life is over";
}

TEST(GainedGold, LabelsAreTakenInOrderAndAGainWithAllBusyShowsNothing) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built());
  ShowGainedGoldCS& labels = labelsOf(ctx);
  const size_t n = labels.go_goldGain.size();
  ASSERT_GE(n, 2u);
  for (size_t i = 0; i < n; ++i) labels.DisplayGainedGold(Vec3(0.0f, 2.0f, 5.0f), static_cast<int>(i + 1));
  ASSERT_EQ(shownLabels(labels).size(), n);
  for (size_t i = 0; i < n; ++i)
    EXPECT_EQ(labels.go_goldGain[i]->getComponent<engine::TextMesh>()->text, std::to_string(i + 1));

  labels.DisplayGainedGold(Vec3(0.0f, 2.0f, 5.0f), 99);
  for (auto& g : labels.go_goldGain) EXPECT_NE(g->getComponent<engine::TextMesh>()->text, "99");

  // All free again after their life; the first one in order takes the next gain.
  ctx.runSeconds(1.4f);
  EXPECT_TRUE(shownLabels(labels).empty());
  labels.DisplayGainedGold(Vec3(0.0f, 2.0f, 5.0f), 42);
  auto shown = shownLabels(labels);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], labels.go_goldGain[0].get());
  EXPECT_EQ(shown[0]->getComponent<engine::TextMesh>()->text, "42");
}

// What the player sees of a paid pass: "+N" beside a coin, climbing the screen and fading out
// over the end of its life; a label taken again is fully shown.
TEST(GainedGold, ReadsPlusTheAmountBesideACoinAndRisesWhileItFades) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built());
  ShowGainedGoldCS& labels = labelsOf(ctx);
  labels.DisplayGainedGold(Vec3(2.0f, 2.0f, 10.0f), 3);
  engine::GameObject* g = labels.go_goldGain[0].get();
  GainedGoldCS* label = g->getComponent<GainedGoldCS>();
  ASSERT_NE(label->tx_plus.get(), nullptr);
  ASSERT_NE(label->img_coin.get(), nullptr);
  EXPECT_EQ(label->tx_plus->text, "+");
  EXPECT_EQ(label->tx_gold->text, "3");

  const engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto screen = [&](engine::Component* c) {
    return cam->worldToScreenPoint(c->gameObject().transform().position(), 1280, 720);
  };
  // Left to right on screen: the coin, then the sign ending where the amount begins.
  EXPECT_EQ(label->tx_plus->align, engine::TextAlign::Right);
  EXPECT_EQ(label->tx_gold->align, engine::TextAlign::Left);
  EXPECT_LT(screen(label->img_coin.get()).x, screen(label->tx_plus.get()).x);
  EXPECT_NEAR(screen(label->tx_plus.get()).x, screen(label->tx_gold.get()).x, 0.5f);

  // Sampled through its life: always higher on the screen, fully shown until the fade, then
  // ever fainter, the sign and the coin with the amount.
  float lastY = screen(label->tx_gold.get()).y, lastAlpha = 1.0f;
  bool faded = false;
  for (float t = 0.1f; t < GainedGoldCS::LIFE_TIME - 0.05f; t += 0.1f) {
    SCOPED_TRACE(t);
    ctx.runSeconds(0.1f);
    ASSERT_TRUE(g->activeSelf());
    const float y = screen(label->tx_gold.get()).y;
    EXPECT_GT(y, lastY + 2.0f) << "climbs the screen";
    lastY = y;
    const float a = label->tx_gold->color.a;
    EXPECT_FLOAT_EQ(label->tx_plus->color.a, a);
    EXPECT_FLOAT_EQ(label->img_coin->color.a, a);
    if (t < GainedGoldCS::LIFE_TIME - GainedGoldCS::FADE_TIME - 0.05f) {
      EXPECT_FLOAT_EQ(a, 1.0f);
    } else if (t > GainedGoldCS::LIFE_TIME - GainedGoldCS::FADE_TIME + 0.05f) {
      EXPECT_LT(a, lastAlpha) << "fades";
      faded = true;
    }
    lastAlpha = a;
  }
  EXPECT_TRUE(faded);
  EXPECT_LT(lastAlpha, 0.3f);

  ctx.runSeconds(0.2f);
  ASSERT_FALSE(g->activeSelf());
  labels.DisplayGainedGold(Vec3(0.0f, 2.0f, 5.0f), 4);
  EXPECT_TRUE(g->activeSelf());
  EXPECT_FLOAT_EQ(label->tx_gold->color.a, 1.0f) << "a label taken again starts fully shown";
  EXPECT_FLOAT_EQ(label->img_coin->color.a, 1.0f);
}
