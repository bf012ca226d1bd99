#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// "Began@1,2" per listed pointer, in order: what a reader of the frame sees.
std::string frameOf(const Input& in) {
  std::string out;
  for (int i = 0; i < in.pointerCount(); ++i) {
    const PointerEvent& p = in.pointer(i);
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    if (!out.empty()) out += " ";
    out += std::to_string(p.id) + ":" + names[static_cast<int>(p.phase)];
  }
  return out;
}

}  // namespace

// Positions arrive in window pixels (top-left origin) and are read from the bottom-left.
TEST(InputTest, PositionsFlipToBottomLeftAndHoldToTheScreenWhenAsked) {
  struct Case {
    bool hold;
    Vec2 window;
    Vec2 expected;  // bottom-left origin
  };
  const Case cases[] = {
      {false, {100, 200}, {100, 520}},     {true, {100, 200}, {100, 520}},
      {false, {1500, -300}, {1500, 1020}},  // a scripted point beyond the view stays where it is
      {true, {1500, -300}, {1279, 720}},    // a screen cannot be touched beyond its edges
      {true, {-5, 900}, {0, 1}},
  };
  for (const Case& c : cases) {
    for (bool touch : {false, true}) {
      SCOPED_TRACE(testing::Message() << (touch ? "finger " : "mouse ") << c.window.x << "," << c.window.y);
      Input in;
      in.setScreenSize(1280, 720);
      in.setHoldOnScreen(c.hold);
      in.setTouchPlatform(touch);
      if (touch) {
        in.touchEvent(3, PointerPhase::Began, c.window);
      } else {
        in.mouseMove(c.window);
        in.mouseButton(true);
      }
      ASSERT_EQ(in.pointerCount(), 1);
      EXPECT_EQ(in.pointer(0).position, c.expected);
    }
  }
}

TEST(InputTest, FingerPhasesAcrossFrames) {
  Input in;
  in.setScreenSize(800, 600);
  in.setTouchPlatform(true);
  in.touchEvent(7, PointerPhase::Began, {10, 10});
  in.touchEvent(7, PointerPhase::Moved, {20, 10});  // moving in its first frame keeps Began
  ASSERT_EQ(in.pointerCount(), 1);
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Began);
  EXPECT_EQ(in.pointer(0).position, Vec2(20, 590));
  in.beginFrame();
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Stationary);
  in.touchEvent(7, PointerPhase::Moved, {25, 10});
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Moved);
  in.touchEvent(7, PointerPhase::Ended, {30, 10});
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Ended);
  EXPECT_EQ(in.pointer(0).position, Vec2(30, 590));
  in.touchEvent(7, PointerPhase::Moved, {90, 90});  // an ended finger does not move again
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Ended);
  EXPECT_EQ(in.pointer(0).position, Vec2(30, 590));
  in.touchEvent(9, PointerPhase::Moved, {1, 1});  // a finger never seen to begin means nothing
  EXPECT_EQ(in.pointerCount(), 1);
  in.beginFrame();
  EXPECT_EQ(in.pointerCount(), 0);
}

// The mouse is one pointer: listed from the frame the left button goes down to the frame it
// goes up, moving with the mouse while it is held.
TEST(InputTest, TheLeftButtonIsOnePointerWhileHeld) {
  Input in;
  in.setScreenSize(800, 600);
  in.mouseMove({50, 50});
  EXPECT_EQ(in.pointerCount(), 0) << "hovering is no pointer";
  in.mouseButton(true);
  ASSERT_EQ(in.pointerCount(), 1);
  EXPECT_EQ(in.pointer(0).id, Input::kMousePointerId);
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Began);
  EXPECT_EQ(in.pointer(0).position, Vec2(50, 550));
  in.mouseButton(true);  // a repeated down is no new press
  in.beginFrame();
  EXPECT_EQ(frameOf(in), "0:Stationary");
  in.mouseMove({60, 70});
  EXPECT_EQ(frameOf(in), "0:Moved");
  EXPECT_EQ(in.pointer(0).position, Vec2(60, 530));
  in.beginFrame();
  in.mouseButton(false);
  EXPECT_EQ(frameOf(in), "0:Ended");
  in.mouseMove({200, 200});  // moving after the release does not move the release
  EXPECT_EQ(in.pointer(0).position, Vec2(60, 530));
  in.beginFrame();
  EXPECT_EQ(in.pointerCount(), 0);
}

// Within one frame a pointer shows one phase. Two edges in one frame are both kept, the second
// shown in the next frame, so that neither a quick click nor a release is lost; a cancel is
// never delayed, as a cancelled press must not be read as a press.
TEST(InputTest, TwoEdgesInOneFrameAreShownOneFrameApart) {
  struct Case {
    const char* name;
    bool touch;
    std::vector<std::pair<PointerPhase, Vec2>> events;  // fed in the second frame
    std::vector<std::string> frames;                    // from the second frame on
  } cases[] = {
      {"click",
       false,
       {{PointerPhase::Began, {1, 1}}, {PointerPhase::Ended, {2, 2}}},
       {"0:Began", "0:Ended", ""}},
      {"tap",
       true,
       {{PointerPhase::Began, {1, 1}}, {PointerPhase::Ended, {2, 2}}},
       {"4:Began", "4:Ended", ""}},
      {"tap cancelled",
       true,
       {{PointerPhase::Began, {1, 1}}, {PointerPhase::Canceled, {2, 2}}},
       {"4:Canceled", ""}},
      {"lift and press again (held before)",
       true,
       {{PointerPhase::Ended, {1, 1}}, {PointerPhase::Began, {2, 2}}},
       {"4:Ended", "4:Began", "4:Stationary"}},
      {"release and press again (held before)",
       false,
       {{PointerPhase::Ended, {1, 1}}, {PointerPhase::Began, {2, 2}}},
       {"0:Ended", "0:Began", "0:Stationary"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    in.setScreenSize(100, 100);
    in.setTouchPlatform(c.touch);
    auto feed = [&](PointerPhase phase, Vec2 p) {
      if (c.touch) {
        in.touchEvent(4, phase, p);
      } else {
        in.mouseMove(p);
        in.mouseButton(phase == PointerPhase::Began);
      }
    };
    // Held before the frame when the case starts with a release.
    if (c.events.front().first != PointerPhase::Began) feed(PointerPhase::Began, {0, 0});
    in.beginFrame();
    for (auto& [phase, p] : c.events) feed(phase, p);
    for (const std::string& expected : c.frames) {
      EXPECT_EQ(frameOf(in), expected);
      in.beginFrame();
    }
  }
  // The delayed edge keeps its own position.
  Input in;
  in.setScreenSize(100, 100);
  in.mouseMove({10, 10});
  in.mouseButton(true);
  in.mouseMove({30, 30});
  in.mouseButton(false);
  EXPECT_EQ(in.pointer(0).position, Vec2(30, 70));
  in.mouseMove({80, 80});
  in.beginFrame();
  EXPECT_EQ(frameOf(in), "0:Ended");
  EXPECT_EQ(in.pointer(0).position, Vec2(30, 70));
}

// The game reads the fingers on a touch platform and the mouse elsewhere, never both.
TEST(InputTest, ThePlatformDecidesWhichPointersAreRead) {
  for (bool touch : {false, true}) {
    Input in;
    in.setTouchPlatform(touch);
    in.touchEvent(5, PointerPhase::Began, {1, 1});
    in.mouseButton(true);
    EXPECT_EQ(frameOf(in), touch ? "5:Began" : "0:Began");
  }
}

// A screen follows at most kMaxTouches fingers: extras are not followed, and the list stays
// small however many fingers come and go in one frame.
TEST(InputTest, FingersBeyondTheCapAreNotFollowedAndTheListStaysSmall) {
  Input in;
  in.setTouchPlatform(true);
  for (int i = 0; i < Input::kMaxTouches + 3; ++i) in.touchEvent(i, PointerPhase::Began, {1, 1});
  EXPECT_EQ(in.pointerCount(), Input::kMaxTouches);
  in.touchEvent(Input::kMaxTouches, PointerPhase::Ended, {1, 1});  // never followed: means nothing
  EXPECT_EQ(in.pointerCount(), Input::kMaxTouches);
  in.beginFrame();
  in.touchEvent(0, PointerPhase::Ended, {1, 1});
  in.touchEvent(100, PointerPhase::Began, {1, 1});  // one lifted: room for one more
  in.touchEvent(101, PointerPhase::Began, {1, 1});
  ASSERT_EQ(in.pointerCount(), Input::kMaxTouches + 1);
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Ended) << "the lifted finger is read in its last frame";
  EXPECT_EQ(in.pointer(Input::kMaxTouches).id, 100);
  in.beginFrame();
  EXPECT_EQ(in.pointerCount(), Input::kMaxTouches);

  // Thousands of taps within one frame: the list never grows past twice the cap.
  Input busy;
  busy.setTouchPlatform(true);
  for (int i = 0; i < 5000; ++i) {
    busy.touchEvent(i, PointerPhase::Began, {1, 1});
    busy.touchEvent(i, PointerPhase::Ended, {1, 1});
    ASSERT_LE(busy.pointerCount(), 2 * Input::kMaxTouches);
  }
  busy.beginFrame();
  busy.beginFrame();
  EXPECT_EQ(busy.pointerCount(), 0) << "every tap that was followed also ended";
}

TEST(InputTest, TheControlThatTookAPressLastsUntilTheNextPress) {
  Input in;
  in.setTouchPlatform(true);
  in.touchEvent(1, PointerPhase::Began, {1, 1});
  in.setPointerControl(0, ObjectId{3, 1});
  in.beginFrame();
  in.touchEvent(1, PointerPhase::Moved, {2, 2});
  EXPECT_EQ(in.pointer(0).control, (ObjectId{3, 1})) << "a drag stays the control's";
  in.touchEvent(1, PointerPhase::Began, {2, 2});  // begins again without ending: a new press
  EXPECT_FALSE(in.pointer(0).control.valid());
}

TEST(InputTest, LosingFocusCancelsEveryFingerThatIsDown) {
  Input in;
  in.setScreenSize(100, 100);
  in.setTouchPlatform(true);
  in.touchEvent(5, PointerPhase::Began, {50, 50});
  in.touchEvent(6, PointerPhase::Began, {10, 10});
  in.beginFrame();
  in.touchEvent(6, PointerPhase::Ended, {10, 10});
  in.touchEvent(7, PointerPhase::Began, {20, 20});
  in.cancelTouches();
  EXPECT_EQ(frameOf(in), "5:Canceled 6:Ended 7:Canceled") << "an ended finger stays ended";
  EXPECT_EQ(in.pointer(0).position, Vec2(50, 50)) << "cancelled where it was";
  in.beginFrame();
  EXPECT_EQ(in.pointerCount(), 0);
}
