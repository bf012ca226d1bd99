// A window destroyed by another X client: the size query the GL driver makes on it must still
// give a size (the window's last), and the loss must be seen. Needs an X display; ctest runs
// these under Xvfb (engine_lost_window_x11), and they skip where there is none.
#include "engine/backend/lost_window.h"

// gtest before SDL_syswm.h, which brings Xlib and its macros.
#include <gtest/gtest.h>
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
// clang-format on

#include <cstdlib>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
// Xlib's macros collide with names inside gtest.
#undef None
#undef Bool
#undef Status
using XStatus = int;

using namespace engine;

namespace {

struct X11Window : ::testing::Test {
  SDL_Window* window = nullptr;
  Display* display = nullptr;
  Window xid = 0;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("lost window test", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    display = info.info.x11.display;
    xid = info.info.x11.window;
    watchForLostWindow(window);
  }
  void TearDown() override {
    // As in the game: after a destroy from outside SDL's clean-up would only meet BadWindow
    // (and SDL's own error handler ends the process), so the window is left to the exit.
    if (windowLost()) return;
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // What another client (xdotool windowclose, a window manager) does.
  void destroyFromOutside() {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, xid);
    XSync(other, 0);
    XCloseDisplay(other);
  }

  struct Geometry {
    XStatus ok;
    unsigned width, height;
  };
  // Outputs filled with junk first, as a caller's uninitialised stack would be.
  Geometry query(Drawable d) {
    Window root;
    int x, y;
    unsigned w = 0xdeadbeef, h = 0xdeadbeef, border, depth;
    XStatus ok = XGetGeometry(display, d, &root, &x, &y, &w, &h, &border, &depth);
    return {ok, w, h};
  }
};

TEST_F(X11Window, SizeQueryOnADestroyedWindowAnswersItsLastSize) {
  Geometry live = query(xid);
  ASSERT_NE(live.ok, 0);
  EXPECT_EQ(live.width, 320u);
  EXPECT_EQ(live.height, 200u);
  EXPECT_FALSE(windowLost());

  destroyFromOutside();
  Geometry gone = query(xid);
  EXPECT_EQ(gone.ok, 0);
  EXPECT_EQ(gone.width, 320u);
  EXPECT_EQ(gone.height, 200u);
  EXPECT_TRUE(windowLost());
}

TEST_F(X11Window, SizeQueryOnSomeOtherBadDrawableAnswersZeroAndIsNotOurLoss) {
  ASSERT_NE(query(xid).ok, 0);
  Geometry other = query(xid + 0x1234567);  // no such window
  EXPECT_EQ(other.ok, 0);
  EXPECT_EQ(other.width, 0u);
  EXPECT_EQ(other.height, 0u);
  EXPECT_FALSE(windowLost());
}

}  // namespace

#endif
