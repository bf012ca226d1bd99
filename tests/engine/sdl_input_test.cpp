// SDL events into the input layer, fed as synthetic SDL_Event structs (no window needed).
#include "engine/backend/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

using namespace engine;

namespace {

// Builds SDL events by hand, passes them through SdlInput::translate and checks the pointers that
// the Input object then reports. SDL counts y from the top and Input from the bottom, so expected
// positions are flipped. beginFrame() marks the frame boundary: it turns a fresh press into a
// stationary pointer, removes ended ones and clears the note of a held press. It must therefore be
// called between steps that belong to different frames. The result of translate tells whether the
// event was taken as input.
SDL_Event motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Here which is the mouse button, while device is the mouse that sent it. SDL's own field called
// which holds the device, so the two are easy to swap.
SDL_Event button(bool down, int x, int y, Uint8 which = SDL_BUTTON_LEFT, Uint32 device = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = device;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A 1280 x 720 window whose drawable has the same size, unless a test says otherwise.
struct InputFixture : ::testing::Test {
  Input in;
  int w = 1280, h = 720;
  InputFixture() { in.setScreenSize(w, h); }
  // Window and drawable sizes are the same here, so mouse coordinates pass through unscaled.
  bool feed(const SDL_Event& e) { return SdlInput::translate(e, in, w, h, w, h); }
};

}  // namespace

TEST_F(InputFixture, MouseMovesAndLeftButtonEdges) {
  in.beginFrame();
  EXPECT_TRUE(feed(motion(100, 20)));
  // A mouse that only moves is no pointer; one appears when the left button goes down.
  EXPECT_EQ(in.pointerCount(), 0);
  EXPECT_TRUE(feed(button(true, 110, 30)));
  ASSERT_EQ(in.pointerCount(), 1);
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Began);
  // The input layer counts from the bottom; a press lands where it happened.
  EXPECT_EQ(in.pointer(0).position, Vec2(110, 690));
  in.beginFrame();
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Stationary);
  EXPECT_TRUE(feed(motion(300, 200)));
  // 720 - 200 = 520. The move shows at once, without waiting for the next frame.
  EXPECT_EQ(in.pointer(0).position, Vec2(300, 520));
  EXPECT_TRUE(feed(button(false, 400, 300)));
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Ended);
  // The release carries its own position, 720 - 300 = 420 from the bottom, and that replaces the
  // one from the last move.
  EXPECT_EQ(in.pointer(0).position, Vec2(400, 420));
  // Other buttons are not the game's.
  in.beginFrame();
  EXPECT_FALSE(feed(button(true, 5, 5, SDL_BUTTON_RIGHT)));
  EXPECT_EQ(in.pointerCount(), 0);
}

// While a recorded play is shown, the devices change nothing; a press is only noted.
TEST_F(InputFixture, HeldDevicesOnlyNoteAPress) {
  in.beginFrame();
  feed(motion(100, 20));
  in.setDevicesHeld(true);
  in.beginFrame();
  // Still reported as taken, although the hold keeps it from changing anything.
  EXPECT_TRUE(feed(motion(500, 500)));
  EXPECT_FALSE(in.heldPressThisFrame()) << "a move is no press";
  EXPECT_TRUE(feed(button(true, 600, 600)));
  EXPECT_EQ(in.pointerCount(), 0);
  EXPECT_TRUE(in.heldPressThisFrame());
  in.beginFrame();
  // The note of a press lasts for one frame only.
  EXPECT_FALSE(in.heldPressThisFrame());
  EXPECT_TRUE(feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)));
  EXPECT_TRUE(in.heldPressThisFrame());
  in.beginFrame();
  EXPECT_FALSE(feed(button(true, 5, 5, SDL_BUTTON_RIGHT))) << "not the game's button, held or not";
  EXPECT_FALSE(in.heldPressThisFrame());
  in.setDevicesHeld(false);
  in.beginFrame();
  // The mouse is where it was before the hold: the held moves never reached it.
  EXPECT_TRUE(feed(button(true, 100, 20)));
  ASSERT_EQ(in.pointerCount(), 1);
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Began);
  EXPECT_FALSE(in.heldPressThisFrame());
}

TEST_F(InputFixture, MirroredTouchMouseEventsAreDropped) {
  // One real touch: SDL may also send mouse events made from it; they must not count.
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch platform" : "mouse platform");
    // A new Input for each pass, so no pointer from the mouse pass is left over in the touch pass.
    Input fresh;
    fresh.setScreenSize(w, h);
    fresh.setTouchPlatform(touch);
    auto send = [&](const SDL_Event& e) { return SdlInput::translate(e, fresh, w, h, w, h); };
    fresh.beginFrame();
    EXPECT_TRUE(send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)));
    EXPECT_FALSE(send(motion(640, 360, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(send(button(true, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    // The finger event is taken on both platforms but makes a pointer only on a touch platform.
    // There the count must be 1, not 2, since the mirrored mouse press is dropped.
    ASSERT_EQ(fresh.pointerCount(), touch ? 1 : 0);
    if (touch) {
      EXPECT_EQ(fresh.pointer(0).id, 7);
    }
    fresh.beginFrame();
    // The mirrored release is dropped like the press.
    EXPECT_FALSE(send(button(false, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  }
}

TEST_F(InputFixture, FingersBecomePointersWithPhases) {
  in.setTouchPlatform(true);
  in.beginFrame();
  feed(finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f));
  ASSERT_EQ(in.pointerCount(), 1);
  EXPECT_EQ(in.pointer(0).id, 42);
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Began);
  // 0.25 x 1280 = 320 across; 0.5 x 720 = 360 from the top, which is also 360 from the bottom.
  EXPECT_EQ(in.pointer(0).position, Vec2(320, 360));
  in.beginFrame();
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Stationary);
  feed(finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f));
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Moved);
  // 0.25 x 720 = 180 from the top, so 720 - 180 = 540 from the bottom.
  EXPECT_EQ(in.pointer(0).position, Vec2(640, 540));
  // A second finger is its own pointer; ids are keys, not indices.
  feed(finger(SDL_FINGERDOWN, -9000000000LL, 0.9f, 0.9f));
  ASSERT_EQ(in.pointerCount(), 2);
  // This id does not fit in 32 bits, so it also shows that ids are kept at full width.
  EXPECT_EQ(in.pointer(1).id, -9000000000LL);
  in.beginFrame();
  feed(finger(SDL_FINGERUP, 42, 0.5f, 0.25f));
  // A lifted finger stays listed as ended for the rest of its frame, so the game can see the
  // release.
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Ended);
  in.beginFrame();
  ASSERT_EQ(in.pointerCount(), 1);
  // With the first finger gone, the second moves from index 1 to 0. Code that follows a finger
  // across frames has to go by id.
  EXPECT_EQ(in.pointer(0).id, -9000000000LL);
}

TEST(SdlInputMapping, FingerPositionsAreScaledAndKeptInTheWindow) {
  struct Case {
    float nx, ny;
    Vec2 px;
  };
  // These pixels still count from the top, before the flip. 1.0 x 1280 would be 1280, one past the
  // last column, so it is held at 1279. Values outside 0 to 1 stop at the nearer edge, and NaN
  // becomes 0.
  const Case cases[] = {
      {0.0f, 0.0f, {0, 0}},    {0.5f, 0.5f, {640, 360}}, {1.0f, 1.0f, {1279, 719}},
      {-0.3f, 0.5f, {0, 360}}, {1.7f, -2.0f, {1279, 0}}, {0.25f, 0.75f, {320, 540}},
      {NAN, 0.5f, {0, 360}},
  };
  for (const Case& c : cases) {
    Vec2 p = SdlInput::fingerToPixels(c.nx, c.ny, 1280, 720);
    EXPECT_EQ(p, c.px) << c.nx << ", " << c.ny;
  }
}

TEST_F(InputFixture, DraggingOffTheWindowStaysOnItsEdge) {
  in.setTouchPlatform(true);
  in.beginFrame();
  feed(finger(SDL_FINGERDOWN, 1, 0.9f, 0.1f));
  feed(finger(SDL_FINGERMOTION, 1, 1.4f, -0.2f));
  // 1.4 is held at column 1279 and -0.2 at row 0. The flip then gives 720 - 0 = 720, so y can
  // equal the full height while x stops one short of the width.
  EXPECT_EQ(in.pointer(0).position, Vec2(1279, 720));  // top-right corner, y from the bottom
}

TEST(SdlInputMapping, HighDpiWindowsScaleMouseToDrawablePixels) {
  Input in;
  in.setScreenSize(2560, 1440);
  in.beginFrame();
  SDL_Event e = button(true, 100, 100);
  SdlInput::translate(e, in, 1280, 720, 2560, 1440);
  // The drawable is twice the window, so (100, 100) becomes (200, 200), and the flip uses the
  // drawable height: 1440 - 200 = 1240.
  EXPECT_EQ(in.pointer(0).position, Vec2(200, 1240));
  // From here pointer(0) is the finger, not the mouse button that is still down.
  in.setTouchPlatform(true);
  SDL_Event f = finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  SdlInput::translate(f, in, 1280, 720, 2560, 1440);
  // Fingers scale straight to the drawable: 0.5 x 2560 = 1280 and 1440 - 720 = 720.
  EXPECT_EQ(in.pointer(0).position, Vec2(1280, 720));
}

TEST_F(InputFixture, OtherEventsAreNotInput) {
  // Everything but the type stays zero, so the type alone has to decide.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  EXPECT_FALSE(feed(e));
  e.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(feed(e));
}
