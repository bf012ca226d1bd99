#pragma once
// Inside of the physics world: one Bullet body per simulated collider, the pair bookkeeping
// behind collision exits, and the sync between scene placements and Bullet. Only the physics
// sources (and tests that need to look at a body's sleep state) include this.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/change_watch.h"
#include "engine/core/object_id.h"
#include "engine/math/math.h"
#include "engine/physics/bounce_keeping_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

// Below this separation a contact point counts as touching. Bullet keeps points alive up to its
// breaking threshold (0.02), so a body drifting off a surface would otherwise "touch" for a while.
inline constexpr float kTouchDistance = 0.005f;

struct PhysicsWorld::Impl {
  enum class Kind { Static, Dynamic, Kinematic };

  // A collider that is in the Bullet world.
  struct Entry {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's placement, read every step
    RigidBody* body = nullptr;       // null for a static collider
    ObjectId object;
    uint32_t slot = 0;
    Kind kind = Kind::Static;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rb;
    Vec3 offset{0.0f};  // collider centre in the object's frame, already scaled
    // The object's placement as we last read or wrote it: a difference means game code moved it.
    Vec3 syncedPos{0.0f};
    Quat syncedRot{1.0f, 0.0f, 0.0f, 0.0f};
    // A static collider's chain of local placements (its object and each parent, up to the root)
    // as last read: an unmoved chain means an unmoved collider, which costs a few compares
    // instead of a world placement each step. Depth 0: not kept (a chain deeper than the array).
    struct Link {
      const Transform* transform = nullptr;
      Vec3 position{0.0f};
      Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
      Vec3 scale{1.0f};
    };
    std::array<Link, 4> chain{};
    uint8_t chainDepth = 0;
    // Body settings as last handed to Bullet, so a changed field is noticed before the step.
    float mass = 0.0f;
    bool useGravity = true;
    bool frozen = false;
    // Its placement, collider and body are watched (see beforeStep); otherwise, like a kinematic
    // body or one with a parent, it is looked at every step (inAlways: listed in `always`).
    bool watched = false;
    bool inAlways = false;
    uint32_t checkedAt = 0;  // the step it was last looked at, so once a step
  };

  struct Exit {
    ObjectId a, b;
    Vec3 relativeVelocity{0.0f};  // a's velocity minus b's when they came apart
  };

  Impl();
  ~Impl();

  Entry* entryOf(const Collider& c) const;
  void add(Collider& c);
  void remove(Collider& c);
  void switchKind(Entry& e, Kind kind);
  void beforeStep(float dt);
  void check(Entry& e, float dt);
  static bool needsEveryStep(const Entry& e);
  void afterStep();
  void collectExits();
  void purgeLeft();
  void leaveNow();
  void releaseRemovals();

  btTransform placementOf(const Entry& e) const;
  static bool chainUnchanged(const Entry& e);
  static void noteChain(Entry& e);
  void readPlacement(Entry& e, Vec3& pos, Quat& rot) const;

  // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.4 MB that
  // it writes through at construction: a third of a headless run's start. A play has a few
  // hundred bodies at most; past the pools Bullet takes its memory from the heap.
  static btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  btDefaultCollisionConfiguration config{collisionPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  BounceKeepingWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<Entry>> slots;  // index = Entry::slot; null when free
  std::vector<uint32_t> freeSlots;
  // A collider left since touchingBefore was last purged of its pairs.
  bool purgeDue = false;
  // While removals are held, colliders that leave keep their Bullet body here until the release.
  int removalsHeld = 0;
  std::vector<std::unique_ptr<Entry>> pendingLeave;
  // Touching pairs as sorted keys (low slot << 32 | high slot), this step and the one before.
  std::vector<uint64_t> touching;
  std::vector<uint64_t> touchingBefore;
  std::vector<uint64_t> ended;
  std::vector<Exit> exits;
  std::vector<Entry*> moved;  // afterStep's bodies that moved in the step
  // What beforeStep looks at: the slots game code changed (tags of the watch), joined since the
  // last step (due), awake after it (awake), or looked at every step (always).
  ChangeWatch watch;
  std::vector<uint32_t> due;
  std::vector<uint32_t> awake;
  std::vector<uint32_t> always;
  std::vector<uint32_t> visit;
  uint32_t checkStamp = 0;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
