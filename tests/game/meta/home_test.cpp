// The home screen in its real scene: the level shown and its steps within the opened levels,
// the play button's one trip to the level, the menu lock of the side panels, and the settings
// switches that reach the sound manager only once the panel has been shown.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/platform/game_service.h"
#include "engine/platform/overlay_ui.h"
#include "engine/platform/platform.h"
#include "engine/render/font_atlas.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/match/play_flow.h"
#include "game/menus/home_scene.h"
#include "game/meta/main_scene.h"
#include "game/meta/setting.h"
#include "game/meta/uniform_group.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_dialog.h"
#include "game/services/data_mr.h"
#include "game/services/global_mr.h"
#include "game/services/loading.h"
#include "game/services/sound_manager.h"
#include "game/services/uniform_materials.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"
#include "tests/support/temp_dir.h"

namespace {

// A run that has cleared `cleared` levels, now on its home screen.
MainSceneCS& goHome(PlayTestContext& ctx, int cleared) {
  for (int lv = 1; lv <= cleared; ++lv) DataMr::instance()->SavePlayResult(true, lv, 0, 0);
  ctx.world().loadScene(kHomeSceneNum);
  ctx.step();
  MainSceneCS* home = ctx.world().findObjectOfType<MainSceneCS>(true);
  EXPECT_NE(home, nullptr);
  return *home;
}

}  // namespace

TEST(HomeScreen, ShowsTheHighestOpenLevelAndItsStepsStayWithinTheOpenedOnes) {
  struct Case {
    int cleared, shown, afterUp, lowest;
  };
  for (const Case c : {Case{0, 1, 1, 1}, Case{12, 13, 13, 1}, Case{30, 30, 30, 1}}) {
    PlayTestContext ctx(1);
    ASSERT_TRUE(ctx.built());
    MainSceneCS& home = goHome(ctx, c.cleared);
    ASSERT_TRUE(home.isReady());
    EXPECT_EQ(home.playSceneLv(), c.shown) << c.cleared << " cleared";
    EXPECT_EQ(home.ui_playLvText->text, "Level " + std::to_string(c.shown));
    home.DoBtnChangePlayLv(1);
    EXPECT_EQ(home.playSceneLv(), c.afterUp);
    for (int i = 0; i < 40; ++i) home.DoBtnChangePlayLv(-1);
    EXPECT_EQ(home.playSceneLv(), c.lowest);
    home.DoBtnChangePlayLv(0);
    EXPECT_EQ(home.playSceneLv(), c.lowest);
    for (int i = 0; i < 40; ++i) home.DoBtnChangePlayLv(1);
    EXPECT_EQ(home.playSceneLv(), c.shown);
    EXPECT_EQ(home.ui_playLvText->text, "Level " + std::to_string(c.shown));
    // A chosen level beyond the opened ones, or outside 1..30, is refused.
    for (int lv : {c.shown + 1, 0, 31}) {
      EXPECT_FALSE(home.DoSelectPlayLv(lv)) << lv;
      EXPECT_EQ(home.playSceneLv(), c.shown);
    }
    EXPECT_TRUE(home.DoSelectPlayLv(1));
    EXPECT_EQ(home.ui_playLvText->text, "Level 1");
  }
}

TEST(HomeScreen, TwoFastPlayPressesStartOneTripToTheChosenLevel) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  MainSceneCS& home = goHome(ctx, 6);
  home.DoBtnChangePlayLv(-1);  // level 6
  const int loadsBefore = ctx.count("scene_loaded");
  home.DoBtnPlay();
  home.DoBtnPlay();
  EXPECT_TRUE(home.isLocked());
  home.DoBtnChangePlayLv(-1);  // locked: no change while the trip is under way
  EXPECT_EQ(home.playSceneLv(), 6);
  ctx.runSeconds(0.5f);
  EXPECT_EQ(ctx.world().currentScene(), kHomeSceneNum) << "the tap plays out first";
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.world().currentScene() == sceneOfLevel(6); }, 2.0f));
  EXPECT_EQ(ctx.flow().lvNum, 6);
  // Home, then loading, then the level: one trip.
  EXPECT_EQ(ctx.count("scene_loaded"), loadsBefore + 2);
}

TEST(HomeScreen, SidePanelsLockTheMenuUntilBack) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  MainSceneCS& home = goHome(ctx, 3);
  home.DoShowSettingGroup();
  EXPECT_TRUE(home.SettingMenuPanel->activeSelf());
  EXPECT_FALSE(home.mainMenuPanel->activeSelf());
  home.DoBtnChangePlayLv(-1);
  home.DoBtnPlay();
  EXPECT_EQ(home.playSceneLv(), 4);
  home.DoShowMainMenuGroup();
  EXPECT_FALSE(home.isLocked()) << "back unlocks at once";
  EXPECT_TRUE(home.mainMenuPanel->activeSelf());
  EXPECT_FALSE(home.SettingMenuPanel->activeSelf());
  home.DoBtnChangePlayLv(-1);
  EXPECT_EQ(home.playSceneLv(), 3);

  home.DoShowUniformSettingGroup();
  EXPECT_TRUE(home.go_uniformSettingGroup->activeSelf());
  EXPECT_FALSE(home.mainGroupCanvas->activeSelf());
  EXPECT_TRUE(home.isLocked());
  home.DoShowMainMenuFromUniform();
  EXPECT_FALSE(home.go_uniformSettingGroup->activeSelf());
  EXPECT_TRUE(home.mainGroupCanvas->activeSelf());
  EXPECT_FALSE(home.isLocked());
}

TEST(HomeScreen, TheSwitchesReachTheSoundManagerOnlyOnceThePanelHasBeenShown) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  MainSceneCS& home = goHome(ctx, 0);
  SettingCS* setting = home.SettingMenuPanel->getComponent<SettingCS>();
  ASSERT_NE(setting, nullptr);
  SoundManager* sound = SoundManager::instance();
  ASSERT_TRUE(sound->IsSoundOn());
  // Before the first showing a change of the switch is not taken.
  setting->ui_soundToggle->setIsOn(false);
  EXPECT_TRUE(sound->IsSoundOn());

  home.DoShowSettingGroup();
  ctx.step();
  EXPECT_TRUE(setting->ui_soundToggle->isOn()) << "the switch shows the stored state";
  EXPECT_EQ(setting->ui_musicToggle->isOn(), sound->IsMusicOn());
  setting->ui_soundToggle->setIsOn(false);
  EXPECT_FALSE(sound->IsSoundOn());
  setting->ui_musicToggle->setIsOn(false);
  EXPECT_FALSE(sound->IsMusicOn());
  setting->ui_soundToggle->setIsOn(true);
  EXPECT_TRUE(sound->IsSoundOn());
}

// The chosen uniforms' capacities become the run-speed bonuses of the level started from home,
// and the units of that level run faster without the ball by their sum.
TEST(HomeScreen, PlayCarriesTheChosenUniformsBonusesIntoTheLevel) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  ctx.step();
  const float base = ctx.unit(1)->noOwnedRunSpeed();
  engine::Storage& saves = ctx.world().storage();
  saves.saveInt("SELECTED_TOPUKEY", 5);       // capacity 5 in the bundled table
  saves.saveInt("SELECTED_BOTTUMUKEY", 103);  // capacity 3 (a RotateSpeed kind counts the same)
  MainSceneCS& home = goHome(ctx, 0);
  home.DoBtnPlay();
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.world().currentScene() == sceneOfLevel(1); }, 2.0f));
  EXPECT_FLOAT_EQ(DataMr::instance()->addRunSpeedFromTopU(), 5.0f);
  EXPECT_FLOAT_EQ(DataMr::instance()->addRunSpeedFromBottumU(), 3.0f);
  ctx.step();
  ASSERT_NE(ctx.unit(1), nullptr);
  EXPECT_FLOAT_EQ(ctx.unit(1)->noOwnedRunSpeed(), base + 8.0f);
}

// The platform links of the home screen and the result dialog: the rank button shows the board
// once signed in, rate opens the store page, leaving the locker starts loading an advert, and the
// worn uniforms are put on at the first home screen of a run only.
class HomeServices : public ::testing::Test {
 protected:
  void SetUp() override { UniformMaterials::shared().reset(); }
  void TearDown() override { UniformMaterials::shared().reset(); }
};

TEST_F(HomeServices, RankShowsTheBoardAndRateOpensTheStorePage) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  MainSceneCS& home = goHome(ctx, 0);
  ctx.runFrames(3);  // the sign-in started by the home screen completes a frame later
  ASSERT_TRUE(GlobalMr::instance()->Authenticated());
  home.DoBtnRank();
  EXPECT_TRUE(engine::GameService::instance().leaderboardShown());
  engine::GameService::instance().closeLeaderboardUI();
  ctx.runSeconds(0.5f);  // the rank button frees the menu after 0.4 s

  const std::string store = GlobalMr::instance()->URL_ANDROID() + GlobalMr::instance()->Android_Bundle_ID();
  home.DoBtnRate();
  home.DoBtnRate();  // locked for a second: one page
  const auto& urls = ctx.world().platform().openedUrls();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], store);
  EXPECT_EQ(store.rfind("https://", 0), 0u);
}

TEST_F(HomeServices, TheResultDialogRateButtonOpensTheStorePageOnce) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built());
  ResultDialogCS* d = ctx.ui().go_resultGroup->getComponent<ResultDialogCS>();
  d->DoShowResult(2, ResultDialogCS::PlayEndType::OutLine, 0, 0);
  d->DoBtnRate();
  d->DoBtnRate();
  EXPECT_EQ(ctx.world().platform().openedUrls().size(), 1u);
  EXPECT_FALSE(d->buttonsLocked()) << "the store page opens beside the game: the other buttons stay free";
  ctx.runSeconds(1.1f);
  d->DoBtnRate();
  EXPECT_EQ(ctx.world().platform().openedUrls().size(), 2u) << "a second later it opens again";
}

TEST_F(HomeServices, LeavingTheLockerStartsLoadingTheNextAdvert) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  MainSceneCS& home = goHome(ctx, 0);
  EXPECT_FALSE(GlobalMr::instance()->VerifyReadyRewardAd());
  home.DoShowUniformSettingGroup();
  ctx.step();
  home.DoShowMainMenuFromUniform();
  ctx.runSeconds(1.0f);
  EXPECT_TRUE(GlobalMr::instance()->VerifyReadyRewardAd());
}

// Rate on a desktop without a link opener: the press says the page could not be opened, for a
// moment, instead of doing nothing visible. Headless runs only record the address, and say the
// page is opening as any handed-on address does.
TEST_F(HomeServices, RateWithoutALinkOpenerSaysTheStorePageCouldNotBeOpened) {
  struct Case {
    bool launch;
    const char* opener;
    const char* notice;
  };
  for (const Case c : {Case{true, "orcpass-no-such-opener", GlobalMr::kRateFailedNotice},
                       Case{false, "orcpass-no-such-opener", GlobalMr::kRateOpenedNotice}}) {
    PlayTestContext ctx(1);
    ASSERT_TRUE(ctx.built());
    MainSceneCS& home = goHome(ctx, 0);
    ctx.world().platform().launchBrowser = c.launch;
    ctx.world().platform().webOpener = c.opener;
    home.DoBtnRate();
    ctx.step();
    EXPECT_EQ(engine::overlay_ui::shownNotice(ctx.world()), c.notice) << c.launch;
    ctx.runSeconds(3.0f);
    EXPECT_EQ(engine::overlay_ui::shownNotice(ctx.world()), "") << "the notice goes by itself";
  }
  // The result dialog's rate button says the same.
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built());
  ctx.world().platform().launchBrowser = true;
  ctx.world().platform().webOpener = "orcpass-no-such-opener";
  ResultDialogCS* d = ctx.ui().go_resultGroup->getComponent<ResultDialogCS>();
  d->DoShowResult(2, ResultDialogCS::PlayEndType::OutLine, 0, 0);
  d->DoBtnRate();
  EXPECT_EQ(engine::overlay_ui::shownNotice(ctx.world()), GlobalMr::kRateFailedNotice);
}

// The first visit of a run: no advert was requested before, and the button must still work.
TEST_F(HomeServices, TheFirstLockerVisitLoadsAnAdvertTheButtonCanShow) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  MainSceneCS& home = goHome(ctx, 0);
  const int gold = DataMr::instance()->goldAmount();
  home.DoShowUniformSettingGroup();
  ctx.runSeconds(1.0f);
  ASSERT_TRUE(GlobalMr::instance()->VerifyReadyRewardAd());
  UniformGroupCS* lockerGroup = home.go_uniformSettingGroup->getComponent<UniformGroupCS>();
  ASSERT_NE(lockerGroup, nullptr);
  lockerGroup->BtnShowRewardAd();
  ASSERT_TRUE(ctx.runUntil([&] { return DataMr::instance()->goldAmount() == gold + 1000; }, 10.0f));
  // Leaving and coming back asks again; the one already loading is kept.
  home.DoShowMainMenuFromUniform();
  home.DoShowUniformSettingGroup();
  ctx.runSeconds(1.0f);
  EXPECT_TRUE(GlobalMr::instance()->VerifyReadyRewardAd());
}

TEST_F(HomeServices, TheWornUniformsArePutOnOncePerRun) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  engine::Storage& saves = ctx.world().storage();
  saves.saveInt("SELECTED_TOPUKEY", 2);
  goHome(ctx, 0);
  const std::string kit2 = UniformMaterials::shared().topUniform->mainTexture;
  EXPECT_EQ(kit2, "uniform2");
  // Later in the same run: the home screen leaves the worn uniforms alone.
  saves.saveInt("SELECTED_TOPUKEY", 4);
  ctx.world().loadScene(sceneOfLevel(1));
  goHome(ctx, 0);
  EXPECT_EQ(UniformMaterials::shared().topUniform->mainTexture, kit2);
}

TEST(HomeScreen, AStoredClearedLevelBelowZeroShowsLevelOne) {
  test_support::TempDir dir;
  engine::Storage(dir.path()).saveInt(DataMr::Key_maxClearedLv, -5);
  PlayTestContext::Options o;
  o.dataDir = dir.path().string();
  PlayTestContext ctx(1, o);
  ASSERT_TRUE(ctx.built());
  MainSceneCS& home = goHome(ctx, 0);
  EXPECT_EQ(home.playSceneLv(), 1);
  EXPECT_EQ(home.ui_playLvText->text, "Level 1");
  home.DoBtnChangePlayLv(-1);
  EXPECT_EQ(home.ui_playLvText->text, "Level 1");
}

// The warning line says why progress cannot be saved, and is empty while it can.
TEST(HomeScreen, TheWarningLineShowsWhileProgressCannotBeSaved) {
  for (bool foreign : {false, true}) {
    SCOPED_TRACE(foreign ? "another program's file" : "our own file");
    test_support::TempDir dir;
    if (foreign) {
      // A database of someone else's: never written, so nothing is saved in this run.
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((dir.path() / "orcpass.sqlite").c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    PlayTestContext::Options o;
    o.dataDir = dir.path().string();
    PlayTestContext ctx(1, o);
    ASSERT_TRUE(ctx.built());
    goHome(ctx, 0);
    ctx.step();
    engine::GameObject* line = ctx.world().findByName("SaveWarning");
    ASSERT_NE(line, nullptr);
    const std::string& text = line->getComponent<engine::UiText>()->text;
    if (foreign) {
      EXPECT_EQ(text.rfind("Progress cannot be saved: ", 0), 0u) << text;
      EXPECT_NE(text.find("orcpass.sqlite"), std::string::npos) << text;
      EXPECT_EQ(text.find('\n'), std::string::npos);
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

// However long the folder and the fault, the line fits its box, stays on the screen and clear of
// the level map (it ran off both ends of a 1280 px window, behind the level panel of old).
TEST(HomeScreen, TheWarningLineFitsTheScreenAndLeavesTheLevelMapClear) {
  test_support::TempDir dir;
  const std::filesystem::path data = dir.path() / std::string(150, 'd') / "saves";
  { engine::Storage(data).saveInt(DataMr::Key_maxClearedLv, 3); }
  // The file opens but every write needs the journal, which cannot be made.
  std::filesystem::create_directories(data / "orcpass.sqlite-journal");
  PlayTestContext::Options o;
  o.dataDir = data.string();
  PlayTestContext ctx(1, o);
  ASSERT_TRUE(ctx.built());
  DataMr::instance()->SavePlayResult(false, 1, 0, 5);  // a save that cannot be written
  goHome(ctx, 0);
  ctx.step();
  engine::GameObject* line = ctx.world().findByName("SaveWarning");
  engine::GameObject* panel = ctx.world().findByName("LevelMap");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(panel, nullptr);
  const engine::UiText& text = *line->getComponent<engine::UiText>();
  ASSERT_EQ(text.text.rfind("Progress cannot be saved: orcpass.sqlite", 0), 0u) << text.text;
  const engine::RectTransform& box = *line->getComponent<engine::RectTransform>();
  EXPECT_LE(engine::FontLibrary::shared().measure(text.text, static_cast<float>(text.fontSize), text.bold),
            box.sizeDelta.x)
      << text.text;
  for (engine::Vec2 screen : {engine::Vec2(1280.0f, 720.0f), engine::Vec2(800.0f, 450.0f)}) {
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    const engine::Rect r = box.screenRect(w, h);
    const engine::Rect p = panel->getComponent<engine::RectTransform>()->screenRect(w, h);
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.width, screen.x);
    EXPECT_GE(r.y, p.y + p.height - 0.5f) << "the line lies over the level map at " << w << "x" << h;
  }
}

// The home screen shows the gold the player has, and follows it when the locker spends it or an
// advert pays it.
TEST(HomeScreen, ShowsTheGoldAndFollowsItsChanges) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  DataMr::instance()->SavePlayResult(true, 1, 0, 450);
  MainSceneCS& home = goHome(ctx, 0);
  ASSERT_TRUE(home.ui_goldText);
  ctx.step();
  EXPECT_EQ(home.ui_goldText->text, "450");
  DataMr::instance()->SpendGold(100);
  ctx.step();
  EXPECT_EQ(home.ui_goldText->text, "350");
  DataMr::instance()->RewardedAdAddGold();
  ctx.step();
  EXPECT_EQ(home.ui_goldText->text, "1350");
}
