#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/headless_app.h"
#include "engine/app/input_script.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Writes every lifecycle call into a shared journal as "<name>.<call>".
struct Recorder : Behaviour {
  std::vector<std::string>* journal = nullptr;
  std::string who;
  // Without a journal the call is dropped, so a Recorder may exist before its journal is set.
  void note(const char* what) {
    if (journal) journal->push_back(who + "." + what);
  }
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void lateUpdate() override { note("late"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onApplicationQuit() override { note("quit"); }
};

// Hides the object before the component is added, so a recorder made with shown = false gets no
// awake from the flush. For a shown one, awake and enable are already in the journal when this
// returns, which is why tests clear it before looking at a frame.
Recorder& addRecorder(World& w, const std::string& name, std::vector<std::string>& journal,
                      bool shown = true) {
  GameObject& g = w.createObject(name);
  g.setActive(shown);
  auto& r = g.addComponent<Recorder>();
  r.journal = &journal;
  r.who = name;
  w.flushAwake();
  return r;
}

int countOf(const std::vector<std::string>& j, const std::string& s) {
  return static_cast<int>(std::count(j.begin(), j.end(), s));
}

}  // namespace

TEST(Lifecycle, FrameOrderIsFixedStepsThenUpdateThenLate) {
  std::vector<std::string> j;  // outlives the world, which reports into it as it closes
  World w;
  addRecorder(w, "a", j);
  EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "a.enable"}));
  j.clear();
  w.frame(0.02f);  // exactly one physics step is due
  EXPECT_EQ(j, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
  j.clear();
  w.frame(0.01f);  // no step due yet
  EXPECT_EQ(j, (std::vector<std::string>{"a.update", "a.late"}));
}

TEST(Lifecycle, HiddenObjectsGetNoCallsAndWakeWhenFirstShown) {
  std::vector<std::string> j;  // outlives the world, which reports into it as it closes
  World w;
  Recorder& r = addRecorder(w, "h", j, /*shown=*/false);
  for (int i = 0; i < 3; ++i) w.frame(0.02f);
  EXPECT_TRUE(j.empty());
  // Showing the object delivers awake and enable inside this very call; start waits for the next
  // frame.
  r.gameObject().setActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"h.awake", "h.enable"}));
  w.frame(0.02f);
  EXPECT_EQ(countOf(j, "h.start"), 1);
  EXPECT_EQ(countOf(j, "h.update"), 1);
  j.clear();
  r.gameObject().setActive(false);
  w.frame(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"h.disable"}));
}

// The child's own active flag is never touched here: it goes quiet only because its parent is
// hidden, and it still hears exactly one disable.
TEST(Lifecycle, HiddenParentHidesChildren) {
  std::vector<std::string> j;  // outlives the world, which reports into it as it closes
  World w;
  GameObject& parent = w.createObject("parent");
  Recorder& child = addRecorder(w, "c", j);
  child.transform().setParent(&parent.transform());
  w.frame(0.016f);
  j.clear();
  parent.setActive(false);
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  w.frame(0.016f);
  EXPECT_EQ(j, (std::vector<std::string>{"c.disable"}));
}

namespace {
// Creates one recorder from inside its own update. The flag is set before the object is made, so
// later updates add no more. The flush wakes the newcomer in the middle of the frame.
struct Spawner : Behaviour {
  std::vector<std::string>* journal = nullptr;
  bool spawned = false;
  void update() override {
    if (spawned) return;
    spawned = true;
    GameObject& g = gameObject().world().createObject("late");
    auto& r = g.addComponent<Recorder>();
    r.journal = journal;
    r.who = "late";
    gameObject().world().flushAwake();
  }
};
}  // namespace

// Two frames are run so that the newcomer has certainly started and updated, whichever frame its
// first calls fall in. The two searches find the first entry of each kind, so comparing their
// positions compares the first start with the first update.
TEST(Lifecycle, ObjectCreatedDuringAFrameStartsBeforeItsFirstUpdate) {
  std::vector<std::string> j;  // outlives the world, which reports into it as it closes
  World w;
  auto& s = w.createObject("spawner").addComponent<Spawner>();
  s.journal = &j;
  w.flushAwake();
  w.frame(0.016f);
  w.frame(0.016f);
  auto start = std::find(j.begin(), j.end(), "late.start");
  auto update = std::find(j.begin(), j.end(), "late.update");
  ASSERT_NE(start, j.end());
  ASSERT_NE(update, j.end());
  EXPECT_LT(start, update);
  EXPECT_EQ(countOf(j, "late.start"), 1);
}

TEST(Removal, TakesEffectAtEndOfFrameAndRefsReadMissing) {
  std::vector<std::string> j;  // outlives the world, which reports into it as it closes
  World w;
  Recorder& r = addRecorder(w, "x", j);
  GameObject& child = w.createObject("child", &r.transform());
  // Both references are taken while the objects live. The child has no removal of its own, so its
  // reference going missing shows that removal reaches down the hierarchy.
  Ref<Recorder> ref(&r);
  Ref<GameObject> childRef(&child);
  w.frame(0.016f);
  j.clear();
  w.frame(0.016f, [&] { w.remove(&r.gameObject()); });
  // Still ran this frame; removed at its end together with its child.
  EXPECT_EQ(countOf(j, "x.update"), 1);
  EXPECT_EQ(countOf(j, "x.destroy"), 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(childRef);
  // A new object reusing the slot does not revive the old reference.
  GameObject& fresh = w.createObject("fresh");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(&fresh));
}

// An object that removes itself as it wakes (a second copy of a one-of-a-kind manager, say):
// outside a frame (a scene load) and inside one, it goes without waking its other behaviours and
// without disturbing the objects woken after it.
struct SelfRemover : Behaviour {
  void awake() override { gameObject().world().remove(&gameObject()); }
};

// The same builder serves as scene 0 and scene 1, so both ways of loading meet the same
// self-removing object. SelfRemover is added before the Recorder on "dup", so the removal is
// already requested when the Recorder's turn to wake comes. "after" is created later and must wake
// as usual.
TEST(Removal, AnObjectRemovingItselfWhileWakingGoesCleanly) {
  std::vector<std::string> j;
  World w;
  auto build = [&j](World& wl) {
    GameObject& dup = wl.createObject("dup");
    dup.addComponent<SelfRemover>();
    auto& r = dup.addComponent<Recorder>();
    r.journal = &j;
    r.who = "dup";
    auto& after = wl.createObject("after").addComponent<Recorder>();
    after.journal = &j;
    after.who = "after";
  };
  w.setBuildList({build, build});
  ASSERT_TRUE(w.loadScene(0));  // outside a frame
  EXPECT_EQ(w.findByName("dup"), nullptr);
  EXPECT_NE(w.findByName("after"), nullptr);
  EXPECT_EQ(countOf(j, "dup.awake"), 0);
  EXPECT_EQ(countOf(j, "dup.enable"), 0);
  EXPECT_EQ(countOf(j, "after.awake"), 1);

  j.clear();
  // The switch happens at the end of this frame, so the old "after" still gets its update and is
  // then destroyed. The next frame belongs to the new scene.
  w.frame(0.016f, [&] { w.loadScene(1); });  // inside a frame
  w.frame(0.016f);
  EXPECT_EQ(w.findByName("dup"), nullptr);
  EXPECT_EQ(countOf(j, "dup.awake"), 0);
  EXPECT_EQ(countOf(j, "after.awake"), 1);
  // The old scene's copy in the frame that switched, the new one's in the next.
  EXPECT_EQ(countOf(j, "after.update"), 2);
  EXPECT_EQ(countOf(j, "after.destroy"), 1);
}

// The 24 frames stop at 0.48 s, short of the 0.5 s delay. The 25th lands right on the limit, where
// rounding of the summed time could go either way, so a 26th is run before the object must be
// gone.
TEST(Removal, AfterADelayOfGameTime) {
  World w;
  GameObject& g = w.createObject("later");
  Ref<GameObject> ref(&g);
  w.remove(&g, 0.5f);
  for (int i = 0; i < 24; ++i) w.frame(0.02f);  // 0.48 s
  EXPECT_TRUE(ref);
  w.frame(0.02f);
  w.frame(0.02f);
  EXPECT_FALSE(ref);
}

namespace {
// Counts once before each wait and adds 100 after the last one, so the total shows how far the
// sequence got. With frames = 3 it reads 1, 2, 3 and then 103: the fourth run only leaves the
// loop.
Sequence countFrames(int* counter, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++*counter;
    co_await NextFrame{};
  }
  *counter += 100;
}

// Callers start the mark at -1, a time the clock does not reach, so a negative value means the
// wait has not ended.
Sequence waitThenMark(float seconds, float* markedAt) {
  co_await WaitSeconds{seconds};
  *markedAt = Time::time();
}

// Sequences and delayed calls are started on a behaviour, so an empty one is enough to own them.
struct Holder : Behaviour {};
}  // namespace

TEST(Sequences, NextFrameResumesOncePerFrameAndRunsAtOnceToFirstWait) {
  World w;
  auto& h = w.createObject("h").addComponent<Holder>();
  w.flushAwake();
  int counter = 0;
  h.startSequence(countFrames(&counter, 3));
  EXPECT_EQ(counter, 1);  // ran up to its first wait
  w.frame(0.016f);
  EXPECT_EQ(counter, 2);
  w.frame(0.016f);
  EXPECT_EQ(counter, 3);
  w.frame(0.016f);
  EXPECT_EQ(counter, 103);
  // A sequence that has run to its end no longer counts as running.
  EXPECT_EQ(w.runningSequences(), 0u);
}

// Game time is 0.2 s at the pause and still 0.2 s after it. Nine more frames bring it to 0.38 s,
// too early for the 0.4 s wait, and two more to 0.42 s. The tolerance allows the mark to come one
// frame late.
TEST(Sequences, WaitSecondsUsesGameTimeAndStopsWhilePaused) {
  World w;
  auto& h = w.createObject("h").addComponent<Holder>();
  w.flushAwake();
  float markedAt = -1.0f;
  h.startSequence(waitThenMark(0.4f, &markedAt));
  for (int i = 0; i < 10; ++i) w.frame(0.02f);  // 0.2 s
  Time::setTimeScale(0.0f);
  for (int i = 0; i < 100; ++i) w.frame(0.02f);  // 2 s of wall time, no game time
  EXPECT_LT(markedAt, 0.0f);
  Time::setTimeScale(1.0f);
  for (int i = 0; i < 9; ++i) w.frame(0.02f);
  EXPECT_LT(markedAt, 0.0f);
  for (int i = 0; i < 2; ++i) w.frame(0.02f);
  EXPECT_NEAR(markedAt, 0.4f, 0.021f);
}

// The counter reaches 1 when the sequence starts and 2 in the single frame before removal, then
// must stay there. The 20 frames after it cover 0.32 s, well past the 0.1 s that the other
// sequence and the delayed call were waiting for.
TEST(Sequences, DieWithTheirObject) {
  World w;
  auto& h = w.createObject("h").addComponent<Holder>();
  w.flushAwake();
  int counter = 0;
  float markedAt = -1.0f;
  bool called = false;
  h.startSequence(countFrames(&counter, 1000));
  h.startSequence(waitThenMark(0.1f, &markedAt));
  h.invoke(0.1f, [&] { called = true; });
  w.frame(0.016f);
  w.remove(&h.gameObject());
  for (int i = 0; i < 20; ++i) w.frame(0.016f);
  EXPECT_EQ(counter, 2);
  EXPECT_LT(markedAt, 0.0f);
  EXPECT_FALSE(called);
  EXPECT_EQ(w.runningSequences(), 0u);
}

// Four frames make 0.08 s, before the call is due. The ten that follow run on to 0.28 s, long
// enough for a repeating call to show up as a second count.
TEST(Sequences, DelayedCallRunsOnceWhenDue) {
  World w;
  auto& h = w.createObject("h").addComponent<Holder>();
  w.flushAwake();
  int calls = 0;
  h.invoke(0.1f, [&] { ++calls; });
  for (int i = 0; i < 4; ++i) w.frame(0.02f);
  EXPECT_EQ(calls, 0);
  for (int i = 0; i < 10; ++i) w.frame(0.02f);
  EXPECT_EQ(calls, 1);
}

// The exact frame count and the time of 1 s rely on both starting from zero with the new world.
// Sixty frames of 1/60 s owe 50 steps of 0.02 s, so some frames run no step at all.
TEST(TimeTest, ScaledClockFixedStepsAndFrameCount) {
  World w;
  int fixedCalls = 0;
  struct F : Behaviour {
    int* n;
    float seenDelta = 0;
    void fixedUpdate() override {
      ++*n;
      // Inside a fixed step the delta reads as the step length, 0.02, not the 1/60 s of the
      // surrounding frame.
      seenDelta = Time::deltaTime();
    }
  };
  auto& f = w.createObject("f").addComponent<F>();
  f.n = &fixedCalls;
  w.flushAwake();
  for (int i = 0; i < 60; ++i) w.frame(1.0f / 60.0f);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_EQ(fixedCalls, 50);  // one second of 0.02 s steps
  EXPECT_FLOAT_EQ(f.seenDelta, 0.02f);
  // At scale zero a frame still advances the unscaled clock, to 61/60 s, but adds no game time and
  // so owes no physics step.
  Time::setTimeScale(0.0f);
  w.frame(1.0f / 60.0f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 61.0f / 60.0f, 1e-4f);
  EXPECT_EQ(fixedCalls, 50);
}

// A 5 s frame would owe 250 steps of 0.02 s, but only the maximum per frame is run. The next
// normal frame adding just one step shows that the unpaid rest is dropped, not carried over.
TEST(TimeTest, SlowFrameCannotSpiral) {
  World w;
  int fixedCalls = 0;
  struct F : Behaviour {
    int* n;
    void fixedUpdate() override { ++*n; }
  };
  w.createObject("f").addComponent<F>().n = &fixedCalls;
  w.flushAwake();
  w.frame(5.0f);
  EXPECT_EQ(fixedCalls, w.time().maxFixedStepsPerFrame);
  w.frame(0.02f);
  EXPECT_EQ(fixedCalls, w.time().maxFixedStepsPerFrame + 1);
}

// A run of any length keeps time: after 36 hours, 6 days or 60 days of play (one long first frame
// here) ten seconds of 60 fps frames are still ten seconds of game and wall time, a timed call and
// a sequence still come when due, and a script's event at its time. A float sum ran 6 % slow at
// 36 hours and stood still from about 6 days on.
TEST(TimeTest, TheClockKeepsItsRateAtAnyAge) {
  for (const double age : {0.0, 36.0 * 3600.0, 6.0 * 86400.0, 60.0 * 86400.0}) {
    SCOPED_TRACE("after " + std::to_string(age / 3600.0) + " h");
    World w;
    auto& h = w.createObject("h").addComponent<Holder>();
    w.flushAwake();
    if (age > 0.0) w.frame(static_cast<float>(age));
    const float t0 = Time::time(), u0 = Time::unscaledTime();
    // What a float can tell apart at that age: the reads can be no finer.
    const float grain = std::max(1e-3f, std::nextafter(t0, 1e30f) - t0);
    int calledAt = -1, frame = 0;
    float markedAt = -1.0f;
    h.invoke(2.0f, [&] { calledAt = frame; });
    h.startSequence(waitThenMark(3.0f, &markedAt));
    Result<InputScript> script =
        InputScript::parse(std::to_string(u0 + 1.0f) + " key down left\n", "late script");
    ASSERT_TRUE(script.ok()) << script.error().message();
    HeadlessApp app(w, 1.0f / 60.0f);
    app.setScript(&*script);
    int keyAt = -1;
    app.afterFrame = [&] {
      ++frame;
      if (keyAt < 0 && w.input().keyHeld(Key::Left)) keyAt = frame;
    };
    app.run(600);
    EXPECT_NEAR(Time::time() - t0, 10.0f, grain);
    EXPECT_NEAR(Time::unscaledTime() - u0, 10.0f, grain);
    const float frames = grain * 60.0f + 1.0f;
    EXPECT_NEAR(calledAt, 120, frames);
    EXPECT_NEAR(markedAt - t0, 3.0f, 1.0f / 60.0f + grain);
    EXPECT_NEAR(keyAt, 60, frames);
  }
}

// What the game reads stays within the drift of the exact clock through a long run, also when
// paused now and then and at an odd frame time; where a float is too coarse, it is the nearest one.
TEST(TimeTest, WhatTheGameReadsNeverDriftsFromTheExactClock) {
  for (const float dt : {1.0f / 60.0f, 0.0005f, 0.0371f}) {
    SCOPED_TRACE("frame time " + std::to_string(dt));
    World w;
    // How far a read may be from the exact time: the drift, or half a float's step there.
    auto within = [](float read, double exact) {
      const double step = static_cast<double>(std::nextafter(read, 1e30f) - read);
      return std::fabs(static_cast<double>(read) - exact) <= std::max(TimeState::kDrift, step);
    };
    for (int i = 0; i < 200000; ++i) {
      Time::setTimeScale(i % 5000 < 300 ? 0.0f : 1.0f);
      w.frame(dt);
      ASSERT_TRUE(within(w.time().time, w.time().exactTime)) << "frame " << i;
      ASSERT_TRUE(within(w.time().unscaledTime, w.time().exactUnscaledTime)) << "frame " << i;
    }
    EXPECT_NEAR(w.time().exactUnscaledTime, 200000.0 * dt, 1e-6 * 200000.0 * dt);
  }
}

TEST(Scenes, LoadAtOnceReplacesObjectsButKeepsLongLivedOnes) {
  World w;
  std::vector<std::string> built;
  w.setBuildList({[&](World& wl) {
                    built.push_back("home");
                    wl.createObject("homeThing");
                  },
                  [&](World& wl) {
                    built.push_back("level");
                    wl.createObject("levelThing").setTag("Enemy");
                  }});
  ASSERT_TRUE(w.loadScene(0));
  GameObject& keeper = w.createObject("manager");
  // Only the parent is marked to survive; the child stays because it hangs below it.
  keeper.keepAcrossLoads();
  GameObject& child = w.createObject("managerChild", &keeper.transform());
  Ref<GameObject> keepRef(&keeper), childRef(&child);
  Ref<GameObject> homeRef(w.findByName("homeThing"));
  ASSERT_TRUE(homeRef);
  // Inside a frame the switch waits for the frame's end.
  w.frame(0.016f, [&] { w.loadScene(1); });
  EXPECT_EQ(w.currentScene(), 1);
  EXPECT_FALSE(homeRef);
  EXPECT_TRUE(keepRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(w.findWithTag("Enemy").size(), 1u);
  EXPECT_EQ(built, (std::vector<std::string>{"home", "level"}));
}

// Tries a number past the end of the list and one below zero. Each is refused through its return
// value and a log line, and the current scene with its objects stays as it was.
TEST(Scenes, BadSceneNumberLogsAndDoesNothing) {
  World w;
  w.setBuildList({[](World& wl) { wl.createObject("only"); }});
  w.loadScene(0);
  LogCapture log;
  EXPECT_FALSE(w.loadScene(7));
  EXPECT_EQ(w.loadSceneAsync(-1), nullptr);
  EXPECT_TRUE(log.contains("scene 7 is not in the build list"));
  EXPECT_TRUE(log.contains("scene -1 is not in the build list"));
  w.frame(0.016f);
  EXPECT_EQ(w.currentScene(), 0);
  EXPECT_NE(w.findByName("only"), nullptr);
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilReleased) {
  World w;
  w.setBuildList({[](World& wl) { wl.createObject("a"); }, [](World& wl) { wl.createObject("b"); }});
  w.loadScene(0);
  auto load = w.loadSceneAsync(1);
  ASSERT_NE(load, nullptr);
  // While activation is held back, progress may rise but never fall, and it stops at 0.9 with the
  // old scene still current. Once released, a single frame completes the switch.
  load->allowSceneActivation = false;
  float last = 0.0f;
  for (int i = 0; i < 20; ++i) {
    w.frame(0.016f);
    EXPECT_GE(load->progress, last);
    last = load->progress;
  }
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(w.currentScene(), 0);
  load->allowSceneActivation = true;
  w.frame(0.016f);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(w.currentScene(), 1);
  EXPECT_NE(w.findByName("b"), nullptr);
  EXPECT_EQ(w.findByName("a"), nullptr);
}

// The template's name is the last part of its path, "TEST". A turn of 90 degrees about the
// vertical axis points forward along +x and leaves the child's height of 1 unchanged. Finding one
// "Enemy" shows that registering and loading the template put no tagged object of their own into
// the world.
TEST(Templates, CopyAtPositionAndRotationAndMissingTemplateLogs) {
  World w;
  w.registerPrefab("UNIT/TEST", [](GameObject& g) {
    g.setTag("Enemy");
    g.world().createObject("body", &g.transform()).transform().setLocalPosition({0, 1, 0});
  });
  const Prefab* p = w.loadPrefab("UNIT/TEST");
  ASSERT_NE(p, nullptr);
  Quat rot = math::euler(0, 90, 0);
  GameObject* g = w.instantiate(p, {3, 0, 4}, rot);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->name(), "TEST");
  EXPECT_EQ(g->transform().position(), Vec3(3, 0, 4));
  Vec3 body = g->transform().children().at(0)->position();
  EXPECT_NEAR(body.y, 1.0f, 1e-5f);
  EXPECT_NEAR(g->transform().forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(w.findWithTag("Enemy").size(), 1u);

  EXPECT_EQ(w.loadPrefab("UNIT/NOPE"), nullptr);
  LogCapture log;
  // A null template, such as a failed loadPrefab() returns, gives null and a log line, so callers
  // can pass the result straight on and check once.
  EXPECT_EQ(w.instantiate(nullptr, {}, math::identity()), nullptr);
  EXPECT_TRUE(log.contains("template is missing"));
}

TEST(Find, ByTagAndByClassSkipHiddenObjects) {
  std::vector<std::string> j;  // outlives the world, which reports into it as it closes
  World w;
  addRecorder(w, "shown", j).gameObject().setTag("Enemy");
  addRecorder(w, "hidden", j, false).gameObject().setTag("Enemy");
  EXPECT_EQ(w.findWithTag("Enemy").size(), 1u);
  EXPECT_EQ(w.findObjectsOfType<Recorder>().size(), 1u);
  // The true argument includes hidden objects, which the search otherwise leaves out.
  EXPECT_EQ(w.findObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(w.findObjectOfType<Recorder>()->who, "shown");
}

// A look-up by class answers the first component that is one, whatever class it is asked by:
// its own, a base, or a final class (told apart without dynamic_cast).
namespace {
struct Base : Behaviour {};
struct Derived : Base {};
struct Leaf final : Behaviour {};
struct OtherLeaf final : Behaviour {};
}  // namespace

TEST(Find, ComponentByItsClassABaseOrAFinalClassInOrder) {
  World w;
  GameObject& g = w.createObject("parts");
  Leaf& leaf = g.addComponent<Leaf>();
  Derived& derived = g.addComponent<Derived>();
  Base& base = g.addComponent<Base>();
  w.flushAwake();
  EXPECT_EQ(g.getComponent<Leaf>(), &leaf);
  EXPECT_EQ(g.getComponent<OtherLeaf>(), nullptr);
  EXPECT_EQ(g.getComponent<Derived>(), &derived);
  // Asked by its base, the earlier derived one answers, not the later exact one.
  EXPECT_EQ(g.getComponent<Base>(), &derived);
  EXPECT_EQ(g.getComponent<Behaviour>(), &leaf);
  GameObject& h = w.createObject("plain");
  Base& only = h.addComponent<Base>();
  w.flushAwake();
  EXPECT_EQ(h.getComponent<Base>(), &only);
  EXPECT_EQ(h.getComponent<Derived>(), nullptr);
  EXPECT_EQ(h.getComponent<Leaf>(), nullptr);
}

// The second quit() must not deliver the call again.
TEST(Quit, EveryBehaviourHearsItOnce) {
  std::vector<std::string> j;  // outlives the world, which reports into it as it closes
  World w;
  addRecorder(w, "a", j);
  addRecorder(w, "b", j);
  w.quit();
  w.quit();
  EXPECT_EQ(countOf(j, "a.quit"), 1);
  EXPECT_EQ(countOf(j, "b.quit"), 1);
  EXPECT_TRUE(w.quitRequested());
}

// The lowest and highest bit patterns are mapped directly, because random draws would hardly ever
// hit an end exactly. The loop then checks that ordinary draws stay inside the range.
TEST(RandomTest, ClosedFloatRangeReachesBothEnds) {
  EXPECT_EQ(Random::mapBits(0u, -2.0f, 3.0f), -2.0f);
  EXPECT_EQ(Random::mapBits(0xFFFFFFFFu, -2.0f, 3.0f), 3.0f);
  Random r(42);
  for (int i = 0; i < 10000; ++i) {
    float f = r.range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
}

// Both generators share a seed and are drawn from in step, so each pair must match; one extra draw
// from either would break the pairing. An empty range such as 5 to 5 returns its lower bound.
TEST(RandomTest, IntegerRangeExcludesTopAndIsSeeded) {
  Random a(7), b(7);
  bool seen[2] = {false, false};
  for (int i = 0; i < 1000; ++i) {
    int x = a.range(0, 2);
    ASSERT_EQ(x, b.range(0, 2));
    ASSERT_TRUE(x == 0 || x == 1);
    seen[x] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  EXPECT_EQ(a.range(5, 5), 5);
  Random c(8);
  std::vector<int> fromA, fromC;
  for (int i = 0; i < 20; ++i) {
    fromA.push_back(a.range(0, 1000));
    fromC.push_back(c.range(0, 1000));
  }
  // Twenty draws out of 1000 values practically never agree by chance, and the fixed seeds make
  // the outcome the same on each run.
  EXPECT_NE(fromA, fromC);
}
