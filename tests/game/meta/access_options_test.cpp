// The colour-safe and larger-text switches of the settings panel: stored as settings that a
// later run reads back, and what each changes on the screen and on the pitch.
#include "game/services/access_options.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/meta/main_scene.h"
#include "game/meta/setting.h"
#include "game/playscreen/colour_safe_marks.h"
#include "tests/game/scenario/play_test_context.h"
#include "tests/support/temp_dir.h"

namespace {
PlayTestContext::Options savedIn(const test_support::TempDir& dir) {
  PlayTestContext::Options o;
  o.dataDir = dir.path().string();
  return o;
}

int shapes(PlayTestContext& ctx, const char* name) {
  int n = 0;
  ctx.world().forEachObject([&](engine::GameObject& g) {
    if (g.activeInHierarchy() && g.name() == name) ++n;
  });
  return n;
}
}  // namespace

TEST(AccessOptions, TheSwitchesAreStoredAndALaterRunReadsThemBack) {
  test_support::TempDir dir("access");
  {
    PlayTestContext ctx(1, savedIn(dir));
    ASSERT_TRUE(ctx.built());
    ctx.world().loadScene(kHomeSceneNum);
    ctx.step();
    MainSceneCS* home = ctx.world().findObjectOfType<MainSceneCS>(true);
    ASSERT_NE(home, nullptr);
    SettingCS* setting = home->SettingMenuPanel->getComponent<SettingCS>();
    ASSERT_NE(setting, nullptr);
    // Before the panel has been shown a change of a switch is not taken.
    setting->ui_colourSafeToggle->setIsOn(true);
    EXPECT_FALSE(access_options::IsColourSafe());

    home->DoShowSettingGroup();
    ctx.step();
    EXPECT_FALSE(setting->ui_colourSafeToggle->isOn()) << "the panel shows what is stored";
    EXPECT_FALSE(setting->ui_largeTextToggle->isOn());
    setting->ui_colourSafeToggle->setIsOn(true);
    setting->ui_largeTextToggle->setIsOn(true);
    EXPECT_TRUE(access_options::IsColourSafe());
    EXPECT_FLOAT_EQ(engine::UiSystem::textScale(), access_options::LARGE_TEXT_SCALE)
        << "larger text at once, on the panel itself";
  }
  // The next run, on the same save folder, in a store opened afresh.
  engine::Storage again(dir.path());
  EXPECT_EQ(again.settingInt(access_options::KEY_ColourSafe, -1), 1);
  EXPECT_EQ(again.settingInt(access_options::KEY_LargeText, -1), 1);
  {
    PlayTestContext ctx(1, savedIn(dir));
    ctx.world().loadScene(kHomeSceneNum);
    ctx.step();
    EXPECT_FLOAT_EQ(engine::UiSystem::textScale(), access_options::LARGE_TEXT_SCALE);
    SettingCS* setting = ctx.world().findObjectOfType<SettingCS>(true);
    ASSERT_NE(setting, nullptr);
    ctx.world().findObjectOfType<MainSceneCS>(true)->DoShowSettingGroup();
    ctx.step();
    EXPECT_TRUE(setting->ui_colourSafeToggle->isOn());
    setting->ui_largeTextToggle->setIsOn(false);
    EXPECT_FLOAT_EQ(engine::UiSystem::textScale(), 1.0f);
  }
  EXPECT_EQ(engine::Storage(dir.path()).settingInt(access_options::KEY_LargeText, -1), 0);
}

// Under colour-safe every unit stands on a shape of its side: a disc for the team, a diamond for
// each orc; without it the pitch has neither.
TEST(AccessOptions, ColourSafeGivesEveryUnitTheShapeOfItsSide) {
  for (bool safe : {false, true}) {
    SCOPED_TRACE(safe ? "colour-safe" : "usual");
    test_support::TempDir dir("shapes");
    engine::Storage(dir.path()).setSettingInt(access_options::KEY_ColourSafe, safe ? 1 : 0);
    PlayTestContext ctx(12, savedIn(dir));
    ASSERT_TRUE(ctx.built());
    ctx.runFrames(3);
    const int orcs = static_cast<int>(ctx.world().findWithTag("Enemy").size());
    ASSERT_GT(orcs, 0);
    EXPECT_EQ(shapes(ctx, ColourSafeMarksCS::TEAM_MARK), safe ? 3 : 0);
    EXPECT_EQ(shapes(ctx, ColourSafeMarksCS::ORC_MARK), safe ? orcs : 0);
  }
}
