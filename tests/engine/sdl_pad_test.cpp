// Game controllers through SDL's game controller API, with SDL's own virtual joystick standing
// in for a pad: plugged in while the game runs, its A button and left stick reach the input
// layer, and pulling it out lets go of what it held. Keys arrive as SDL key events.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl_input.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

using namespace engine;

namespace {
// SDL's joystick and controller subsystems on the dummy video driver: no window, no device.
struct PadSdl : testing::Test {
  World world;
  bool up = false;
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    up = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    if (!up) GTEST_SKIP() << "no SDL game controller subsystem here: " << SDL_GetError();
  }
  void TearDown() override {
    SdlInput::closeControllers();
    if (up) SDL_Quit();
  }
  // One frame: SDL's queued events into the input layer.
  void pump() {
    world.frame(1.0f / 60.0f, [&] {
      SDL_JoystickUpdate();
      SDL_Event e;
      while (SDL_PollEvent(&e)) SdlInput::translate(e, world.input(), 1280, 720, 1280, 720);
    });
  }
};
}  // namespace

TEST_F(PadSdl, AVirtualPadPluggedInPressesAndTiltsThenLetsGoWhenPulledOut) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump();
  ASSERT_EQ(world.input().padCount(), 1) << "plugged in while running: opened at once";
  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(js, nullptr);

  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // SDL's up is negative
  pump();
  EXPECT_TRUE(world.input().padPressed(PadButton::A));
  EXPECT_GT(world.input().padStick().y, 0.9f) << "the stick's up reads as +y";

  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(world.input().padCount(), 0);
  EXPECT_FALSE(world.input().padHeld(PadButton::A)) << "a pulled pad holds nothing";
  EXPECT_EQ(world.input().padStick().y, 0.0f);
}

TEST(SdlKeys, KeyEventsReachTheKeysAndOthersAreLeftAlone) {
  World world;
  auto key = [](Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
  };
  struct Case {
    SDL_Keycode sym;
    Key key;
  } cases[] = {{SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
               {SDLK_DOWN, Key::Down},     {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
               {SDLK_ESCAPE, Key::Escape}, {SDLK_SPACE, Key::Space},  {SDLK_TAB, Key::Tab}};
  for (const Case& c : cases) {
    world.frame(1.0f / 60.0f, [&] {
      EXPECT_TRUE(SdlInput::translate(key(SDL_KEYDOWN, c.sym), world.input(), 1280, 720, 1280, 720));
    });
    EXPECT_TRUE(world.input().keyPressed(c.key)) << SDL_GetKeyName(c.sym);
    world.frame(1.0f / 60.0f,
                [&] { SdlInput::translate(key(SDL_KEYUP, c.sym), world.input(), 1280, 720, 1280, 720); });
    EXPECT_FALSE(world.input().keyHeld(c.key));
  }
  world.frame(1.0f / 60.0f, [&] {
    EXPECT_FALSE(SdlInput::translate(key(SDL_KEYDOWN, SDLK_a), world.input(), 1280, 720, 1280, 720));
  });
  EXPECT_FALSE(world.input().anyKeyOrPad());
}
