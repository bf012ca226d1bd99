// Run-wide state kept by the world: one value per type, its own per world, alive until the
// world's objects are gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

struct Counter {
  int n = 0;
};
struct Names {
  std::vector<std::string> seen;
};
// Notes in the world's Names what it finds of the world's Counter as its object goes.
struct Goodbye : Behaviour {
  std::vector<std::string>* outside = nullptr;
  void onDestroy() override {
    Counter* c = World::current().findRunState<Counter>();
    outside->push_back(c ? "counter " + std::to_string(c->n) : "no counter");
  }
};
// Tells a journal outside the world when it is destroyed.
struct Tracer {
  std::vector<std::string>* journal = nullptr;
  std::string name;
  ~Tracer() {
    if (journal) journal->push_back(name + " gone");
  }
};
struct TracerA : Tracer {};
struct TracerB : Tracer {};

}  // namespace

TEST(RunState, OneValuePerTypeMadeOnFirstUse) {
  World w;
  EXPECT_EQ(w.findRunState<Counter>(), nullptr) << "asking does not make it";
  w.runState<Counter>().n = 3;
  w.runState<Names>().seen.push_back("x");
  EXPECT_EQ(w.runState<Counter>().n, 3);
  EXPECT_EQ(&w.runState<Counter>(), w.findRunState<Counter>());
  EXPECT_EQ(w.runState<Names>().seen.size(), 1u);
  EXPECT_NE(static_cast<void*>(&w.runState<Counter>()), static_cast<void*>(&w.runState<Names>()));
}

TEST(RunState, EachWorldHasItsOwnAndScenesDoNotClearIt) {
  World a;
  a.setBuildList({[](World& w) { w.createObject("one"); }, [](World& w) { w.createObject("two"); }});
  a.runState<Counter>().n = 5;
  a.loadScene(0);
  a.loadScene(1);
  EXPECT_EQ(a.runState<Counter>().n, 5) << "a scene load keeps the run's state";
  {
    World b;
    EXPECT_EQ(b.findRunState<Counter>(), nullptr);
    EXPECT_EQ(b.runState<Counter>().n, 0);
    b.runState<Counter>().n = 9;
  }
  EXPECT_EQ(a.runState<Counter>().n, 5);
}

TEST(RunState, GoesAfterTheObjectsLastMadeFirst) {
  std::vector<std::string> journal;
  {
    World w;
    w.runState<Counter>().n = 2;
    w.runState<TracerA>() = {{&journal, "a"}};
    w.runState<TracerB>() = {{&journal, "b"}};
    journal.clear();  // the temporaries assigned above
    w.createObject("g").addComponent<Goodbye>().outside = &journal;
    w.flushAwake();
  }
  const std::vector<std::string> expected = {"counter 2", "b gone", "a gone"};
  EXPECT_EQ(journal, expected);
}
