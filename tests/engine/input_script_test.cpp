/*
 * Checks the text scripts that play input into a world, from parsing through loading to playback.
 * Parse and load give a Result holding either the script or an Error with file, place and reason,
 * so most cases are tables of text and the expected outcome. The feed tests go on to run a World
 * frame by frame, calling feed inside the frame callback with the current time, and then read the
 * resulting pointers, keys, pad and wheel from the world's Input.
 */
#include "engine/app/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Binary mode keeps each byte as given, so a file's size equals the length of its text, which the
// size limit cases depend on.
void write(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// `n` fingers going down at time 1, one a line, ids 0 .. n-1.
std::string fingersDown(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "1.0 touch " + std::to_string(i) + " began px 10 10\n";
  return s;
}

}  // namespace

TEST(InputScriptParse, ABadLineNamesTheSourceItsLineAndTheFault) {
  struct Case {
    const char* text;
    // Counted from 1 over the whole text, comments and blank lines included: "# comment", an empty
    // line, then "0.5" gives 3.
    int line;
    const char* what;  // part of the message
  } cases[] = {
      {"0.5 mouse down px 1 2\nbogus mouse down px 1 2\n", 2, "bad time 'bogus'"},
      {"-1 mouse down px 1 2\n", 1, "bad time '-1'"},
      {"nan mouse down px 1 2\n", 1, "bad time 'nan'"},
      {"# comment\n\n0.5\n", 3, "missing device"},
      {"0.5 pen down px 1 2\n", 1, "unknown device 'pen'"},
      {"0.5 mouse wiggle px 1 2\n", 1, "unknown mouse action 'wiggle'"},
      {"0.5 touch x1 began px 1 2\n", 1, "bad finger id 'x1'"},
      {"0.5 touch 1 lifted px 1 2\n", 1, "unknown touch phase 'lifted'"},
      {"0.5 touch 1\n", 1, "expected 'touch ID PHASE ...'"},
      {"0.5 mouse down screen 1 2\n", 1, "unknown point kind 'screen'"},
      {"0.5 mouse down px 1 two\n", 1, "bad number in point"},
      {"0.5 mouse down px 1 2 3\n", 1, "unexpected '3'"},
      {"0.5 key down shift\n", 1, "unknown key 'shift'"},
      {"0.5 key press space\n", 1, "unknown key action 'press'"},
      {"0.5 key down space now\n", 1, "unexpected 'now'"},
      {"0.5 pad down x\n", 1, "unknown pad 'x'"},
      {"0.5 pad stick 0.5\n", 1, "expected 'pad stick X Y'"},
      {"0.5 pad stick 1.5 0\n", 1, "in -1..1"},
      {"0.5 pad added 2\n", 1, "unexpected '2'"},
      {"0.5 mouse wheel -3\n", 1, "expected 'mouse wheel X Y'"},
      {"0.5 mouse wheel 0 inf\n", 1, "expected 'mouse wheel X Y'"},
      {"0.5 mouse wheel 0 500\n", 1, "-100..100"},
      {"0.5 mouse wheel 0 1 px\n", 1, "unexpected 'px'"},
      // A byte order mark is taken only at the very start.
      {"0.5 mouse down px 1 2\n\xEF\xBB\xBF"
       "0.6 mouse up px 1 2\n",
       2, "bad time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<InputScript> r = InputScript::parse(c.text, "s.txt");
    // Has to stop the test here, since error() is read only from a result that failed.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().file, "s.txt");
    EXPECT_EQ(r.error().place, "line " + std::to_string(c.line));
    EXPECT_NE(r.error().what.find(c.what), std::string::npos) << r.error().what;
    // The message stays on one line even when the script text has several.
    EXPECT_EQ(r.error().message().find('\n'), std::string::npos);
  }
}

TEST(InputScriptParse, AByteOrderMarkAtTheStartIsSkipped) {
  // The mark is a literal of its own because a hex escape takes in every hex digit after it:
  // "\xBF0" would be read as one escape.
  Result<InputScript> r = InputScript::parse(
      "\xEF\xBB\xBF"
      "0.5 mouse down px 1 2\n0.6 mouse up px 1 2\n",
      "bom");
  ASSERT_TRUE(r.ok()) << r.error().message();
  ASSERT_EQ(r->events().size(), 2u);
  EXPECT_FLOAT_EQ(r->events()[0].time, 0.5f);
}

// No more fingers may be down at once than the input layer follows, counted in the order the
// events are played (by time, file order within a time).
TEST(InputScriptParse, AtMostTenFingersAreDownAtOnce) {
  struct Case {
    const char* name;
    std::string text;
    int badLine;  // 0: accepted
  } cases[] = {
      {"ten", fingersDown(10), 0},
      {"eleven", fingersDown(11), 11},
      {"one lifted first", fingersDown(10) + "1.0 touch 3 ended px 1 1\n1.0 touch 99 began px 1 1\n", 0},
      {"one cancelled first", fingersDown(10) + "1.0 touch 3 cancelled px 1 1\n1.0 touch 99 began px 1 1\n",
       0},
      {"a finger beginning again is still one", fingersDown(10) + "1.0 touch 4 began px 5 5\n", 0},
      // Down and up again before the others, though later in the file.
      {"by time", fingersDown(10) + "0.5 touch 99 began px 1 1\n0.9 touch 99 ended px 1 1\n", 0},
      {"lifted only after", fingersDown(10) + "2.0 touch 99 began px 1 1\n3.0 touch 3 ended px 1 1\n", 11},
      {"mouse lines do not count", fingersDown(10) + "1.0 mouse down px 1 1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<InputScript> r = InputScript::parse(c.text, "f.txt");
    if (c.badLine == 0) {
      EXPECT_TRUE(r.ok()) << r.error().message();
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().place, "line " + std::to_string(c.badLine));
      EXPECT_NE(r.error().what.find("at most 10 at once"), std::string::npos) << r.error().what;
    }
  }
}

TEST(InputScriptLoad, OnlyARegularFileWithinTheSizeLimitIsRead) {
  test_support::TempDir dir("script");
  write(dir.path() / "ok.txt", "0.5 mouse down px 1 2\n");
  // One byte over the limit, while limit.txt below is exactly at it and must load. Filled with
  // '#', that file is one long comment line, so only its size is tested.
  write(dir.path() / "huge.txt", std::string(InputScript::kMaxFileBytes + 1, '#'));
  write(dir.path() / "limit.txt", std::string(InputScript::kMaxFileBytes, '#'));
  std::filesystem::create_directory(dir.path() / "folder");
  struct Case {
    std::string path;
    const char* what;  // "" when it loads
  } cases[] = {
      {(dir.path() / "ok.txt").string(), ""},
      {(dir.path() / "limit.txt").string(), ""},
      {(dir.path() / "huge.txt").string(), "the script file is larger than 4 MiB"},
      {(dir.path() / "folder").string(), "is a directory, not a script file"},
      {"/dev/zero", "is not a regular file"},
      {(dir.path() / "missing.txt").string(), "cannot open the script file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Result<InputScript> r = InputScript::load(c.path);
    if (*c.what == '\0') {
      EXPECT_TRUE(r.ok()) << r.error().message();
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().file, c.path);
      EXPECT_NE(r.error().what.find(c.what), std::string::npos) << r.error().what;
    }
  }
}

// Scripted fingers reach the input layer at their times, and the list of pointers holds only the
// fingers of the frame: a long script of taps leaves nothing behind.
TEST(InputScriptFeed, TapsComeAndGoFrameByFrame) {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    // Tap i begins at 0.1 + 0.05 * i and ends 0.02 s later, leaving 0.03 s before the next. Both
    // gaps are longer than a frame of about 0.0167 s, so no two edges share a frame and at most
    // one finger is listed at a time.
    const float t = 0.1f + static_cast<float>(i) * 0.05f;
    text += std::to_string(t) + " touch " + std::to_string(i) + " began px 10 10\n";
    text += std::to_string(t + 0.02f) + " touch " + std::to_string(i) + " ended px 10 10\n";
  }
  Result<InputScript> r = InputScript::parse(text, "taps");
  ASSERT_TRUE(r.ok()) << r.error().message();
  World world;
  world.input().setTouchPlatform(true);
  int began = 0, ended = 0, most = 0;
  while (!r->finished()) {
    // The time this frame will reach, worked out before world.frame moves the clock on.
    const float now = world.time().unscaledTime + kDt;
    world.frame(kDt, [&] { r->feed(world, now); });
    const Input& in = world.input();
    most = std::max(most, in.pointerCount());
    for (int i = 0; i < in.pointerCount(); ++i) {
      // Each comparison adds 0 or 1. A phase repeated in a second frame would push the totals past
      // 300.
      began += in.pointer(i).phase == PointerPhase::Began;
      ended += in.pointer(i).phase == PointerPhase::Ended;
    }
  }
  // The last Ended is still listed in the frame that showed it, so one more frame is needed to
  // empty the list.
  world.frame(kDt);
  EXPECT_EQ(began, 300);
  EXPECT_EQ(ended, 300);
  EXPECT_LE(most, 1);
  EXPECT_EQ(world.input().pointerCount(), 0);
}

// Keys and pad events reach the input layer at their time.
TEST(InputScriptFeed, KeysAndPadEventsReachTheInputAtTheirTime) {
  Result<InputScript> r = InputScript::parse(
      "0.0 pad added\n"
      "0.0 key down left\n"
      "0.05 key up left\n"
      "0.05 pad down start\n"
      "0.05 pad stick -1 0.5\n"
      "0.05 mouse wheel 0.5 -2\n",
      "keys");
  ASSERT_TRUE(r.ok()) << r.error().message();
  World world;
  InputScript& script = *r;
  // Inside the callback the clock already shows the new frame's time, about 1/60 s here. That
  // plays the two lines at 0.0 but not those at 0.05.
  world.frame(kDt, [&] { script.feed(world, world.time().unscaledTime); });
  EXPECT_EQ(world.input().padCount(), 1);
  EXPECT_TRUE(world.input().keyPressed(Key::Left));
  EXPECT_FALSE(world.input().padHeld(PadButton::Start));
  EXPECT_EQ(world.input().wheel(), Vec2(0.0f));
  // These frames stand at about 2/60, 3/60 and 4/60 s, so the lines at 0.05 are played when i is
  // 1.
  for (int i = 0; i < 3; ++i) {
    world.frame(kDt, [&] { script.feed(world, world.time().unscaledTime); });
    // The wheel's turn belongs to the one frame it came in.
    EXPECT_EQ(world.input().wheel(), i == 1 ? Vec2(0.5f, -2.0f) : Vec2(0.0f)) << "frame " << i + 1;
  }
  EXPECT_FALSE(world.input().keyHeld(Key::Left));
  EXPECT_TRUE(world.input().padHeld(PadButton::Start));
  // Only a bound is checked, as the input layer reshapes the raw tilt: (-1, 0.5) is longer than 1
  // and is read back at full tilt.
  EXPECT_LT(world.input().padStick().x, -0.5f);
  EXPECT_TRUE(script.finished());
}
