// Handles that belong to their world; the cached shown-in-hierarchy flag; which behaviours each
// per-frame phase visits, and in which order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

// Notes every call into a shared journal as "<who>.<call>".
struct Journal : Behaviour {
  std::vector<std::string>* journal = nullptr;
  std::string who;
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
};

// Has no per-frame code of its own.
struct Quiet : Behaviour {
  int woken = 0;
  void awake() override { ++woken; }
};

// Per-frame code inherited from a base class counts as per-frame code.
struct Counter : Behaviour {
  int updates = 0;
  void update() override { ++updates; }
};
struct DerivedCounter : Counter {};

Journal& addJournal(World& w, const std::string& name, std::vector<std::string>& j,
                    Transform* parent = nullptr) {
  GameObject& g = w.createObject(name, parent);
  auto& r = g.addComponent<Journal>();
  r.journal = &j;
  r.who = name;
  return r;
}

int countOf(const std::vector<std::string>& j, const std::string& s) {
  return static_cast<int>(std::count(j.begin(), j.end(), s));
}

}  // namespace

// ---------------------------------------------------------------- handles

TEST(Handles, ResolveOnlyInTheWorldThatMadeThem) {
  World a;
  GameObject& inA = a.createObject("inA");
  Ref<GameObject> refA(&inA);
  {
    World b;  // now the current world, with an object in the very same slot and generation
    GameObject& inB = b.createObject("inB");
    ASSERT_EQ(inB.id(), inA.id()) << "the case needs both objects to share an id";
    Ref<GameObject> refB(&inB);
    EXPECT_FALSE(refA) << "an id of world A names something else in world B";
    EXPECT_TRUE(refB);
    a.frame(kStep, [&] {
      EXPECT_EQ(refA.get(), &inA);
      EXPECT_FALSE(refB);
    });
    EXPECT_FALSE(refA);
  }
  EXPECT_EQ(refA.get(), &inA) << "A is current again";
}

TEST(Handles, OutliveTheirWorldAsMissing) {
  auto first = std::make_unique<World>();
  Ref<GameObject> ref(&first->createObject("gone"));
  first.reset();
  World next;  // may sit where the first one was, with an object under the same id
  next.createObject("new");
  EXPECT_FALSE(ref);
}

TEST(Handles, RemovedObjectAndReusedSlotReadMissing) {
  World w;
  GameObject& g = w.createObject("old");
  Ref<GameObject> ref(&g);
  const ObjectId oldId = g.id();
  w.remove(&g);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(w.isAlive(oldId));
  GameObject& fresh = w.createObject("fresh");
  ASSERT_EQ(fresh.id().index, oldId.index) << "the case needs the slot to be reused";
  EXPECT_FALSE(ref);
  EXPECT_FALSE(w.isAlive(oldId));
  EXPECT_TRUE(w.isAlive(fresh.id()));
}

// ---------------------------------------------------------------- shown in the hierarchy

TEST(ShownInHierarchy, HidingAParentStopsTheWholeTreeAndShowingRestartsIt) {
  std::vector<std::string> j;
  World w;
  GameObject& top = w.createObject("top");
  Journal& child = addJournal(w, "child", j, &top.transform());
  Journal& grandchild = addJournal(w, "grand", j, &child.transform());
  w.flushAwake();
  w.frame(kStep);
  j.clear();

  top.setActive(false);
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
  EXPECT_FALSE(grandchild.gameObject().activeInHierarchy());
  EXPECT_TRUE(grandchild.gameObject().activeSelf());
  w.frame(kStep);
  EXPECT_EQ(j, (std::vector<std::string>{"child.disable", "grand.disable"}));

  j.clear();
  top.setActive(true);
  w.frame(kStep);
  EXPECT_EQ(j, (std::vector<std::string>{"child.enable", "grand.enable", "child.fixed", "grand.fixed",
                                         "child.update", "grand.update", "child.late", "grand.late"}));

  // A hidden middle keeps the grandchild hidden when the top is shown again.
  j.clear();
  top.setActive(false);
  child.gameObject().setActive(false);
  top.setActive(true);
  EXPECT_FALSE(grandchild.gameObject().activeInHierarchy());
  w.frame(kStep);
  EXPECT_EQ(countOf(j, "grand.update"), 0);
  child.gameObject().setActive(true);
  EXPECT_TRUE(grandchild.gameObject().activeInHierarchy());
}

TEST(ShownInHierarchy, ReparentingUnderAHiddenParentStopsCallbacksAndBackRestartsThem) {
  std::vector<std::string> j;
  World w;
  GameObject& hidden = w.createObject("hidden");
  hidden.setActive(false);
  Journal& mover = addJournal(w, "mover", j);
  Journal& below = addJournal(w, "below", j, &mover.transform());
  w.flushAwake();
  w.frame(kStep);

  mover.transform().setParent(&hidden.transform());
  EXPECT_FALSE(mover.gameObject().activeInHierarchy());
  EXPECT_FALSE(below.gameObject().activeInHierarchy());
  j.clear();
  w.frame(kStep);
  EXPECT_TRUE(j.empty());

  mover.transform().setParent(nullptr);
  EXPECT_TRUE(below.gameObject().activeInHierarchy());
  w.frame(kStep);
  EXPECT_EQ(countOf(j, "mover.update"), 1);
  EXPECT_EQ(countOf(j, "below.update"), 1);
}

TEST(ShownInHierarchy, NeverShownBehaviourWakesOnceMovedOutFromUnderAHiddenParent) {
  std::vector<std::string> j;
  World w;
  GameObject& hidden = w.createObject("hidden");
  hidden.setActive(false);
  Journal& waiting = addJournal(w, "waiting", j, &hidden.transform());
  w.flushAwake();
  for (int i = 0; i < 3; ++i) w.frame(kStep);
  EXPECT_TRUE(j.empty());

  waiting.transform().setParent(nullptr);
  w.frame(kStep);
  EXPECT_EQ(j, (std::vector<std::string>{"waiting.awake", "waiting.enable", "waiting.start", "waiting.fixed",
                                         "waiting.update", "waiting.late"}));
}

// ---------------------------------------------------------------- visits

TEST(Visits, EachPhaseVisitsOnlyBehavioursWithCodeForIt) {
  std::vector<std::string> j;  // outlives the world, whose teardown still writes to it
  World w;
  GameObject& g = w.createObject("mixed");
  std::vector<Quiet*> quiet;
  for (int i = 0; i < 10; ++i) quiet.push_back(&w.createObject("quiet").addComponent<Quiet>());
  auto& counter = g.addComponent<Counter>();
  auto& derived = g.addComponent<DerivedCounter>();
  addJournal(w, "all", j);  // has code for every phase
  w.flushAwake();

  const World::Visits before = w.visits();
  w.frame(kStep);
  const World::Visits& after = w.visits();
  EXPECT_EQ(after.update - before.update, 3u);
  EXPECT_EQ(after.fixedUpdate - before.fixedUpdate, 1u);
  EXPECT_EQ(after.lateUpdate - before.lateUpdate, 1u);
  EXPECT_EQ(counter.updates, 1);
  EXPECT_EQ(derived.updates, 1);
  for (Quiet* q : quiet) EXPECT_EQ(q->woken, 1) << "a behaviour without per-frame code still wakes";

  // A removed behaviour is no longer visited, before or after the lists are compacted.
  w.remove(&counter.gameObject());
  const uint64_t mark = w.visits().update;
  w.frame(kStep);
  EXPECT_EQ(w.visits().update - mark, 1u);
}

// Per-frame calls keep the order the behaviours were added in, across removals and the lists'
// compaction, with behaviours without the call in between.
TEST(Visits, CallOrderIsTheOrderBehavioursWereAdded) {
  std::vector<std::string> j;
  World w;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 12; ++i) {
    GameObject& g = addJournal(w, "b" + std::to_string(i), j).gameObject();
    g.addComponent<Quiet>();
    objects.push_back(&g);
  }
  w.flushAwake();
  w.frame(kStep);
  // Most of them go, so the lists are compacted at the end of the frame.
  for (int i : {0, 2, 3, 5, 6, 8, 9, 10}) w.remove(objects[static_cast<size_t>(i)]);
  addJournal(w, "late", j);
  w.flushAwake();
  j.clear();
  w.frame(0.01f);  // no physics step
  EXPECT_EQ(
      j, (std::vector<std::string>{"late.start", "b1.update", "b4.update", "b7.update", "b11.update",
                                   "late.update", "b1.late", "b4.late", "b7.late", "b11.late", "late.late"}));
}

// Starts go in the order the behaviours were added: one shown during another's start() starts in
// the same pass when it was added later, and before the frame's updates either way.
TEST(Visits, StartsKeepTheOrderOfAddingWhenAStartShowsOthers) {
  std::vector<std::string> j;
  World w;
  Journal& before = addJournal(w, "before", j);
  before.gameObject().setActive(false);
  struct Shower : Behaviour {
    std::vector<std::string>* journal = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    void start() override {
      journal->push_back("shower.start");
      a->setActive(true);
      b->setActive(true);
    }
  };
  auto& shower = w.createObject("shower").addComponent<Shower>();
  Journal& after = addJournal(w, "after", j);
  after.gameObject().setActive(false);
  shower.journal = &j;
  shower.a = &before.gameObject();
  shower.b = &after.gameObject();
  w.flushAwake();
  w.frame(kStep);
  EXPECT_EQ(j, (std::vector<std::string>{"shower.start", "before.awake", "before.enable", "after.awake",
                                         "after.enable", "after.start", "after.fixed", "before.start",
                                         "before.update", "after.update", "before.late", "after.late"}));
}
