// The uniform locker on a real save file: what a fresh device and stored choices read, buying,
// the carousel's ends, leaving the locker, the panel texts and when they are rebuilt, the kit
// picture each code puts on which material, the tabs and the advert button; and the player's
// units wearing the chosen kit in a level.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/pictures.h"
#include "engine/render/render_components.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_model_view.h"
#include "game/menus/uniform_locker_scene.h"
#include "game/meta/slider.h"
#include "game/meta/uniform_group.h"
#include "game/meta/uniform_inform.h"
#include "game/meta/uniform_panel.h"
#include "game/scenes/level_scene.h"
#include "game/services/data_mr.h"
#include "game/services/uniform_materials.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using U = UniformCodeNo;

namespace {

using test_support::TempDir;

UniformEntry entry(U code, ItemCapacityKind kind, int cap, int price, bool isFree = false) {
  const std::string name = "Kit " + std::to_string(static_cast<int>(code));
  return {code, kind, cap, price, isFree, name, "A kit for the tests"};
}

// A small carousel each side. Top_0's capacity is not 0 so that reading it is visible.
UniformTable testTable() {
  using K = ItemCapacityKind;
  UniformTable t;
  t.tops = {entry(U::Top_0, K::RunSpeed, 2, 0, true), entry(U::Top_1, K::RunSpeed, 1, 300),
            entry(U::Top_2, K::RotateSpeed, 3, 600), entry(U::Top_6, K::None, 0, 50)};
  t.bottoms = {entry(U::Bottum_0, K::RunSpeed, 1, 0, true), entry(U::Bottum_2, K::RunSpeed, 4, 400),
               entry(U::Bottum_3, K::RunSpeed, 5, 900)};
  return t;
}

// A home-screen run on a save folder: the store, then the locker, built hidden.
struct Locker {
  explicit Locker(const fs::path& dir, int gold = 0,
                  const std::function<void(engine::Storage&)>& stored = {}) {
    UniformMaterials::shared().reset();
    world.setStorage(std::make_unique<engine::Storage>(dir));
    world.storage().saveInt(DataMr::Key_GoldAmount, gold);
    if (stored) stored(world.storage());
    world.createObject("DataMr").addComponent<DataMr>();
    groupGo = &buildUniformLocker(world, nullptr, testTable());
    world.flushAwake();
    group = groupGo->getComponent<UniformGroupCS>();
  }
  void open() {
    groupGo->setActive(true);
    world.flushAwake();
    frame();
  }
  void frame() { world.frame(1.0f / 60.0f); }
  UniformPanelCS& top() { return *group->topUniformSet; }
  UniformPanelCS& bottom() { return *group->bottumUniformSet; }
  UniformInformCS* shown(UniformPanelCS& p) {
    return p.sliderCs->TakeCurrentElement()->getComponent<UniformInformCS>();
  }
  bool on(engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  int gold() { return DataMr::instance()->goldAmount(); }

  engine::World world;
  engine::GameObject* groupGo = nullptr;
  UniformGroupCS* group = nullptr;
};

}  // namespace

TEST(UniformLocker, AFreshDeviceWearsTheFirstTopAndBottomWithTheirCapacities) {
  TempDir dir;
  Locker l(dir.path());
  EXPECT_EQ(l.group->TakeSelectedTopUniformNo(), 0);
  EXPECT_EQ(l.group->TakeSelectedBottumUniformNo(), 100);
  EXPECT_EQ(l.group->TakeUniformCapacity(static_cast<U>(l.group->TakeSelectedTopUniformNo())), 2);
  EXPECT_EQ(l.group->TakeUniformCapacity(static_cast<U>(l.group->TakeSelectedBottumUniformNo())), 1);
  // Capacities are read per panel; codes not on a carousel, or none, give nothing.
  EXPECT_EQ(l.group->TakeUniformCapacity(U::Top_2), 3);
  EXPECT_EQ(l.group->TakeUniformCapacity(U::Bottum_3), 5);
  EXPECT_EQ(l.group->TakeUniformCapacity(U::Top_4), 0);
  EXPECT_EQ(l.group->TakeUniformCapacity(U::None), 0);
  EXPECT_EQ(UniformMaterials::shared().topUniform->mainTexture, "uniform0");
  EXPECT_EQ(UniformMaterials::shared().bottomUniform->mainTexture, "uniform0");
}

TEST(UniformLocker, OnlyAStoredBottomIsReadAndTheTopStaysTheFirst) {
  TempDir dir;
  Locker l(dir.path(), 0, [](engine::Storage& s) { s.saveInt(UniformGroupCS::SELECTED_BOTTUM_U_KEY, 103); });
  EXPECT_EQ(l.group->TakeSelectedTopUniformNo(), 0);
  EXPECT_EQ(l.group->TakeSelectedBottumUniformNo(), 103);
  l.open();
  EXPECT_EQ(l.bottom().currentElementIndex(), 2);  // the panel points at the stored choice
  EXPECT_EQ(l.top().currentElementIndex(), 0);
}

TEST(UniformLocker, BuyingWithExactlyThePriceSpendsItAllStoresTheUnlockAndChoosesIt) {
  TempDir dir;
  {
    Locker l(dir.path(), 300);
    l.open();
    l.top().BtnRightScroll();  // Top_1, 300 gold
    l.frame();
    EXPECT_TRUE(l.on(l.top().unlockButton.get()));
    EXPECT_FALSE(l.on(l.top().lockButton.get()));
    EXPECT_EQ(l.top().priceText->text, "300");
    l.top().BtnUnlockAndSelect();
    EXPECT_EQ(l.gold(), 0);
    EXPECT_EQ(l.group->TakeSelectedTopUniformNo(), 1);
    EXPECT_EQ(UniformMaterials::shared().topUniform->mainTexture, "uniform1");  // the units change at once
    l.frame();
    EXPECT_FALSE(l.on(l.top().unlockButton.get()));
    EXPECT_FALSE(l.on(l.top().priceText.get()));
    EXPECT_FALSE(l.on(l.top().priceImg.get()));
    EXPECT_EQ(l.top().totalCoins->text, "0");
    // Choosing it again later costs nothing.
    l.top().BtnUnlockAndSelect();
    EXPECT_EQ(l.gold(), 0);
  }
  engine::Storage again(dir.path());
  EXPECT_TRUE(again.loadBool("u_1"));
  EXPECT_EQ(again.loadInt("GoldAmount"), 0);
  EXPECT_EQ(again.loadInt("SELECTED_TOPUKEY"), 1);
}

// The save file refuses the unlock (here a trigger another program put on it, as a full disk or
// a held lock would): the purchase goes on in memory with the warning up, and the file keeps gold
// and uniform together as they were: never the gold spent without the uniform.
TEST(UniformLocker, AnUnlockTheSaveFileRefusesLeavesGoldAndUniformTogetherOnDisk) {
  TempDir dir;
  {
    Locker l(dir.path(), 300);
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((dir.path() / "orcpass.sqlite").c_str(), &db), SQLITE_OK);
      const char* sql =
          "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'u_1' "
          "BEGIN SELECT RAISE(ABORT, 'full'); END";
      EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    l.open();
    l.top().BtnRightScroll();  // Top_1, 300 gold
    l.frame();
    l.top().BtnUnlockAndSelect();
    EXPECT_TRUE(l.shown(l.top())->IsUnlocked());
    EXPECT_EQ(l.gold(), 0);
    EXPECT_FALSE(l.world.storage().saveStatus().ok());
    l.frame();
    EXPECT_EQ(l.top().totalCoins->text, "0");
  }
  engine::Storage again(dir.path());
  EXPECT_EQ(again.loadInt(DataMr::Key_GoldAmount), 300);
  EXPECT_FALSE(again.hasKey("u_1"));
}

TEST(UniformLocker, TooLittleGoldShowsTheLockAndBuysNothing) {
  TempDir dir;
  Locker l(dir.path(), 299);
  l.open();
  l.top().BtnRightScroll();
  l.frame();
  EXPECT_FALSE(l.on(l.top().unlockButton.get()));
  EXPECT_TRUE(l.on(l.top().lockButton.get()));
  l.top().BtnUnlockAndSelect();
  EXPECT_EQ(l.gold(), 299);
  EXPECT_FALSE(l.world.storage().hasKey("u_1"));
  EXPECT_EQ(l.group->TakeSelectedTopUniformNo(), 0);
  EXPECT_EQ(UniformMaterials::shared().topUniform->mainTexture, "uniform0");
}

TEST(UniformLocker, TheCarouselStopsAtBothEnds) {
  TempDir dir;
  Locker l(dir.path());
  l.open();
  UniformPanelCS& p = l.top();
  p.BtnLeftScroll();
  EXPECT_EQ(p.currentElementIndex(), 0);
  EXPECT_EQ(p.sliderCs->selectSlideIndex(), 0);
  for (int i = 0; i < 3; ++i) p.BtnRightScroll();
  EXPECT_EQ(p.sliderCs->selectSlideIndex(), 3);
  p.BtnRightScroll();  // on the last element: stays
  EXPECT_EQ(p.currentElementIndex(), 3);
  EXPECT_EQ(p.sliderCs->selectSlideIndex(), 3);
  p.BtnLeftScroll();  // and the next left goes one back, not two
  EXPECT_EQ(p.sliderCs->selectSlideIndex(), 2);
  EXPECT_EQ(l.shown(p)->uniformCode, U::Top_2);

  SliderCS& s = *p.sliderCs;
  s.GotoIndex(-4);
  EXPECT_EQ(s.selectSlideIndex(), 0);
  s.GotoIndex(40);
  EXPECT_EQ(s.selectSlideIndex(), 3);
  s.PrevIndex();
  EXPECT_EQ(s.selectSlideIndex(), 2);
}

TEST(UniformLocker, TheCarouselGlidesTheChoiceToTheMiddleAndGrowsIt) {
  TempDir dir;
  Locker l(dir.path());
  l.open();
  SliderCS& s = *l.top().sliderCs;
  auto x = [&](int i) {
    return s.SlideElements[i]->getComponent<engine::RectTransform>()->anchoredPosition.x;
  };
  const float stride = s.Element_Size.x + s.Element_Margin;
  EXPECT_FLOAT_EQ(x(0), 0.0f);
  EXPECT_FLOAT_EQ(x(2), 2.0f * stride);
  l.top().BtnRightScroll();
  l.top().BtnRightScroll();
  for (int f = 0; f < 120; ++f) l.frame();
  EXPECT_NEAR(x(2), 0.0f, 0.01f);
  EXPECT_NEAR(x(0), -2.0f * stride, 0.01f);
  EXPECT_NEAR(s.SlideElements[2]->transform().localScale().x, s.Element_Scale.x, 1e-3f);
  EXPECT_NEAR(s.SlideElements[0]->transform().localScale().x, 1.0f, 1e-3f);
  // The chosen element is drawn last, on top of its neighbours.
  EXPECT_EQ(s.ScrollContent->transform().children().back(), &s.SlideElements[2]->transform());
}

// A stored choice that is no uniform of its kind reads as the first one, and the log says which
// file and key held it.
TEST(UniformLocker, AStoredChoiceThatIsNoUniformOfItsKindReadsAsTheFirst) {
  struct Case {
    int32_t top, bottom;
    int32_t wantTop, wantBottom;
  };
  for (const Case c :
       {Case{7, 99, 0, 100}, Case{-1, 107, 0, 100}, Case{103, 6, 0, 100}, Case{6, 106, 6, 106}}) {
    SCOPED_TRACE(std::to_string(c.top) + " / " + std::to_string(c.bottom));
    TempDir dir;
    engine::LogCapture log;
    Locker l(dir.path(), 0, [&](engine::Storage& s) {
      s.saveInt(UniformGroupCS::SELECTED_TOP_U_KEY, c.top);
      s.saveInt(UniformGroupCS::SELECTED_BOTTUM_U_KEY, c.bottom);
    });
    EXPECT_EQ(l.group->TakeSelectedTopUniformNo(), c.wantTop);
    EXPECT_EQ(l.group->TakeSelectedBottumUniformNo(), c.wantBottom);
    const bool bad = c.wantTop != c.top;
    EXPECT_EQ(log.contains(std::string("key \"") + UniformGroupCS::SELECTED_TOP_U_KEY + "\""), bad)
        << log.text();
    EXPECT_EQ(log.contains((dir.path() / "orcpass.sqlite").string()), bad) << log.text();
  }
}

TEST(UniformLocker, LeavingKeepsOwnedShownUniformsAndThePreviousChoiceForLockedOnes) {
  TempDir dir;
  // Top_1 and Bottum_2 were bought before; the bottoms panel is never opened this time.
  Locker l(dir.path(), 5000, [](engine::Storage& s) {
    s.saveBool("u_1", true);
    s.saveBool("u_102", true);
    s.saveInt(UniformGroupCS::SELECTED_TOP_U_KEY, 1);
  });
  l.open();
  EXPECT_EQ(l.top().currentElementIndex(), 1);
  l.top().BtnRightScroll();     // Top_2, not bought
  l.bottom().BtnRightScroll();  // Bottum_2, owned
  l.group->BtnExit();
  EXPECT_EQ(l.group->TakeSelectedTopUniformNo(), 1);
  EXPECT_EQ(l.group->TakeSelectedBottumUniformNo(), 102);
  EXPECT_EQ(UniformMaterials::shared().bottomUniform->mainTexture, "uniform2");
  EXPECT_EQ(l.gold(), 5000);
  EXPECT_TRUE(l.group->protectToggleOn());
}

TEST(UniformLocker, BonusTextsReadRunSpeedInWordsForBothKindsAndNothingForNone) {
  struct Case {
    int steps;
    const char* label;
  };
  const Case cases[] = {{0, "Run speed +2"}, {1, "Run speed +1"}, {2, "Run speed +3"}, {3, ""}};
  TempDir dir;
  Locker l(dir.path(), 1000);
  l.open();
  int at = 0;
  for (const Case& c : cases) {
    while (at < c.steps) {
      l.top().BtnRightScroll();
      ++at;
    }
    l.frame();
    EXPECT_EQ(l.top().capacitySpec->text, c.label) << "element " << c.steps;
  }
  // The RotateSpeed top adds its capacity like any other.
  EXPECT_EQ(l.group->TakeUniformCapacity(U::Top_2), 3);
}

TEST(UniformLocker, PanelTextsAreRebuiltOnlyInTheFrameAfterAChange) {
  TempDir dir;
  Locker l(dir.path(), 100);
  l.open();
  UniformPanelCS& p = l.top();
  EXPECT_TRUE(p.isUpToDate());
  EXPECT_EQ(p.totalCoins->text, "100");
  p.BtnRightScroll();  // Top_1, 300 gold: too dear
  EXPECT_FALSE(p.isUpToDate());
  l.frame();
  EXPECT_TRUE(p.isUpToDate());
  EXPECT_TRUE(l.on(p.lockButton.get()));
  // The display figure previews the shown uniform, owned or not.
  EXPECT_EQ(UniformMaterials::shared().showingTop->mainTexture, "uniform1");
  EXPECT_EQ(UniformMaterials::shared().topUniform->mainTexture, "uniform0");
}

// An advert that pays while the locker is open: the total and the buy button follow in the next
// frame, without a scroll (they used to wait for one).
TEST(UniformLocker, GoldPaidWhileThePanelIsOpenShowsInTheNextFrame) {
  TempDir dir;
  Locker l(dir.path(), 100);
  l.open();
  UniformPanelCS& p = l.top();
  p.BtnRightScroll();
  l.frame();
  ASSERT_TRUE(l.on(p.lockButton.get()));
  DataMr::instance()->RewardedAdAddGold();
  l.frame();
  EXPECT_EQ(p.totalCoins->text, "1100");
  EXPECT_TRUE(l.on(p.unlockButton.get()));
  EXPECT_FALSE(l.on(p.lockButton.get()));
  EXPECT_TRUE(p.isUpToDate());
}

TEST(UniformLocker, EachCodePutsItsKitOnTheRightMaterialAndOthersChangeNothing) {
  struct Case {
    int code;
    const char* top;     // expected on the top material afterwards
    const char* bottom;  // and on the bottom one
  };
  const Case cases[] = {
      {0, "uniform0", "x"},   {3, "uniform3", "x"},   {6, "uniform6", "x"}, {100, "x", "uniform0"},
      {104, "x", "uniform4"}, {106, "x", "uniform6"}, {7, "x", "x"},        {99, "x", "x"},
      {107, "x", "x"},        {-1, "x", "x"},         {-100, "x", "x"},     {200, "x", "x"},
  };
  TempDir dir;
  Locker l(dir.path());
  UniformMaterials& m = UniformMaterials::shared();
  for (const Case& c : cases) {
    for (auto* mat : {m.topUniform.get(), m.bottomUniform.get(), m.showingTop.get(), m.showingBottom.get()})
      mat->mainTexture.assign(1, 'x');  // not = "x": g++ 12 warns falsely at -O2
    l.group->ChangeUniformMat(static_cast<U>(c.code));
    EXPECT_EQ(m.topUniform->mainTexture, c.top) << c.code;
    EXPECT_EQ(m.bottomUniform->mainTexture, c.bottom) << c.code;
    EXPECT_EQ(m.showingTop->mainTexture, "x") << c.code;
    l.group->ChangeShowingUniform(static_cast<U>(c.code));
    EXPECT_EQ(m.showingTop->mainTexture, c.top) << c.code;
    EXPECT_EQ(m.showingBottom->mainTexture, c.bottom) << c.code;
  }
  // Out-of-range and negative choices are not stored either.
  l.group->SaveSelectedUniformNo(U::None);
  EXPECT_FALSE(l.world.storage().hasKey(UniformGroupCS::SELECTED_TOP_U_KEY));
  EXPECT_FALSE(l.world.storage().hasKey(UniformGroupCS::SELECTED_BOTTUM_U_KEY));
  // A missing material is skipped.
  l.group->mat_topUniform.reset();
  l.group->ChangeUniformMat(U::Top_2);
  EXPECT_EQ(m.topUniform->mainTexture, "x");
}

TEST(UniformLocker, TabsSwitchPanelsOnlyWhileTheLockerIsOpen) {
  TempDir dir;
  Locker l(dir.path());
  engine::GameObject& topPanel = l.top().gameObject();
  engine::GameObject& bottomPanel = l.bottom().gameObject();
  l.group->BtnBottumUniformPanel();  // before the first showing: protected
  EXPECT_TRUE(topPanel.activeSelf());
  l.open();
  EXPECT_TRUE(l.group->ui_selectTop->isOn());
  EXPECT_FALSE(l.group->ui_selectBottom->isOn());
  EXPECT_TRUE(topPanel.activeSelf());
  l.group->ui_selectBottom->setIsOn(true);  // as a press on the tab does
  EXPECT_FALSE(topPanel.activeSelf());
  EXPECT_TRUE(bottomPanel.activeSelf());
  EXPECT_FALSE(l.group->ui_selectTop->isOn());
  l.group->BtnExit();
  l.group->BtnTopUniformPanel();
  EXPECT_TRUE(bottomPanel.activeSelf());
  // Shown again on the bottoms panel: its tab is the one turned on.
  l.groupGo->setActive(false);
  l.group->ui_selectBottom->setIsOn(false);
  l.open();
  EXPECT_TRUE(l.group->ui_selectBottom->isOn());
  EXPECT_TRUE(bottomPanel.activeSelf());
}

TEST(UniformLocker, TheAdvertButtonShowsAnAdvertOnlyWhenOpenAndOneIsReady) {
  TempDir dir;
  Locker l(dir.path());
  bool ready = false;
  int shown = 0;
  l.group->verifyReadyRewardAd = [&] { return ready; };
  l.group->showRewardAd = [&] { ++shown; };
  ready = true;
  l.group->BtnShowRewardAd();  // locker not open yet
  EXPECT_EQ(shown, 0);
  l.open();
  ready = false;
  l.group->BtnShowRewardAd();
  EXPECT_EQ(shown, 0);
  ready = true;
  l.group->BtnShowRewardAd();
  EXPECT_EQ(shown, 1);
  l.group->showRewardAd = nullptr;  // not wired: nothing happens
  l.group->BtnShowRewardAd();
  EXPECT_EQ(shown, 1);
}

TEST(UniformLocker, TheExitButtonLeavesTheLockerThroughBtnExit) {
  TempDir dir;
  Locker l(dir.path(), 0, [](engine::Storage& s) { s.saveBool("u_102", true); });
  l.open();
  engine::UiButton* exit = uniform_locker::exitButton(*l.groupGo);
  ASSERT_NE(exit, nullptr);
  l.bottom().BtnRightScroll();
  exit->onClick();
  EXPECT_EQ(l.group->TakeSelectedBottumUniformNo(), 102);
  EXPECT_TRUE(l.group->protectToggleOn());
}

TEST(UniformLocker, ThePlayersUnitsWearTheChosenKitInALevel) {
  UniformMaterials::shared().reset();
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(2);
  for (int i = 0; i < 3; ++i) {
    PlayerUnitCS* u = ctx.unit(i);
    ASSERT_NE(u, nullptr);
    engine::Transform* body = u->transform().find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->find("Torso")->gameObject().getComponent<engine::MeshRenderer>()->sharedMaterial,
              UniformMaterials::shared().topUniform);
    EXPECT_EQ(body->find("Shorts")->gameObject().getComponent<engine::MeshRenderer>()->sharedMaterial,
              UniformMaterials::shared().bottomUniform);
  }
}

// What the panel says of the uniform it points at, as the player moves about: a name and a line
// about it; a price with a coin (red when the gold does not reach it, with the grey button saying
// how much is missing); once owned, a Wear button, or Wearing for the one worn; badges on the
// tiles for what is owned and worn. A tap on a tile goes to it.
TEST(UniformLocker, ThePanelSaysWhatIsOwnedWornAndTooDear) {
  TempDir dir;
  Locker l(dir.path(), 350, [](engine::Storage& s) { s.saveBool("u_1", true); });
  l.open();
  UniformPanelCS& p = l.top();
  auto badge = [&](int index) -> std::string {
    engine::GameObject* e = p.sliderCs->SlideElements[static_cast<size_t>(index)].get();
    engine::Transform* b = e->transform().find(UniformPanelCS::kBadge);
    if (!b || !b->gameObject().activeSelf()) return "";
    return b->children()[0]->gameObject().getComponent<engine::UiText>()->text;
  };
  auto label = [](engine::UiButton* b) {
    return b->transform().children()[0]->gameObject().getComponent<engine::UiText>()->text;
  };
  struct Case {
    int index;
    bool wear, buy, lock;
    const char* action;
    const char* badges[3];
  };
  const Case cases[] = {
      {0, true, false, false, "Wearing", {"WORN", "OWNED", ""}},        // the free one, worn from the start
      {1, true, false, false, "Wear", {"WORN", "OWNED", ""}},           // bought before
      {2, false, false, true, "Need 250 more", {"WORN", "OWNED", ""}},  // 600 with 350 gold
  };
  for (const Case& c : cases) {
    p.BtnSelectElement(c.index);
    l.frame();
    SCOPED_TRACE(c.index);
    EXPECT_EQ(p.currentElementIndex(), c.index);
    EXPECT_EQ(p.itemName->text, l.shown(p)->displayName);
    EXPECT_FALSE(p.itemName->text.empty());
    EXPECT_EQ(l.on(p.wearButton.get()), c.wear);
    EXPECT_EQ(l.on(p.unlockButton.get()), c.buy);
    EXPECT_EQ(l.on(p.lockButton.get()), c.lock);
    EXPECT_EQ(l.on(p.priceText.get()), !c.wear);
    engine::UiButton* shownButton = c.wear ? p.wearButton.get() : p.lockButton.get();
    EXPECT_EQ(label(shownButton), c.action);
    EXPECT_EQ(shownButton->interactable, std::string(c.action) == "Wear");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(badge(i), c.badges[i]) << "tile " << i;
  }
  EXPECT_GT(p.priceText->color.r, p.priceText->color.g + 0.3f) << "too dear: the price turns red";
  // Wear the owned one: it becomes the worn one, and its badge says so.
  p.BtnSelectElement(1);
  l.frame();
  p.wearButton->onClick();
  l.frame();
  EXPECT_EQ(l.group->TakeSelectedTopUniformNo(), 1);
  EXPECT_EQ(label(p.wearButton.get()), "Wearing");
  EXPECT_EQ(badge(0), "OWNED");
  EXPECT_EQ(badge(1), "WORN");
  EXPECT_EQ(l.gold(), 350) << "wearing what is owned costs nothing";
}

// The tiles a player can see and tap: the chosen one and one each side; the others fade out
// inside the board and cannot be tapped through.
TEST(UniformLocker, OnlyTheTilesOnShowCanBeTapped) {
  TempDir dir;
  Locker l(dir.path(), 0);
  l.open();
  UniformPanelCS& p = l.top();
  p.BtnSelectElement(1);
  for (int f = 0; f < 120; ++f) l.frame();
  for (size_t i = 0; i < p.sliderCs->SlideElements.size(); ++i) {
    engine::GameObject* e = p.sliderCs->SlideElements[i].get();
    const bool near = i <= 2;
    EXPECT_EQ(e->getComponent<engine::UiButton>()->interactable, near) << i;
    EXPECT_EQ(e->getComponent<engine::UiImage>()->color.a > 0.5f, near) << i;
  }
}

// The display is the units' own figure, wearing the uniform on show and turning.
TEST(UniformLocker, TheDisplayFigureWearsTheShownUniformAndTurns) {
  TempDir dir;
  Locker l(dir.path(), 1000);
  l.open();
  std::vector<engine::UiModelView*> views = l.world.findObjectsOfType<engine::UiModelView>(true);
  ASSERT_EQ(views.size(), 1u);
  engine::UiModelView& view = *views[0];
  engine::GameObject* model = view.model.get();
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->activeSelf()) << "the scene's camera does not draw it";
  engine::Transform* torso = model->transform().find("Body");
  ASSERT_NE(torso, nullptr);
  torso = torso->find("Torso");
  ASSERT_NE(torso, nullptr);
  auto* shirt = torso->gameObject().getComponent<engine::MeshRenderer>();
  ASSERT_NE(shirt, nullptr);
  EXPECT_EQ(shirt->sharedMaterial, UniformMaterials::shared().showingTop);

  l.group->ChangeShowingUniform(U::Top_2);
  EXPECT_EQ(shirt->drawnMaterial().mainTexture, "uniform2");
  engine::UiDrawList ui;
  ui.build(l.world, 1280, 720);
  bool drawn = false;
  for (const engine::DynBatch& b : ui.batches())
    if (b.texture == engine::pictureId("uniform2") && b.count > 0) drawn = true;
  EXPECT_TRUE(drawn) << "the shown shirt is drawn";

  const float yaw = view.yawDeg;
  for (int i = 0; i < 30; ++i) l.frame();
  EXPECT_GT(std::abs(view.yawDeg - yaw), 5.0f) << "it turns";
}
