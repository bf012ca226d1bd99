// "Watch again": the ring of recorded samples, and the slow-motion replay of a real play's end
// from the result dialog and back, leaving the play exactly as it was.
#include "game/playscreen/watch_again.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/match/ball.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_dialog.h"
#include "game/units/unit_a.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

using engine::Vec3;

// ---------------------------------------------------------------- the ring

// Two tracks; track 0's x is the sample's time times 10, track 1's is minus that.
// Track 0's state began at time 0, so its phase at a sample is the sample's time.
void push(ReplayBuffer& b, float t, int16_t anim = 0) {
  ASSERT_TRUE(b.beginSample(t));
  const engine::Quat still(1.0f, 0.0f, 0.0f, 0.0f);
  b.set(0, Vec3(10.0f * t, 0.0f, 0.0f), still, anim, 0.0f);
  b.set(1, Vec3(-10.0f * t, 1.0f, 0.0f), still, -1, -1.0f);
}

TEST(ReplayBuffer, KeepsTheNewestSamplesInOrderOnceItWraps) {
  struct Case {
    int capacity, pushes;
  };
  for (const Case c : {Case{4, 3}, Case{4, 4}, Case{4, 5}, Case{4, 11}, Case{1, 3}}) {
    ReplayBuffer b;
    b.reset(2, c.capacity);
    for (int i = 0; i < c.pushes; ++i) push(b, static_cast<float>(i));
    const int kept = std::min(c.capacity, c.pushes);
    ASSERT_EQ(b.size(), kept) << c.capacity << "/" << c.pushes;
    for (int i = 0; i < kept; ++i) {
      const float want = static_cast<float>(c.pushes - kept + i);
      EXPECT_EQ(b.timeAt(i), want) << "sample " << i << " of " << c.capacity << "/" << c.pushes;
      ReplayPose row[2];
      b.posesAt(i, row);
      EXPECT_EQ(row[0].position.x, 10.0f * want);
      EXPECT_EQ(row[1].position.x, -10.0f * want) << "the rows stay with their times";
    }
  }
}

TEST(ReplayBuffer, SamplesBetweenNeighboursAndHoldsAtTheEnds) {
  ReplayBuffer b;
  // Room for three samples but four are pushed, so the oldest one left is at time 1. Times 1 and 2
  // carry state 0, time 3 carries state 1.
  b.reset(2, 3);
  for (float t : {0.0f, 1.0f, 2.0f, 3.0f}) push(b, t, t < 2.5f ? 0 : 1);  // 0 has gone
  ReplayPose out[2];
  struct Case {
    float t, x0;
    int16_t anim;
  };
  // Time 1.25 lies a quarter of the way from x 10 to x 20, giving 12.5. Position blends at 2.5
  // too, but the state can't be blended and stays 0 until 3. Times 0.2 and 9 lie outside the kept
  // range and hold the first and last samples, 10 and 30.
  for (const Case c : {Case{1.25f, 12.5f, 0}, Case{2.5f, 25.0f, 0}, Case{3.0f, 30.0f, 1},
                       Case{0.2f, 10.0f, 0}, Case{9.0f, 30.0f, 1}}) {
    b.sampleAt(c.t, out);
    EXPECT_FLOAT_EQ(out[0].position.x, c.x0) << "t " << c.t;
    EXPECT_FLOAT_EQ(out[1].position.x, -c.x0) << "t " << c.t;
    EXPECT_EQ(out[0].anim, c.anim) << "a new state shows from its own sample on, t " << c.t;
  }
  b.sampleAt(2.5f, out);
  EXPECT_FLOAT_EQ(out[0].animPhase, 2.5f) << "the old state runs on until the new one starts";
}

// Tracks changing at random (some never after the first sample, some every sample, some now and
// then), each set only when it changed, as the recorder sets them: every sample read back must be
// what a ring of whole rows would hold, also once keys older than the oldest sample gave way.
TEST(ReplayBuffer, ATrackSetOnlyWhenItChangesReadsBackAsEverySampleWasRecorded) {
  struct Row {
    Vec3 position;
    engine::Quat rotation;
    int16_t anim;
    float start;
  };
  constexpr int kTracks = 5;
  for (const int capacity : {1, 2, 7, 30}) {
    ReplayBuffer b;
    b.reset(kTracks, capacity);
    std::mt19937 rnd(static_cast<unsigned>(capacity));
    std::vector<float> times;
    std::vector<std::array<Row, kTracks>> rows;
    std::array<Row, kTracks> now{};
    for (int s = 0; s < 4 * capacity + 9; ++s) {
      const float t = 0.25f * static_cast<float>(s);
      ASSERT_TRUE(b.beginSample(t));
      for (int k = 0; k < kTracks; ++k) {
        // Track 0 never changes after the first sample; track k changes one sample in k.
        const bool changes = s == 0 || (k > 0 && rnd() % static_cast<unsigned>(k) == 0);
        if (changes) {
          Row& r = now[static_cast<size_t>(k)];
          r.position = Vec3(static_cast<float>(rnd() % 100), static_cast<float>(k), 0.0f);
          r.rotation = glm::normalize(engine::Quat(1.0f, 0.0f, static_cast<float>(rnd() % 7) * 0.1f, 0.0f));
          if (rnd() % 3 == 0) {
            r.anim = static_cast<int16_t>(rnd() % 4) - 1;
            r.start = r.anim < 0 || rnd() % 2 ? -1.0f : t;  // a state not drawn yet has no start
          }
          b.set(k, r.position, r.rotation, r.anim, r.start);
        } else if (rnd() % 2) {
          const Row& r = now[static_cast<size_t>(k)];
          b.set(k, r.position, r.rotation, r.anim, r.start);  // set again, unchanged
        }
      }
      times.push_back(t);
      rows.push_back(now);
    }
    const int kept = std::min(capacity, static_cast<int>(rows.size()));
    ASSERT_EQ(b.size(), kept);
    EXPECT_LE(b.keysOf(0), 1) << "a track standing still keeps one key";
    for (int i = 0; i < kept; ++i) {
      const size_t s = rows.size() - static_cast<size_t>(kept) + static_cast<size_t>(i);
      ASSERT_EQ(b.timeAt(i), times[s]);
      ReplayPose got[kTracks];
      b.posesAt(i, got);
      for (int k = 0; k < kTracks; ++k) {
        const Row& want = rows[s][static_cast<size_t>(k)];
        const std::string where = "capacity " + std::to_string(capacity) + ", sample " + std::to_string(i) +
                                  ", track " + std::to_string(k);
        EXPECT_EQ(got[k].position, want.position) << where;
        EXPECT_EQ(got[k].rotation, want.rotation) << where;
        EXPECT_EQ(got[k].anim, want.anim) << where;
        EXPECT_EQ(got[k].animPhase, want.start >= 0.0f ? times[s] - want.start : 0.0f) << where;
      }
    }
  }
}

// ---------------------------------------------------------------- in a level

std::string knownPlay(int level) {
  // Level 8 reads level08.script, found relative to the content directory. A file that can't be
  // opened gives an empty string, not an error.
  char name[64];
  std::snprintf(name, sizeof name, "/../tests/e2e/data/events/level%02d.script", level);
  std::ifstream in(std::string(ORC_CONTENT_DIR) + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Placement {
  Vec3 position;
  engine::Quat rotation;
  // Compares member by member with no tolerance added, so a play that drifted even slightly after
  // a replay counts as different.
  bool operator==(const Placement&) const = default;
};

// A tracked object as it stood at the end of a frame, animation state and phase included.
struct Shown {
  Placement placement;
  std::string state;
  float start = -1.0f;  // the game time the state began, below 0 before it is first drawn
};

// Level 8's known play to its result dialog, with the ball's position logged by game time.
struct ToTheDialog {
  ToTheDialog() {
    PlayTestContext::Options o;
    o.width = 720;
    o.height = 1280;
    ctx = std::make_unique<PlayTestContext>(8, o);
    if (!ctx->built()) {
      ADD_FAILURE() << ctx->buildError();
      return;
    }
    ctx->setScript(knownPlay(8));
    engine::GameObject* group = ctx->ui().go_resultGroup.get();
    dialog = group ? group->getComponent<ResultDialogCS>() : nullptr;
    replay = dialog ? dialog->cs_watchAgain.get() : nullptr;
    if (!replay) {
      ADD_FAILURE() << "the dialog knows its replay";
      return;
    }
    ok = ctx->runUntil(
        [&] {
          if (!group->activeSelf()) {
            ballAt.push_back({ctx->gameTime(), ctx->ball().transform().position()});
            frames.push_back({ctx->gameTime(), shown()});
            drawn();
            return false;
          }
          if (openedAt < 0.0f) openedAt = ctx->gameTime();
          return ctx->gameTime() > openedAt + 0.6f;  // the dialog has popped in
        },
        20.0f);
    ok = ok && ctx->first("result")->value("end", "") == "Goalin";
    EXPECT_TRUE(ok) << "level 8's known play scores and its dialog opens";
  }

  // Every tracked object: the camera, the ball, the units.
  std::vector<engine::GameObject*> tracked() const {
    std::vector<engine::GameObject*> v;
    for (const char* name : {"MainCamera", "Ball"})
      if (engine::GameObject* g = ctx->object(name)) v.push_back(g);
    BallCS& ball = ctx->ball();
    for (int i = 0; i < BallCS::P_U_COUNT; ++i)
      if (UnitACS* u = ball.TakePlayerUnitCs(i)) v.push_back(&u->gameObject());
    for (int i = 0; i < ball.enemyCount(); ++i)
      if (UnitACS* u = ball.TakeEnemyUnitCs(i)) v.push_back(&u->gameObject());
    return v;
  }
  std::vector<Placement> placements() const {
    std::vector<Placement> v;
    for (engine::GameObject* g : tracked())
      v.push_back({g->transform().localPosition(), g->transform().localRotation()});
    return v;
  }
  // What a window's draw does after the frame (the test has none): a state begins when it is
  // first drawn.
  void drawn() const {
    for (engine::GameObject* g : tracked())
      if (auto* a = g->getComponentInChildren<engine::Animator>(true); a && a->stateStart_ < 0.0f)
        a->setStateStart(ctx->gameTime());
  }
  std::vector<Shown> shown() const {
    std::vector<Shown> v;
    for (engine::GameObject* g : tracked()) {
      Shown s{{g->transform().localPosition(), g->transform().localRotation()}};
      if (const auto* a = g->getComponentInChildren<engine::Animator>(true)) {
        s.state = a->currentState();
        s.start = a->stateStart_;
      }
      v.push_back(s);
    }
    return v;
  }

  std::vector<std::string> playEvents() const {
    std::vector<std::string> names = ctx->names();
    // Only a watched run has these events. Without them its list can be compared with that of a
    // run nobody watched.
    std::erase(names, "watch_again");
    return names;
  }

  // The ball where the live play had it at game time t (between the two frames around it).
  Vec3 liveBallAt(float t) const {
    // Finds the first entry at or after t and blends from the one before it. With entries at 2.00
    // and 2.02, t = 2.005 gives a quarter of the way. A time past the log gives the last position;
    // the log must not be empty.
    for (size_t i = 1; i < ballAt.size(); ++i)
      if (ballAt[i].first >= t) {
        const auto& [t0, p0] = ballAt[i - 1];
        const auto& [t1, p1] = ballAt[i];
        return engine::math::lerp(p0, p1, (t - t0) / (t1 - t0));
      }
    return ballAt.back().second;
  }

  void click(const char* control) {
    // The pixel is looked up once, before the press, because the control may be gone by the
    // release. Press and release take a frame each, so a click costs two frames.
    const engine::Vec2 p = ctx->pixelOfControl(control);
    ctx->mouseDown(p);
    ctx->step();
    ctx->mouseUp(p);
    ctx->step();
  }

  std::unique_ptr<PlayTestContext> ctx;
  ResultDialogCS* dialog = nullptr;
  WatchAgainCS* replay = nullptr;
  std::vector<std::pair<float, Vec3>> ballAt;
  struct Frame {
    float time;
    std::vector<Shown> tracks;
  };
  std::vector<Frame> frames;  // every live frame's end, until the dialog opened
  // Negative means the dialog has not been seen open yet.
  float openedAt = -1.0f;
  bool ok = false;
};

TEST(WatchAgain, PlaysTheEndOfThePlaySlowlyInOrderAndATapGoesBackToTheDialog) {
  // The same play, never watched: where everything is 33 live frames after the dialog.
  std::vector<Placement> untouched;
  std::vector<std::string> untouchedEvents;
  float untouchedTime = 0.0f;
  {
    // The twin lives in its own block, so it is gone before the second run starts; the time scale
    // is read through static calls and is not tied to one context.
    ToTheDialog twin;
    ASSERT_TRUE(twin.ok);
    // 33 is the number of live frames in the watched run below: two for the click, one for the
    // tap's release and 30 after it. The 120 watched frames and the frame of the tap's press add
    // none, as game time is frozen there. Changing any of these steps means changing this number.
    twin.ctx->runFrames(33);
    untouched = twin.placements();
    untouchedEvents = twin.playEvents();
    untouchedTime = twin.ctx->gameTime();
  }

  ToTheDialog run;
  ASSERT_TRUE(run.ok);
  PlayTestContext& ctx = *run.ctx;
  WatchAgainCS& replay = *run.replay;
  EXPECT_LE(replay.buffer().newestTime(), run.openedAt) << "nothing after the dialog opened is kept";
  run.click("WatchAgainBtn");  // two live frames
  ASSERT_TRUE(replay.isWatching());
  EXPECT_FALSE(run.dialog->gameObject().activeSelf()) << "the dialog steps aside";
  ASSERT_NE(replay.go_caption.get(), nullptr);
  EXPECT_TRUE(replay.go_caption->activeSelf()) << "the replay says what it is";
  const float from = replay.replayClock();
  EXPECT_NEAR(from, replay.buffer().newestTime() - WatchAgainCS::kReplaySeconds, 0.05f)
      << "the last seconds of the play";
  const float frozenAt = ctx.gameTime();

  // Two seconds of watching show 0.8 s of the play, in order, the ball where it was then.
  float last = from;
  for (int f = 0; f < 120; ++f) {
    ctx.step();
    const float clock = replay.replayClock();
    // Checked frame by frame, so a jump that a later one cancels out would still show.
    EXPECT_NEAR(clock - last, ctx.frameTime() * WatchAgainCS::kSlowMotion, 1e-4f) << "frame " << f;
    last = clock;
    const Vec3 ball = ctx.ball().transform().position();
    // The replay clock runs on the play's game time, so it can look up the live log directly.
    // Height is not compared.
    const Vec3 live = run.liveBallAt(clock);
    EXPECT_NEAR(ball.x, live.x, 1e-3f) << "frame " << f;
    EXPECT_NEAR(ball.z, live.z, 1e-3f) << "frame " << f;
  }
  // Without this, a ball that never moved could go unnoticed. Entry 1 of the placements is the
  // ball.
  EXPECT_GT(glm::distance(ctx.ball().transform().position(), untouched[1].position), 0.5f)
      << "the replay moves the ball away from where it lies";
  EXPECT_EQ(ctx.gameTime(), frozenAt) << "game time stands still while watching";

  // The press alone must end the replay; the release comes a frame later and is checked
  // separately.
  ctx.mouseDown(engine::Vec2(360.0f, 900.0f));
  ctx.step();  // still frozen: the replay ends after this frame's updates
  EXPECT_FALSE(replay.isWatching()) << "a tap ends it";
  EXPECT_TRUE(run.dialog->gameObject().activeSelf());
  EXPECT_FALSE(replay.go_caption->activeSelf());
  EXPECT_FALSE(run.dialog->buttonsLocked()) << "the dialog's buttons work again";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ctx.mouseUp(engine::Vec2(360.0f, 900.0f));
  ctx.step();
  EXPECT_FALSE(replay.isWatching()) << "the tap's release starts nothing";
  ctx.runFrames(30);

  // The play went on as if nobody had watched.
  EXPECT_EQ(ctx.gameTime(), untouchedTime);
  EXPECT_TRUE(run.placements() == untouched) << "every unit, the ball and the camera";
  EXPECT_EQ(run.playEvents(), untouchedEvents);
  // The comparison above leaves these events out, so they are counted here.
  EXPECT_EQ(ctx.count("watch_again"), 2) << "its own start and end";
  EXPECT_EQ(ctx.first("watch_again")->value("phase", ""), "start");
  EXPECT_EQ(ctx.last("watch_again")->value("phase", ""), "end");
}

// The recorder looks only at what changed, so every kept sample must hold exactly what each
// tracked object showed at the end of that frame: placement, animation state and phase, bit for
// bit (opponents standing still or resting included). What the replay shows is made from these.
TEST(WatchAgain, EveryKeptSampleIsWhatTheLivePlayShowedThatFrame) {
  ToTheDialog run;
  ASSERT_TRUE(run.ok);
  const ReplayBuffer& b = run.replay->buffer();
  ASSERT_GT(b.size(), 200) << "most of the kept seconds are recorded";
  ASSERT_EQ(b.tracks(), static_cast<int>(run.tracked().size()));
  std::vector<ReplayPose> poses(static_cast<size_t>(b.tracks()));
  size_t f = 0;
  int animated = 0, late = 0;
  for (int i = 0; i < b.size(); ++i) {
    while (f < run.frames.size() && run.frames[f].time < b.timeAt(i)) ++f;
    ASSERT_LT(f, run.frames.size()) << "sample " << i << " at " << b.timeAt(i) << " is a live frame";
    ASSERT_EQ(run.frames[f].time, b.timeAt(i)) << "sample " << i;
    b.posesAt(i, poses.data());
    for (size_t k = 0; k < poses.size(); ++k) {
      const Shown& want = run.frames[f].tracks[k];
      const std::string where = "sample " + std::to_string(i) + ", track " + std::to_string(k);
      EXPECT_EQ(poses[k].position, want.placement.position) << where;
      EXPECT_EQ(poses[k].rotation, want.placement.rotation) << where;
      // A state started later in the frame than the recorder looked (the units' cheer on the
      // goal) shows from the next sample on, so it may still be the frame before's.
      const Shown& anim =
          run.replay->AnimName(poses[k].anim) != want.state && f > 0 ? run.frames[f - 1].tracks[k] : want;
      EXPECT_EQ(run.replay->AnimName(poses[k].anim), anim.state) << where;
      EXPECT_EQ(poses[k].animPhase, anim.start >= 0.0f ? b.timeAt(i) - anim.start : 0.0f) << where;
      animated += anim.start >= 0.0f;
      late += &anim != &want;
    }
  }
  EXPECT_GT(animated, 0) << "the units' running states and their phases are among what is compared";
  EXPECT_LE(late, 3) << "only the cheer comes a sample late";
}

TEST(WatchAgain, UntouchedItRunsToTheEndOfTheRecordingAndReturnsThenCanBeWatchedAgain) {
  ToTheDialog run;
  ASSERT_TRUE(run.ok);
  PlayTestContext& ctx = *run.ctx;
  WatchAgainCS& replay = *run.replay;
  // The second round shows that watching neither uses up the recording nor leaves the dialog's
  // button dead.
  for (int round = 0; round < 2; ++round) {
    run.click("WatchAgainBtn");
    ASSERT_TRUE(replay.isWatching()) << "round " << round;
    const std::vector<Placement> atStart = run.placements();
    // Recorded seconds divided by the slow-motion factor give the watching time: 2 s at a factor
    // of 0.4, for example, would take 5 s.
    const float seconds = WatchAgainCS::kReplaySeconds / WatchAgainCS::kSlowMotion;
    ctx.runSeconds(seconds - 0.2f);
    EXPECT_TRUE(replay.isWatching()) << "slow motion takes its time";
    EXPECT_FALSE(run.placements() == atStart);
    // Covers the 0.2 s held back above, then the hold on the last pose, with 0.1 s to spare.
    ctx.runSeconds(0.2f + WatchAgainCS::kEndHoldSeconds + 0.1f);
    EXPECT_FALSE(replay.isWatching()) << "round " << round;
    // The clock keeps its last value after the replay has ended, so it can still be read here.
    EXPECT_NEAR(replay.replayClock(), replay.buffer().newestTime(), 1e-4f) << "it reached the end";
    EXPECT_TRUE(run.dialog->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ctx.runSeconds(0.6f);  // the dialog pops in again
  }
  // And the dialog still does its work: replay reloads the level.
  const int loadsBefore = ctx.count("scene_loaded");
  run.click("ReplayBtn");
  ctx.runFrames(2);
  EXPECT_EQ(ctx.count("scene_loaded"), loadsBefore + 1);
  EXPECT_EQ(ctx.last("scene_loaded")->at("level"), 8);
}

// Any way of asking ends it: a click, a key of the keyboard, a pad button.
TEST(WatchAgain, AClickAKeyOrAPadButtonEndsIt) {
  struct Way {
    const char* name;
    std::function<void(PlayTestContext&, bool)> press;
  };
  // Each way has one function for both press and release, chosen by the flag, so the loop can
  // treat mouse, keys and pad alike.
  const Way ways[] = {
      {"click",
       [](PlayTestContext& c, bool down) {
         if (down)
           c.mouseDown(engine::Vec2(300.0f, 700.0f));
         else
           c.mouseUp(engine::Vec2(300.0f, 700.0f));
       }},
      {"Escape", [](PlayTestContext& c, bool down) { c.key(engine::Key::Escape, down); }},
      {"Enter", [](PlayTestContext& c, bool down) { c.key(engine::Key::Enter, down); }},
      {"pad B", [](PlayTestContext& c, bool down) { c.padButton(engine::PadButton::B, down); }},
  };
  for (const Way& way : ways) {
    // A fresh play for each way, so no input still held or replay already ended carries over to
    // the next.
    ToTheDialog run;
    ASSERT_TRUE(run.ok) << way.name;
    run.click("WatchAgainBtn");
    // Lets the replay run a little first, so the input under test is clearly apart from the click
    // that started it.
    run.ctx->runFrames(10);
    ASSERT_TRUE(run.replay->isWatching()) << way.name;
    way.press(*run.ctx, true);
    run.ctx->step();
    EXPECT_FALSE(run.replay->isWatching()) << way.name;
    EXPECT_TRUE(run.dialog->gameObject().activeSelf()) << way.name;
    way.press(*run.ctx, false);
    run.ctx->runFrames(2);
    EXPECT_FALSE(run.replay->isWatching()) << way.name << ": its release starts nothing";
  }
}

}  // namespace
