// The play tip names the input in use (a tap on a touch platform, a click of the mouse, the keys
// and the pad's buttons once one is used or a pad is plugged in), and Korean systems get the
// Korean text whatever the input.
#include "game/playscreen/tip_msg.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "tests/game/scenario/play_test_context.h"

namespace {
const std::string& tipText(PlayTestContext& ctx) {
  engine::GameObject* tip = ctx.object("TipMsg");
  EXPECT_NE(tip, nullptr);
  return tip->getComponent<engine::UiText>()->text;
}
}  // namespace

TEST(TipMsg, KoreanSystemsGetTheKoreanTip) {
  struct Case {
    const char* language;
    bool korean;
  };
  for (const Case c : {Case{"Korean", true}, Case{"English", false}, Case{"Japanese", false}}) {
    PlayTestContext ctx(1);
    ASSERT_TRUE(ctx.built());
    ctx.world().platform().languageOverride = c.language;
    ctx.world().loadScene(sceneOfLevel(1));  // the tip reads the language as the scene starts
    ctx.step();
    if (c.korean) {
      EXPECT_EQ(tipText(ctx), TipMsgCS::Kor_tip);
      ctx.key(engine::Key::Right, true);
      ctx.step();
      EXPECT_EQ(tipText(ctx), TipMsgCS::Kor_tip) << "the translation stays";
    } else {
      EXPECT_EQ(tipText(ctx), TipMsgCS::CLICK_TIP) << c.language;
    }
  }
}

TEST(TipMsg, TheTipNamesTheInputInUse) {
  PlayTestContext::Options touch;
  touch.touch = true;
  PlayTestContext onTouch(1, touch);
  onTouch.step();
  EXPECT_EQ(tipText(onTouch), TipMsgCS::TAP_TIP);
  EXPECT_NE(std::string(TipMsgCS::TAP_TIP).find("Tap where"), std::string::npos);

  PlayTestContext ctx(1);
  ctx.step();
  EXPECT_EQ(tipText(ctx), TipMsgCS::CLICK_TIP) << "a mouse, before any key";
  // An arrow key moves the aim point: from then on the tip speaks of keys and buttons.
  ctx.key(engine::Key::Right, true);
  ctx.step();
  ctx.key(engine::Key::Right, false);
  ctx.step();
  EXPECT_EQ(tipText(ctx), TipMsgCS::KEYS_TIP);
  EXPECT_NE(std::string(TipMsgCS::KEYS_TIP).find("Space or A"), std::string::npos);

  // A pad plugged in before the level starts: keys and buttons from the first frame.
  PlayTestContext pad(1);
  pad.world().input().padConnected(true);
  pad.world().loadScene(sceneOfLevel(1));
  pad.step();
  EXPECT_EQ(tipText(pad), TipMsgCS::KEYS_TIP);
}
