#pragma once
// The World is the running engine: every scene object, the clock, timed sequences, the scene
// build list, templates, the seeded random generator and the services (physics, input, audio,
// storage, platform). One World is current at a time; tests make their own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"
#include "engine/core/world_service.h"

namespace engine {

class PhysicsWorld;
class Input;
class AudioSystem;
class Storage;
class Platform;

// A template object: a builder that sets up a fresh object (and its children).
struct Prefab {
  std::string path;
  std::function<void(GameObject& root)> build;
};

using SceneBuilder = std::function<void(World&)>;

// A background scene load: progress climbs to 0.9 and waits there until the switch is allowed.
struct SceneLoad {
  int scene = -1;
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();
  static bool hasCurrent() { return current_ != nullptr; }
  static World* currentOrNull() { return current_; }
  // Tells this world from every other one made in the process (a handle keeps it).
  uint32_t serial() const { return serial_; }
  // Whether the id names an object of this world that has not been removed. O(1).
  bool isAlive(ObjectId id) const {
    return id.valid() && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].object;
  }

  // ---- objects
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // Copies a template at a position and rotation; nullptr (and a log line) when it is missing.
  GameObject* instantiate(const Prefab* prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Removes the object (and its children) at the end of this frame, or after `delay` seconds.
  void remove(GameObject* obj, float delay = 0.0f);
  GameObject* find(ObjectId id) const;
  GameObject* findByName(std::string_view name) const;               // shown objects only
  std::vector<GameObject*> findWithTag(std::string_view tag) const;  // shown objects only
  template <class T>
  T* findObjectOfType(bool includeHidden = false) const {
    for (GameObject* g : order_)
      if (g && !g->removalPending() && (includeHidden || g->activeInHierarchy()))
        if (auto* t = g->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
    std::vector<T*> out;
    for (GameObject* g : order_)
      if (g && !g->removalPending() && (includeHidden || g->activeInHierarchy()))
        if (auto* t = g->getComponent<T>()) out.push_back(t);
    return out;
  }
  // Visits every object not pending removal, in creation order (hidden ones too), without
  // allocating: the draw backends walk the scene with it every frame.
  template <class F>
  void forEachObject(F&& f) const {
    for (GameObject* g : order_)
      if (g && !g->removalPending()) f(*g);
  }
  size_t objectCount() const { return liveObjects_; }
  // Of the listed behaviours of class T (see kListedInWorld) that are shown and enabled: the
  // first in the objects' creation order whose object has the tag, else the first of all. Walks
  // only that short list, so it is cheap enough to ask every frame.
  template <class T>
  T* listedFirst(std::string_view tag) const {
    T* first = nullptr;
    T* tagged = nullptr;
    for (Behaviour* b : listed_) {
      auto* t = componentAs<T>(b);
      if (!t || !listedUsable(*b)) continue;
      if (listedCompare(*b, tag)) {
        if (!tagged || listedBefore(*b, *tagged)) tagged = t;
      } else if (!first || listedBefore(*b, *first)) {
        first = t;
      }
    }
    return tagged ? tagged : first;
  }
  // Wakes every component added since the last call (awake, then onEnable if shown).
  void flushAwake();

  // How many behaviours each per-frame phase has looked at so far (tests use it to see that
  // behaviours without code for a phase are passed over).
  struct Visits {
    uint64_t fixedUpdate = 0;
    uint64_t update = 0;
    uint64_t lateUpdate = 0;
  };
  const Visits& visits() const { return visits_; }

  // Wakes every resting behaviour of the object (the physics world calls it when its body wakes).
  void wakeResting(GameObject& g);
  // With resting not allowed every behaviour is woken and rest() does nothing: a run can be
  // compared with one in which nothing ever rests.
  void setRestingAllowed(bool allowed);
  bool restingAllowed() const { return restingAllowed_; }

  // ---- templates and resources
  void registerPrefab(std::string path, std::function<void(GameObject&)> build);
  const Prefab* loadPrefab(std::string_view path) const;  // nullptr when missing

  // ---- scenes
  void setBuildList(std::vector<SceneBuilder> scenes) { buildList_ = std::move(scenes); }
  int sceneCount() const { return static_cast<int>(buildList_.size()); }
  int currentScene() const { return currentScene_; }
  // Loads at once: the switch happens at the end of this frame (or now, outside a frame).
  bool loadScene(int index);
  std::shared_ptr<SceneLoad> loadSceneAsync(int index);

  // ---- clock and frames
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Random& random() { return random_; }
  // One whole frame in the engine's frame order. `input` runs first (may be empty).
  void frame(float unscaledDt, const std::function<void()>& input = {});
  bool inFrame() const { return inFrame_; }
  // Ends the run: every behaviour gets onApplicationQuit once; the loops stop.
  void quit();
  bool quitRequested() const { return quit_; }

  // ---- timed sequences and delayed calls
  void startSequence(ObjectId owner, Sequence seq);
  void invoke(ObjectId owner, float seconds, std::function<void()> fn);
  void stopSequences(ObjectId owner);
  size_t runningSequences() const;

  // ---- services: wired in by the app layer (wireDefaultServices), which may swap backends.
  // The setters are templates so that only their callers, who hold the full types, convert them.
  PhysicsWorld& physics() { return *physics_; }
  Input& input() { return *input_; }
  AudioSystem& audio() { return *audio_; }
  Platform& platform() { return *platform_; }
  // Storage is optional in tests: a store in memory unless the app gives one.
  Storage& storage();
  template <class P>
  void setPhysics(std::unique_ptr<P> p) {
    physics_ = p.get();
    own(kPhysicsService, std::move(p));
  }
  template <class I>
  void setInput(std::unique_ptr<I> i) {
    input_ = i.get();
    own(kInputService, std::move(i));
  }
  template <class A>
  void setAudio(std::unique_ptr<A> a) {
    if (!a) return;
    // A new backend keeps the old one's choice of recording plays (off in the game itself).
    a->carryOverFrom(audio_);
    audio_ = a.get();
    own(kAudioService, std::move(a));
  }
  template <class P>
  void setPlatform(std::unique_ptr<P> p) {
    if (!p) return;
    platform_ = p.get();
    own(kPlatformService, std::move(p));
  }
  template <class S>
  void setStorage(std::unique_ptr<S> s) {
    storage_ = s.get();
    own(kStorageService, std::move(s));
  }

  // Frame-order hooks for engine backends (UI hit testing, render). Called every frame.
  std::function<void()> afterInputHook;

  // ---- run-wide state of the layers above the engine
  // One value per type, made (value-initialised) on first use and kept until the world goes,
  // after its objects: state that lives as long as the run is reached from the world that owns
  // it, never from a global, so a second world (a test's, a worker's) starts with its own.
  template <class T>
  T& runState() {
    if (T* t = findRunState<T>()) return *t;
    T* made = new T();
    runStates_.push_back({&RunStateKey<T>::id, std::unique_ptr<void, void (*)(void*)>(
                                                   made, [](void* v) { delete static_cast<T*>(v); })});
    return *made;
  }
  // The value if it has been made; null otherwise (asking does not make it).
  template <class T>
  T* findRunState() const {
    for (const RunStateSlot& s : runStates_)
      if (s.key == &RunStateKey<T>::id) return static_cast<T*>(s.value.get());
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Behaviour;
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct SequenceEntry {
    Sequence::Handle handle;
    ObjectId owner;
    // Times on the exact clock: whether a wait is over never depends on how long the run has been
    // going (the float clock's rounding would move it by a frame, and a replay with it).
    double wakeTime = 0.0;
    long wakeFrame = 0;
    bool alive = true;
  };
  struct DelayedCall {
    ObjectId owner;
    double dueTime = 0.0;
    std::function<void()> fn;
    bool alive = true;
  };
  struct DelayedRemoval {
    ObjectId target;
    double dueTime = 0.0;
  };

  // A behaviour waiting to be woken or started, with its registration order: these lists stay
  // sorted by it, so they are visited in the order the behaviours were added, as the whole list
  // of behaviours would be.
  struct Queued {
    uint64_t serial = 0;
    Behaviour* b = nullptr;  // null once taken out
  };
  enum List : int { kAll = 0, kFixed = 1, kUpdate = 2, kLate = 3 };
  // A place in a list: the behaviour (null once removed) and whether it rests. A resting one
  // keeps its place, so waking it restores the order in O(1), and is passed over without
  // touching the behaviour itself.
  struct Listed {
    Behaviour* b = nullptr;
    bool resting = false;
  };

  void registerBehaviour(Behaviour* b, uint8_t phases);
  static bool listedUsable(const Behaviour& b);
  static bool listedCompare(const Behaviour& b, std::string_view tag);
  static bool listedBefore(const Behaviour& a, const Behaviour& b);
  void setResting(Behaviour* b, bool resting);
  void activeChanged(GameObject& g);
  static void enqueue(std::vector<Queued>& q, Behaviour* b);
  static void dequeue(std::vector<Queued>& q, Behaviour* b);
  void unlist(Behaviour* b);
  void compactLists(bool always);
  void runStarts();
  void runFixedSteps();
  void runPhase(List list, void (Behaviour::*call)(), uint64_t& visits);
  void runSequences();
  void schedule(SequenceEntry& e);
  void endFrame();
  void destroyNow(GameObject* g);
  void destroyRecursive(GameObject* g);
  void switchScene(int index);
  void advanceLoads();

  // A distinct address per type names its slot (no type names, no RTTI).
  template <class T>
  struct RunStateKey {
    static constexpr char id = 0;
  };
  struct RunStateSlot {
    const void* key;
    std::unique_ptr<void, void (*)(void*)> value;
  };

  // Per thread: a worker may run worlds of its own (a daily level's proof) beside the game's.
  static inline thread_local World* current_ = nullptr;
  uint32_t serial_ = 0;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<GameObject*> order_;  // creation order; a removed object leaves a null
  size_t orderHoles_ = 0;
  size_t liveObjects_ = 0;
  // All behaviours, and per phase those whose class overrides it, in registration order; a
  // removed one leaves a null. Compacted at the end of a frame once the holes are many.
  std::vector<Listed> lists_[4];
  size_t listHoles_[4] = {0, 0, 0, 0};
  uint64_t nextSerial_ = 1;
  // Behaviours of shown objects not yet woken, and woken behaviours of shown objects not yet
  // started. Hidden ones join when their object is shown.
  std::vector<Behaviour*> listed_;  // behaviours of kListedInWorld classes, in registration order
  std::vector<Queued> toAwake_;
  std::vector<Queued> toStart_;
  std::vector<ObjectId> toRemove_;
  std::vector<ObjectId> doomed_;  // children of objects being removed (reused, never shrinks)
  std::vector<DelayedRemoval> delayedRemovals_;
  std::vector<SequenceEntry> sequences_;
  std::vector<DelayedCall> delayed_;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs_;
  std::vector<SceneBuilder> buildList_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  int currentScene_ = -1;
  bool awaking_ = false;  // flushAwake is running: removals outside a frame wait for its end
  int pendingScene_ = -1;
  TimeState time_;
  Random random_;
  bool inFrame_ = false;
  bool quit_ = false;
  bool restingAllowed_ = true;
  Visits visits_;
  World* previous_ = nullptr;

  // Owned in this order, which is also the order their frame moments run in.
  enum ServiceSlot {
    kPhysicsService,
    kInputService,
    kAudioService,
    kPlatformService,
    kStorageService,
    kServices
  };
  void own(ServiceSlot slot, std::unique_ptr<WorldService> service);
  void holdRemovals();
  void releaseRemovals();
  std::unique_ptr<WorldService> services_[kServices];
  PhysicsWorld* physics_ = nullptr;
  Input* input_ = nullptr;
  AudioSystem* audio_ = nullptr;
  Platform* platform_ = nullptr;
  Storage* storage_ = nullptr;
  // Last made, first gone (see ~World).
  std::vector<RunStateSlot> runStates_;
};

}  // namespace engine
