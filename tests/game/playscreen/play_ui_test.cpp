#include "game/playscreen/play_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/play_flow.h"
#include "game/services/loading.h"

using TouchPhase = engine::PointerPhase;
using engine::Vec2;
using engine::Vec3;

struct PlayUiCsTestAccess {
  static float handPosX(const PlayUiCs& ui) { return ui._handPosX; }
  static int inputFinger(const PlayUiCs& ui) { return ui._inputFinger; }
};

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kW = 1600, kH = 900;  // 2 pixels per reference unit

// Records every point the play screen hands over, with the frame it came in.
struct RecordingFlow : PlayFlowCS {
  struct Call {
    bool valid;
    Vec3 dest;
    bool isKick;
    long frame;
  };
  std::vector<Call> calls;
  void start() override {}  // no level to start: the test binds the play screen itself
  void DoDictate(bool isValidPoint, Vec3 destPos, bool isKick) override {
    calls.push_back({isValidPoint, destPos, isKick, engine::Time::frameCount()});
  }
};

// A level's play screen without a level: camera, the controls, a bare ball and a recording flow.
struct PlayScreen {
  engine::World world;
  engine::Camera* cam = nullptr;
  PlayUiCs* ui = nullptr;
  RecordingFlow* flow = nullptr;
  BallCS* ball = nullptr;
  engine::GameObject *pauseBtn = nullptr, *goldLbl = nullptr, *pausePanel = nullptr, *tipMsg = nullptr,
                     *resultGroup = nullptr;
  engine::RectTransform* hand = nullptr;
  engine::UiText* goldText = nullptr;
  std::vector<std::string> events;

  explicit PlayScreen(bool touch) {
    world.input().setScreenSize(kW, kH);
    world.input().setTouchPlatform(touch);
    engine::GameObject& camGo = world.createObject("Main Camera");
    camGo.setTag("MainCamera");
    // 10 up and 10 back, looking 45 degrees down: the screen centre sees the origin.
    camGo.transform().setPosition(Vec3(0.0f, 10.0f, -10.0f));
    camGo.transform().setRotation(engine::math::lookRotation(Vec3(0.0f, -1.0f, 1.0f)));
    cam = &camGo.addComponent<engine::Camera>();

    engine::GameObject& ballGo = world.createObject("Ball");
    ball = &ballGo.addComponent<BallCS>();
    flow = &world.createObject("PlayFlow").addComponent<RecordingFlow>();
    flow->cs_ball = ball;

    pauseBtn = &world.createObject("PauseBtn");
    goldLbl = &world.createObject("GoldLbl");
    goldText = &goldLbl->addComponent<engine::UiText>();
    pausePanel = &world.createObject("PausePanel");
    pausePanel->setActive(false);
    tipMsg = &world.createObject("TipMsg");
    resultGroup = &world.createObject("ResultGroup");
    resultGroup->setActive(false);
    engine::GameObject& handGo = world.createObject("Hand");
    hand = &handGo.addComponent<engine::RectTransform>();
    hand->anchoredPosition = Vec2(0.0f, 50.0f);

    engine::GameObject& uiGo = world.createObject("PlayUi");
    uiGo.addComponent<engine::Canvas>();
    ui = &uiGo.addComponent<PlayUiCs>();
    // Pause button at the top-left of the canvas: centre (60, -50), 80 x 60 reference units.
    pauseBtn->transform().setParent(&uiGo.transform());
    auto& rt = pauseBtn->addComponent<engine::RectTransform>();
    rt.setAnchor(Vec2(0.0f, 1.0f));
    rt.anchoredPosition = Vec2(60.0f, -50.0f);
    rt.sizeDelta = Vec2(80.0f, 60.0f);
    ui->RT_pause = &rt;
    ui->go_pauseBtn = pauseBtn;
    ui->go_goldLbl = goldLbl;
    ui->go_pausePanel = pausePanel;
    ui->go_tipMsg = tipMsg;
    ui->go_resultGroup = resultGroup;
    ui->rect_hand = hand;
    ui->tx_goldAmount = goldText;
    world.flushAwake();
    // As in the game's loops: the UI layer sees the frame's pointers before the behaviours.
    world.afterInputHook = [] { engine::UiSystem::processInput(); };
    GameEvents::setSink([this](const std::string& line) { events.push_back(line); });
  }
  ~PlayScreen() { GameEvents::setSink(nullptr); }

  void frame(const std::function<void()>& in = {}, float dt = kDt) { world.frame(dt, in); }
  void touch(int64_t id, TouchPhase phase, Vec2 windowPx) { world.input().touchEvent(id, phase, windowPx); }
  // Readies the play and starts it with finger 1 at the given window point.
  void startWithTouch(Vec2 at) {
    ui->DoReady(flow);
    frame([&] { touch(1, TouchPhase::Began, at); });
  }
  bool sawEvent(const std::string& name) const {
    for (const auto& e : events)
      if (e.find("\"event\":\"" + name + "\"") != std::string::npos) return true;
    return false;
  }
};

void expectMiss(Vec3 p) {
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_TRUE(std::isinf(p.y) && p.y < 0.0f);
  EXPECT_FLOAT_EQ(p.z, 0.0f);
}

const Vec2 kCentre(kW / 2.0f, kH / 2.0f);

// The area that pauses is the pause button as drawn at the current screen size, also when the
// screen changes size after the play screen was made (a resized window). The button is drawn
// at 1 pixel per reference unit at 800 wide (x 20..100, y 20..80 from the top-left) and at
// 2 per unit at 1600 wide (x 40..200, y 40..160).
TEST(PlayUiPauseArea, FollowsTheDrawnButtonAfterAResize) {
  struct Case {
    int w, h;  // the screen after the resize
    Vec2 at;   // window pixels, top-left origin
    bool pauses;
  } cases[] = {
      {800, 450, {30.0f, 30.0f}, true},     // inside the drawn button, left of the first size's area
      {800, 450, {60.0f, 50.0f}, true},     // its centre
      {800, 450, {150.0f, 120.0f}, false},  // where the button was before the resize
      {800, 450, {20.0f, 20.0f}, true},     // the top-left edges are the button's
      {800, 450, {100.0f, 50.0f}, false},   // the right and bottom edges are not
      {800, 450, {60.0f, 80.0f}, false},
      {1000, 1000, {40.0f, 30.0f}, true},    // a square screen: the width still sets the scale
      {1000, 1000, {130.0f, 50.0f}, false},  // x 25..125, y 25..100
      {1600, 900, {199.0f, 159.0f}, true},   // unchanged size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.at.x << "," << c.at.y);
    PlayScreen s(true);
    s.startWithTouch(kCentre);
    s.frame([&] { s.touch(1, TouchPhase::Ended, kCentre); });
    s.world.input().setScreenSize(c.w, c.h);
    s.frame([&] { s.touch(2, TouchPhase::Began, c.at); });
    EXPECT_EQ(s.ui->currentState() == PlayingState::Paused, c.pauses);
  }
}

TEST(PlayUiPauseArea, ATouchBeginningInsidePausesAndOneOutsideDoesNot) {
  struct Case {
    Vec2 at;  // window pixels, top-left origin, like the pause area
    bool pauses;
  } cases[] = {
      {{40.0f, 40.0f}, true},                                // low edges inclusive
      {{199.0f, 159.0f}, true},  {{200.0f, 100.0f}, false},  // high edges exclusive
      {{100.0f, 160.0f}, false}, {{39.0f, 100.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    PlayScreen s(true);
    s.startWithTouch(kCentre);
    s.frame([&] { s.touch(1, TouchPhase::Ended, kCentre); });
    s.frame([&] { s.touch(2, TouchPhase::Began, c.at); });
    EXPECT_EQ(s.ui->currentState() == PlayingState::Paused, c.pauses);
    EXPECT_EQ(engine::Time::timeScale(), c.pauses ? 0.0f : 1.0f);
    EXPECT_EQ(s.pausePanel->activeSelf(), c.pauses);
    EXPECT_EQ(s.pauseBtn->activeSelf(), !c.pauses);
    EXPECT_EQ(s.sawEvent("paused"), c.pauses);
    if (c.pauses) {
      EXPECT_FALSE(s.flow->calls.back().valid);
    }
  }
}

TEST(PlayUiRay, HitsThePitchPlaneOrGivesTheMissPoint) {
  PlayScreen s(true);
  Vec3 hit = s.ui->GetScreenRayHitPos(Vec3(kCentre, 0.0f));
  EXPECT_NEAR(hit.x, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.z, 0.0f, 1e-3f);

  s.ui->groundPosY = -1.0f;  // the same ray runs on one unit further down
  hit = s.ui->GetScreenRayHitPos(Vec3(kCentre, 0.0f));
  EXPECT_NEAR(hit.y, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.z, 1.0f, 1e-3f);

  // Looking level: the centre ray never comes down.
  s.cam->transform().setRotation(engine::math::lookRotation(Vec3(0.0f, 0.0f, 1.0f)));
  expectMiss(s.ui->GetScreenRayHitPos(Vec3(kCentre, 0.0f)));
  // From below the plane, looking down: it starts under the pitch.
  s.cam->transform().setRotation(engine::math::lookRotation(Vec3(0.0f, -1.0f, 1.0f)));
  s.ui->groundPosY = 20.0f;
  expectMiss(s.ui->GetScreenRayHitPos(Vec3(kCentre, 0.0f)));
}

TEST(PlayUiTouch, NothingIsReadBeforeTheFirstTouchAndEveryFrameAfterIt) {
  PlayScreen s(true);
  s.frame([&] { s.touch(1, TouchPhase::Began, kCentre); });  // not bound yet: ignored
  EXPECT_EQ(s.ui->currentState(), PlayingState::None);
  s.frame([&] { s.touch(1, TouchPhase::Ended, kCentre); });
  s.ui->DoReady(s.flow);
  s.frame();
  s.frame();
  EXPECT_TRUE(s.flow->calls.empty());
  EXPECT_TRUE(s.tipMsg->activeSelf());

  s.frame([&] { s.touch(5, TouchPhase::Began, kCentre); });
  EXPECT_EQ(s.ui->currentState(), PlayingState::InputStarted);
  EXPECT_FALSE(s.tipMsg->activeSelf());
  EXPECT_TRUE(s.pauseBtn->activeSelf());
  EXPECT_TRUE(s.goldLbl->activeSelf());
  EXPECT_TRUE(s.ball->isPlayStarted());
  EXPECT_TRUE(s.sawEvent("play_started"));
  EXPECT_TRUE(s.flow->calls.empty());  // the starting frame only starts

  for (int i = 0; i < 3; ++i) s.frame();
  ASSERT_EQ(s.flow->calls.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.flow->calls[i].frame, s.world.time().frameCount - 2 + static_cast<long>(i));
    EXPECT_TRUE(s.flow->calls[i].valid);  // the starting finger is still held and followed
    EXPECT_FALSE(s.flow->calls[i].isKick);
  }
  // The starting finger, lifted, is a kick.
  s.frame([&] { s.touch(5, TouchPhase::Ended, kCentre); });
  EXPECT_TRUE(s.flow->calls.back().isKick);
  EXPECT_TRUE(s.flow->calls.back().valid);
  // No touch at all: the miss point, not valid, no kick.
  s.frame();
  EXPECT_FALSE(s.flow->calls.back().valid);
  EXPECT_FALSE(s.flow->calls.back().isKick);
  expectMiss(s.flow->calls.back().dest);
}

TEST(PlayUiTouch, FollowsOneFingerAndIgnoresASecondUntilANewTouchBegins) {
  PlayScreen s(true);
  const Vec2 a(800.0f, 450.0f), b(1200.0f, 700.0f), c(300.0f, 600.0f);
  s.startWithTouch(a);
  const Vec3 aHit = s.ui->GetScreenRayHitPos(Vec3(a.x, kH - a.y, 0.0f));
  const Vec3 bHit = s.ui->GetScreenRayHitPos(Vec3(b.x, kH - b.y, 0.0f));
  const Vec3 cHit = s.ui->GetScreenRayHitPos(Vec3(c.x, kH - c.y, 0.0f));

  s.frame([&] { s.touch(2, TouchPhase::Began, b); });  // second finger: ignored
  s.frame([&] { s.touch(2, TouchPhase::Moved, c); });
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(s.flow->calls[i].dest.z, aHit.z, 1e-4f);
    EXPECT_NEAR(s.flow->calls[i].dest.x, aHit.x, 1e-4f);
  }
  s.frame([&] { s.touch(1, TouchPhase::Ended, b); });  // lifted where finger 2 began
  EXPECT_TRUE(s.flow->calls.back().isKick);
  EXPECT_NEAR(s.flow->calls.back().dest.x, bHit.x, 1e-4f);
  EXPECT_EQ(PlayUiCsTestAccess::inputFinger(*s.ui), -1);

  s.frame();  // finger 2 is still down, but it never began while nobody was followed
  EXPECT_FALSE(s.flow->calls.back().valid);
  expectMiss(s.flow->calls.back().dest);

  s.frame([&] { s.touch(3, TouchPhase::Began, c); });
  EXPECT_EQ(PlayUiCsTestAccess::inputFinger(*s.ui), 3);
  EXPECT_TRUE(s.flow->calls.back().valid);
  EXPECT_NEAR(s.flow->calls.back().dest.x, cHit.x, 1e-4f);
  EXPECT_FALSE(s.flow->calls.back().isKick);
}

// Platform finger ids are 64-bit (some backends hand out pointer-sized ids); the play screen keeps
// a 32-bit one. Whatever the id, the starting finger is followed and its release kicks.
TEST(PlayUiTouch, AnyPlatformFingerIdIsFollowedToItsRelease) {
  const int64_t ids[] = {7, (int64_t(1) << 32) + 5, int64_t(0x80000001), int64_t(0x7f12345600001234)};
  for (int64_t id : ids) {
    SCOPED_TRACE(id);
    PlayScreen s(true);
    s.ui->DoReady(s.flow);
    s.frame([&] { s.touch(id, TouchPhase::Began, kCentre); });
    ASSERT_EQ(s.ui->currentState(), PlayingState::InputStarted);
    const Vec2 moved(1000.0f, 500.0f);
    s.frame([&] { s.touch(id, TouchPhase::Moved, moved); });
    s.frame([&] { s.touch(id, TouchPhase::Ended, moved); });
    ASSERT_EQ(s.flow->calls.size(), 2u);
    const Vec3 movedHit = s.ui->GetScreenRayHitPos(Vec3(moved.x, kH - moved.y, 0.0f));
    for (const auto& c : s.flow->calls) {
      EXPECT_TRUE(c.valid);
      EXPECT_NEAR(c.dest.x, movedHit.x, 1e-4f);
      EXPECT_NEAR(c.dest.z, movedHit.z, 1e-4f);
    }
    EXPECT_FALSE(s.flow->calls[0].isKick);
    EXPECT_TRUE(s.flow->calls[1].isKick);
    EXPECT_EQ(PlayUiCsTestAccess::inputFinger(*s.ui), -1);

    // Begun while the play runs, such a finger is followed as well.
    s.frame([&] { s.touch(id + 1, TouchPhase::Began, kCentre); });
    s.frame([&] { s.touch(id + 1, TouchPhase::Ended, moved); });
    EXPECT_TRUE(s.flow->calls.back().valid);
    EXPECT_TRUE(s.flow->calls.back().isKick);
  }
}

TEST(PlayUiTouch, ACancelledFingerIsNotValidAndNoKick) {
  PlayScreen s(true);
  s.startWithTouch(kCentre);
  s.frame([&] { s.touch(1, TouchPhase::Canceled, kCentre); });
  const auto& last = s.flow->calls.back();
  EXPECT_FALSE(last.valid);
  EXPECT_FALSE(last.isKick);
  EXPECT_TRUE(std::isinf(last.dest.y));
  EXPECT_EQ(PlayUiCsTestAccess::inputFinger(*s.ui), -1);
}

TEST(PlayUiTouch, APauseTouchWhileAFingerIsFollowedPausesAndDropsIt) {
  PlayScreen s(true);
  s.startWithTouch(kCentre);
  s.frame([&] { s.touch(2, TouchPhase::Began, Vec2(100.0f, 100.0f)); });
  EXPECT_EQ(s.ui->currentState(), PlayingState::Paused);
  EXPECT_FALSE(s.flow->calls.back().valid);
  EXPECT_FALSE(s.flow->calls.back().isKick);
  EXPECT_EQ(PlayUiCsTestAccess::inputFinger(*s.ui), -1);
  const size_t n = s.flow->calls.size();
  s.frame([&] { s.touch(1, TouchPhase::Ended, kCentre); });  // paused: nothing is read
  EXPECT_EQ(s.flow->calls.size(), n);
}

TEST(PlayUiMouse, HeldSendsThePointEveryFrameAndTheReleaseKicks) {
  PlayScreen s(false);
  s.ui->DoReady(s.flow);
  s.frame([&] {
    s.world.input().mouseMove(kCentre);
    s.world.input().mouseButton(true);
  });
  EXPECT_EQ(s.ui->currentState(), PlayingState::InputStarted);
  EXPECT_TRUE(s.flow->calls.empty());
  const Vec2 moved(1000.0f, 500.0f);
  s.frame([&] { s.world.input().mouseMove(moved); });
  ASSERT_EQ(s.flow->calls.size(), 1u);
  EXPECT_TRUE(s.flow->calls[0].valid);
  EXPECT_FALSE(s.flow->calls[0].isKick);
  const Vec3 movedHit = s.ui->GetScreenRayHitPos(Vec3(moved.x, kH - moved.y, 0.0f));
  EXPECT_NEAR(s.flow->calls[0].dest.x, movedHit.x, 1e-4f);

  s.frame([&] { s.world.input().mouseButton(false); });
  ASSERT_EQ(s.flow->calls.size(), 2u);
  EXPECT_TRUE(s.flow->calls[1].isKick);
  EXPECT_TRUE(s.flow->calls[1].valid);
  EXPECT_NEAR(s.flow->calls[1].dest.x, movedHit.x, 1e-4f);

  s.frame();
  ASSERT_EQ(s.flow->calls.size(), 3u);
  EXPECT_FALSE(s.flow->calls[2].valid);
  expectMiss(s.flow->calls[2].dest);
}

TEST(PlayUiMouse, APressInThePauseAreaPausesButADragIntoItDoesNot) {
  const Vec2 inPause(100.0f, 100.0f);
  {
    PlayScreen s(false);
    s.ui->DoReady(s.flow);
    s.frame([&] { s.world.input().mouseButton(true); });
    s.frame([&] { s.world.input().mouseButton(false); });
    s.frame([&] {
      s.world.input().mouseMove(inPause);
      s.world.input().mouseButton(true);
    });
    EXPECT_EQ(s.ui->currentState(), PlayingState::Paused);
    EXPECT_FALSE(s.flow->calls.back().valid);
  }
  {
    PlayScreen s(false);
    s.ui->DoReady(s.flow);
    s.frame([&] {
      s.world.input().mouseMove(kCentre);
      s.world.input().mouseButton(true);
    });
    s.frame([&] { s.world.input().mouseMove(inPause); });
    s.frame();
    EXPECT_EQ(s.ui->currentState(), PlayingState::InputStarted);
    EXPECT_TRUE(s.flow->calls.back().valid);
    EXPECT_EQ(s.flow->calls.size(), 2u);
  }
}

TEST(PlayUiResume, SkipsExactlyOneFrameOfInputAndDoesNothingUnlessPaused) {
  PlayScreen s(true);
  s.startWithTouch(kCentre);
  s.ui->DoResumeLv();  // not paused
  EXPECT_EQ(s.ui->currentState(), PlayingState::InputStarted);
  EXPECT_FALSE(s.sawEvent("resumed"));

  s.frame([&] { s.touch(2, TouchPhase::Began, Vec2(100.0f, 100.0f)); });
  ASSERT_EQ(s.ui->currentState(), PlayingState::Paused);
  const size_t n = s.flow->calls.size();

  s.ui->DoResumeLv();
  EXPECT_EQ(s.ui->currentState(), PlayingState::None);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(s.pausePanel->activeSelf());
  EXPECT_TRUE(s.sawEvent("resumed"));
  s.frame([&] { s.touch(2, TouchPhase::Ended, Vec2(100.0f, 100.0f)); });  // the resume press
  EXPECT_EQ(s.flow->calls.size(), n);
  EXPECT_EQ(s.ui->currentState(), PlayingState::InputStarted);
  EXPECT_TRUE(s.pauseBtn->activeSelf());
  s.frame();
  EXPECT_EQ(s.flow->calls.size(), n + 1);
}

TEST(PlayUiHelpHand, BlinksPlusHundredThenHiddenThenMinusHundred) {
  PlayScreen s(true);
  s.ui->DoReady(s.flow);
  EXPECT_FLOAT_EQ(PlayUiCsTestAccess::handPosX(*s.ui), 0.0f);
  const float dt = 0.01f;
  // Runs of (visible, x) frames.
  struct Run {
    bool visible;
    float x;
    int frames;
  };
  std::vector<Run> runs;
  for (int i = 0; i < 200; ++i) {
    s.frame({}, dt);
    const bool visible = s.hand->transform().localScale().x > 0.5f;
    const float x = s.hand->anchoredPosition.x;
    EXPECT_FLOAT_EQ(s.hand->anchoredPosition.y, 50.0f);
    if (runs.empty() || runs.back().visible != visible || runs.back().x != x)
      runs.push_back({visible, x, 1});
    else
      ++runs.back().frames;
  }
  ASSERT_GE(runs.size(), 4u);
  EXPECT_TRUE(runs[0].visible);
  EXPECT_FLOAT_EQ(runs[0].x, 100.0f);
  EXPECT_NEAR(runs[0].frames * dt, 0.4f, 0.021f);
  EXPECT_FALSE(runs[1].visible);
  EXPECT_NEAR(runs[1].frames * dt, 0.2f, 0.031f);
  EXPECT_TRUE(runs[2].visible);
  EXPECT_FLOAT_EQ(runs[2].x, -100.0f);
  EXPECT_NEAR(runs[2].frames * dt, 0.4f, 0.021f);
  EXPECT_FALSE(runs[3].visible);
  EXPECT_FLOAT_EQ(runs[4].x, 100.0f);
}

TEST(PlayUiGoldLabel, IsRewrittenEverySecondFrameInEveryState) {
  PlayScreen s(true);
  s.ui->UptodateGold(5, 5);
  s.frame();
  EXPECT_EQ(s.goldText->text, "");
  s.frame();
  EXPECT_EQ(s.goldText->text, "5");
  s.ui->UptodateGold(12, 7);
  s.frame();
  EXPECT_EQ(s.goldText->text, "5");
  s.frame();
  EXPECT_EQ(s.goldText->text, "12");

  s.ui->DoEndPlayUi();
  s.ui->UptodateGold(1234567, 1);
  s.frame();
  s.frame();
  EXPECT_EQ(s.goldText->text, "1234567");
}

TEST(PlayUiEnd, StopsInputHidesThePauseButtonAndShowsTheResultGroup) {
  PlayScreen s(true);
  s.startWithTouch(kCentre);
  s.ui->DoEndPlayUi();
  EXPECT_EQ(s.ui->currentState(), PlayingState::End);
  EXPECT_FALSE(s.pauseBtn->activeSelf());
  EXPECT_TRUE(s.goldLbl->activeSelf());
  EXPECT_EQ(s.goldText->fontSize, 42);
  const size_t n = s.flow->calls.size();
  s.frame([&] { s.touch(1, TouchPhase::Ended, kCentre); });
  EXPECT_EQ(s.flow->calls.size(), n);
  s.ui->ShowPlayResult(3, ResultDialogCS::PlayEndType::Goalin, 4, 100);
  EXPECT_TRUE(s.resultGroup->activeSelf());
}

TEST(PlayUiHome, TheHomeButtonRestoresTimeAndLoadsTheHomeScene) {
  PlayScreen s(true);
  s.world.setBuildList({[](engine::World& w) { w.createObject("HomeMarker"); },
                        [](engine::World& w) { w.createObject("Loading").addComponent<LoadingCS>(); }});
  s.startWithTouch(kCentre);
  s.frame([&] { s.touch(2, TouchPhase::Began, Vec2(100.0f, 100.0f)); });
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  s.ui->DoBtnToHome();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  s.frame();
  EXPECT_EQ(s.world.currentScene(), LoadingCS::LOADING_SCENE_NUM) << "home goes through the loading scene";
  for (int i = 0; i < 60 && !s.world.findByName("HomeMarker"); ++i) s.frame();
  EXPECT_NE(s.world.findByName("HomeMarker"), nullptr);
  EXPECT_EQ(s.world.findObjectOfType<PlayUiCs>(true), nullptr);
}

}  // namespace
