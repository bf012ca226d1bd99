/*
 * Checks that memory freed by Bullet is kept and handed out again, with the count of heap
 * allocations as the measure. One test drives the aligned allocator directly after install(), the
 * other runs a whole World and expects the count to stand still once the scene has settled.
 */
#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

using namespace engine;

TEST(BulletMemory, FreedBlocksComeBackWithoutTouchingTheHeap) {
  bullet_memory::install();
  struct Case {
    size_t first, second;
    bool reused;
  };
  const Case cases[] = {
      {100, 100, true},               // same size
      {100, 90, true},                // same size class
      {100, 1000, false},             // a bigger class needs its own block
      {100 << 20, 100 << 20, false},  // too big to keep: straight to the heap each time
  };
  for (const Case& c : cases) {
    void* a = btAlignedAlloc(c.first, 16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    btAlignedFree(a);
    // Read after the free, so the comparison covers the second request alone, whether or not the
    // first one reached the heap.
    long before = bullet_memory::heapAllocations();
    void* b = btAlignedAlloc(c.second, 16);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bullet_memory::heapAllocations() == before, c.reused) << c.first << " then " << c.second;
    btAlignedFree(b);
  }
}

TEST(BulletMemory, SteadyPhysicsStepsTakeNothingFromTheHeap) {
  World w;
  GameObject& ground = w.createObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {40, 1, 40};
  // Neighbours are 0.3 apart but 0.5 across, so once down they push against each other as well as
  // the ground.
  for (int i = 0; i < 6; ++i) {
    GameObject& g = w.createObject("ball");
    g.transform().setPosition({static_cast<float>(i) * 0.3f, 0.3f + static_cast<float>(i), 0});
    g.addComponent<RigidBody>();
    g.addComponent<SphereCollider>().radius = 0.25f;
  }
  w.flushAwake();
  for (int i = 0; i < 120; ++i) w.frame(0.02f);  // settle: every pair and buffer exists
  long before = bullet_memory::heapAllocations();
  for (int i = 0; i < 120; ++i) w.frame(0.02f);
  EXPECT_EQ(bullet_memory::heapAllocations(), before);
}
