// Resting behaviours: no per-frame calls while they rest, their place in the order kept, woken
// by a call or by their body waking up in a physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

// Notes its per-frame calls as "<who>.<call>"; `onUpdate` runs inside its update.
struct Noter : Behaviour {
  std::vector<std::string>* journal = nullptr;
  std::string who;
  std::function<void()> onUpdate;
  void note(const char* what) { journal->push_back(who + "." + what); }
  void fixedUpdate() override { note("fixed"); }
  void update() override {
    note("update");
    if (onUpdate) onUpdate();
  }
  void lateUpdate() override { note("late"); }
};

class Resting : public ::testing::Test {
 protected:
  World w;
  std::vector<std::string> journal;

  Noter& add(const std::string& name) {
    auto& n = w.createObject(name).addComponent<Noter>();
    n.journal = &journal;
    n.who = name;
    return n;
  }
  // The journal of one frame.
  std::vector<std::string> frame() {
    journal.clear();
    w.frame(kStep);
    return journal;
  }
};

using Lines = std::vector<std::string>;

TEST_F(Resting, GetsNoPerFrameCallsAndWakesInItsPlace) {
  Noter& a = add("a");
  Noter& b = add("b");
  add("c");
  w.flushAwake();
  frame();  // starts
  b.rest();
  EXPECT_TRUE(b.resting());
  EXPECT_EQ(frame(), (Lines{"a.fixed", "c.fixed", "a.update", "c.update", "a.late", "c.late"}));
  const uint64_t visits = w.visits().update;
  frame();
  EXPECT_EQ(w.visits().update - visits, 2u) << "a resting behaviour is not even looked at";

  // Sequences and delayed calls of a resting behaviour go on.
  bool called = false;
  b.invoke(0.0f, [&] { called = true; });
  frame();
  EXPECT_TRUE(called);

  b.wake();
  EXPECT_FALSE(b.resting());
  EXPECT_EQ(frame(), (Lines{"a.fixed", "b.fixed", "c.fixed", "a.update", "b.update", "c.update", "a.late",
                            "b.late", "c.late"}));
  (void)a;
}

// Woken during a phase, it gets that phase's call only if it comes later in the order: as if it
// had been visited all along and its earlier calls had done nothing.
TEST_F(Resting, WokenDuringAPhaseRunsWhenItsTurnIsStillToCome) {
  Noter& a = add("a");
  Noter& b = add("b");
  Noter& c = add("c");
  w.flushAwake();
  frame();
  a.rest();
  c.rest();
  b.onUpdate = [&] {
    a.wake();
    c.wake();
  };
  EXPECT_EQ(frame(), (Lines{"b.fixed", "b.update", "c.update", "a.late", "b.late", "c.late"}));
}

TEST_F(Resting, KeepsItsPlaceThroughCompactionAndRemoval) {
  std::vector<Noter*> before;
  for (int i = 0; i < 8; ++i) before.push_back(&add("x" + std::to_string(i)));
  Noter& r = add("r");
  Noter& last = add("last");
  w.flushAwake();
  frame();
  r.rest();
  // Enough holes that the lists are compacted at the end of the frame.
  for (Noter* n : before) w.remove(&n->gameObject());
  frame();
  EXPECT_EQ(frame(), (Lines{"last.fixed", "last.update", "last.late"}));
  r.wake();
  EXPECT_EQ(frame(), (Lines{"r.fixed", "last.fixed", "r.update", "last.update", "r.late", "last.late"}));

  // A resting behaviour can be removed like any other.
  r.rest();
  GameObject& g = r.gameObject();
  EXPECT_EQ(g.restingBehaviours(), 1);
  w.remove(&g);
  frame();
  EXPECT_EQ(frame(), (Lines{"last.fixed", "last.update", "last.late"}));
  (void)last;
}

TEST_F(Resting, NotAllowedWakesEveryoneAndRestDoesNothing) {
  Noter& a = add("a");
  Noter& b = add("b");
  w.flushAwake();
  frame();
  a.rest();
  w.setRestingAllowed(false);
  EXPECT_FALSE(a.resting());
  b.rest();
  EXPECT_FALSE(b.resting());
  EXPECT_EQ(frame(), (Lines{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
  w.setRestingAllowed(true);
  b.rest();
  EXPECT_TRUE(b.resting());
}

// A behaviour resting on a sleeping body wakes when something knocks the body awake.
TEST_F(Resting, WakesWhenItsBodyIsKnockedAwake) {
  GameObject& ground = w.createObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = Vec3(40, 1, 40);
  GameObject& sleeper = w.createObject("sleeper");
  sleeper.transform().setPosition({0, 0.5f, 0});
  auto& body = sleeper.addComponent<RigidBody>();
  sleeper.addComponent<BoxCollider>().size = Vec3(1);
  auto& n = sleeper.addComponent<Noter>();
  n.journal = &journal;
  n.who = "sleeper";
  w.flushAwake();
  for (int i = 0; i < 200 && !body.sleeping(); ++i) w.frame(kStep);
  ASSERT_TRUE(body.sleeping()) << "the box should have fallen asleep on the ground";
  n.rest();

  // Nothing near it: it sleeps on, and so does its behaviour.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(frame(), Lines{});
  EXPECT_TRUE(n.resting());

  // A box dropped onto it wakes the body, and the body the behaviour.
  GameObject& drop = w.createObject("drop");
  drop.transform().setPosition({0, 2.0f, 0});
  drop.addComponent<RigidBody>();
  drop.addComponent<BoxCollider>().size = Vec3(1);
  w.flushAwake();
  int frames = 0;
  while (n.resting() && frames < 100) {
    w.frame(kStep);
    ++frames;
  }
  EXPECT_FALSE(n.resting());
  EXPECT_FALSE(body.sleeping());
  EXPECT_LT(frames, 60) << "woken by the landing, not by chance";
  EXPECT_EQ(sleeper.restingBehaviours(), 0);
}

}  // namespace
