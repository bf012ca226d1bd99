// Change watches: told once of each watched thing that changed since the last clear, by every
// way of setting a placement, and safe whichever of the watch and the watched goes first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/change_watch.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

TEST(ChangeWatch, ListsEachChangedThingOnceUntilClearedThenAgain) {
  ChangeHooks a, b, c;
  ChangeWatch watch;
  ASSERT_TRUE(watch.watch(a, 10));
  ASSERT_TRUE(watch.watch(b, 20));
  ASSERT_TRUE(watch.watch(c, 30));
  EXPECT_TRUE(watch.changes().empty());
  b.changed();
  a.changed();
  b.changed();
  a.changed();
  EXPECT_EQ(watch.changes(), (std::vector<int>{20, 10})) << "in order of first change, once each";
  watch.clear();
  EXPECT_TRUE(watch.changes().empty());
  a.changed();
  EXPECT_EQ(watch.changes(), (std::vector<int>{10})) << "a change after the clear is listed again";
  // The change to a made before this is still listed, so the clear that follows is needed to show
  // that later changes go unheard.
  watch.unwatch(a);
  watch.clear();
  a.changed();
  c.changed();
  EXPECT_EQ(watch.changes(), (std::vector<int>{30})) << "no longer watched";
}

TEST(ChangeWatch, TwoWatchesHearIndependentlyAndAThirdIsRefused) {
  ChangeHooks hooks;
  ChangeWatch first, second, third;
  ASSERT_TRUE(first.watch(hooks, 1));
  ASSERT_TRUE(second.watch(hooks, 2));
  // Two watches already fill the hooks' places, so a refused watcher gets no word of changes.
  EXPECT_FALSE(third.watch(hooks, 3)) << "its watcher must look at it itself";
  // Must succeed although both places are taken: the watch is recognised as already there and
  // needs no new one.
  EXPECT_TRUE(first.watch(hooks, 4)) << "watching again only changes the tag";
  hooks.changed();
  first.clear();
  // The first watch lists this change after its clear; the second still holds the earlier one and
  // must not list it twice.
  hooks.changed();
  EXPECT_TRUE(first.changes() == std::vector<int>{4});
  EXPECT_TRUE(second.changes() == std::vector<int>{2}) << "one clear does not clear the other";
  EXPECT_TRUE(third.changes().empty());
}

// Whichever goes first, the other is left with nothing dangling (ASan would see it), and a crowd
// leaving in any order keeps the watch's list of the rest whole.
TEST(ChangeWatch, EitherSideMayGoFirst) {
  {
    auto hooks = std::make_unique<ChangeHooks>();
    {
      ChangeWatch watch;
      ASSERT_TRUE(watch.watch(*hooks, 1));
    }
    // The watch is already destroyed here, so this change must not reach for it.
    hooks->changed();
  }
  ChangeWatch watch;
  std::vector<std::unique_ptr<ChangeHooks>> crowd;
  for (int i = 0; i < 6; ++i) {
    crowd.push_back(std::make_unique<ChangeHooks>());
    ASSERT_TRUE(watch.watch(*crowd.back(), i));
  }
  // Takes one from the middle, the last and the first in turn, leaving tags 2, 3 and 4. The
  // emptied pointers stay in the vector, hence the null test in the loop below.
  crowd[1].reset();
  crowd[5].reset();
  crowd[0].reset();
  EXPECT_EQ(watch.watched(), 3);
  for (auto& h : crowd)
    if (h) h->changed();
  EXPECT_EQ(watch.changes(), (std::vector<int>{2, 3, 4}));
  // Here the watched things go while the watch lives on, the reverse of the first block.
  crowd.clear();
  EXPECT_EQ(watch.watched(), 0);
}

TEST(ChangeWatch, EveryWayOfSettingAPlacementIsHeardAndAParentsMoveIsNot) {
  World w;
  GameObject& parent = w.createObject("parent");
  GameObject& other = w.createObject("other");
  GameObject& child = w.createObject("child");
  child.transform().setParent(&parent.transform());
  ChangeWatch watch;
  ASSERT_TRUE(watch.watch(child.transform().changeHooks(), 7));
  // The new parent must come last: the check after the loop moves "other" and proves something
  // only once the child hangs under it.
  const std::vector<std::pair<std::string, std::function<void(Transform&)>>> sets = {
      {"position", [](Transform& t) { t.setPosition(Vec3(1.0f, 0.0f, 0.0f)); }},
      {"rotation", [](Transform& t) { t.setRotation(Quat(0.0f, 0.0f, 1.0f, 0.0f)); }},
      {"local position", [](Transform& t) { t.setLocalPosition(Vec3(0.0f, 2.0f, 0.0f)); }},
      {"local rotation", [](Transform& t) { t.setLocalRotation(Quat(0.0f, 1.0f, 0.0f, 0.0f)); }},
      {"local scale", [](Transform& t) { t.setLocalScale(Vec3(2.0f)); }},
      {"look at", [](Transform& t) { t.lookAt(Vec3(5.0f, 0.0f, 5.0f)); }},
      {"new parent", [&](Transform& t) { t.setParent(&other.transform(), false); }},
  };
  for (const auto& [name, set] : sets) {
    // Without this clear, the 7 left by the previous setter would let a silent one pass.
    watch.clear();
    set(child.transform());
    EXPECT_EQ(watch.changes(), (std::vector<int>{7})) << name;
  }
  watch.clear();
  // The child moves in the world along with its parent, yet none of its own setters ran, so a
  // watcher that needs world positions must watch the parents too.
  other.transform().setPosition(Vec3(9.0f, 0.0f, 0.0f));
  EXPECT_TRUE(watch.changes().empty()) << "a watch of a placement is not told of its parent's moves";
}

}  // namespace
