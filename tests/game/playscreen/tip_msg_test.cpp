// The play tip follows the system language: Korean systems get the Korean text, every other
// language keeps the scene's English one.
#include "game/playscreen/tip_msg.h"

#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "tests/game/scenario/play_test_context.h"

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
    engine::GameObject* tip = ctx.object("TipMsg");
    ASSERT_NE(tip, nullptr);
    const std::string& text = tip->getComponent<engine::UiText>()->text;
    if (c.korean)
      EXPECT_EQ(text, TipMsgCS::Kor_tip);
    else
      EXPECT_EQ(text, "Tap where you want to move\nor kick the ball!") << c.language;
  }
}
