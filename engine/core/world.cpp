#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

World::World() : previous_(g_current) {
  g_current = this;
  slots_.reserve(256);
  order_.reserve(256);
  behaviours_.reserve(512);
  toAwake_.reserve(64);
  toRemove_.reserve(64);
  sequences_.reserve(64);
  delayed_.reserve(32);
  physics_ = std::make_unique<PhysicsWorld>();
  input_ = std::make_unique<Input>();
  audio_ = std::make_unique<SilentAudio>();
  platform_ = std::make_unique<Platform>();
}

World::~World() {
  World* saved = g_current;
  g_current = this;
  for (auto& e : sequences_)
    if (e.alive && e.handle) e.handle.destroy();
  sequences_.clear();
  delayed_.clear();
  for (GameObject* g : order_)
    if (g && !g->transform().parent()) destroyRecursive(g);
  slots_.clear();
  physics_.reset();
  g_current = (saved == this) ? previous_ : saved;
}

World& World::current() {
  assert(g_current && "no current World");
  return *g_current;
}
bool World::hasCurrent() { return g_current != nullptr; }

bool World::isAlive(ObjectId id) {
  if (!g_current || !id.valid()) return false;
  const auto& slots = g_current->slots_;
  return id.index < slots.size() && slots[id.index].generation == id.generation && slots[id.index].object;
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, Transform* parent) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation}, std::move(name));
  GameObject* g = slot.object.get();
  order_.push_back(g);
  if (parent) g->transform().setParent(parent, false);
  return *g;
}

GameObject* World::instantiate(const Prefab* prefab, Vec3 position, Quat rotation, Transform* parent) {
  if (!prefab || !prefab->build) {
    logError("instantiate: the template is missing; nothing was created");
    return nullptr;
  }
  std::string_view path = prefab->path;
  auto slash = path.rfind('/');
  GameObject& g =
      createObject(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), parent);
  g.transform().setPosition(position);
  g.transform().setRotation(rotation);
  prefab->build(g);
  // The builder may place the root; the copy goes where it was asked for.
  g.transform().setPosition(position);
  g.transform().setRotation(rotation);
  flushAwake();
  return &g;
}

void World::remove(GameObject* obj, float delay) {
  if (!obj || !isAlive(obj->id()) || obj->removePending_) return;
  if (delay > 0.0f) {
    delayedRemovals_.push_back({obj->id(), time_.time + delay});
    return;
  }
  obj->removePending_ = true;
  toRemove_.push_back(obj);
  // While behaviours are being woken the one asking may be on this very object: it goes once
  // the waking is over.
  if (!inFrame_ && !awaking_) endFrame();
}

GameObject* World::find(ObjectId id) const {
  if (!id.valid() || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

GameObject* World::findByName(std::string_view name) const {
  for (GameObject* g : order_)
    if (g && !g->removalPending() && g->activeInHierarchy() && g->name() == name) return g;
  return nullptr;
}

std::vector<GameObject*> World::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* g : order_)
    if (g && !g->removalPending() && g->activeInHierarchy() && g->tag() == tag) out.push_back(g);
  return out;
}

size_t World::objectCount() const {
  return static_cast<size_t>(
      std::count_if(order_.begin(), order_.end(), [](GameObject* g) { return g != nullptr; }));
}

void World::registerBehaviour(Behaviour* b) {
  behaviours_.push_back(b);
  toAwake_.push_back(b);
}

void World::flushAwake() {
  const bool outer = !awaking_;
  awaking_ = true;
  // Behaviours of hidden objects wake when their object is first shown.
  for (size_t i = 0; i < toAwake_.size(); ++i) {
    Behaviour* b = toAwake_[i];
    if (!b || b->awoken_) {
      toAwake_[i] = nullptr;
      continue;
    }
    if (b->gameObject().removalPending() || !b->gameObject().activeInHierarchy()) continue;
    b->awoken_ = true;
    toAwake_[i] = nullptr;
    b->awake();
    if (b->enabled_ && !b->gameObject().removalPending() && b->gameObject().activeInHierarchy())
      b->onEnable();
  }
  std::erase(toAwake_, nullptr);
  if (outer) {
    awaking_ = false;
    // Objects removed while waking, outside a frame, go now, as a removal there always does.
    if (!inFrame_ && !toRemove_.empty()) endFrame();
  }
}

// ---------------------------------------------------------------- templates

void World::registerPrefab(std::string path, std::function<void(GameObject&)> build) {
  auto p = std::make_unique<Prefab>();
  p->path = path;
  p->build = std::move(build);
  prefabs_[std::move(path)] = std::move(p);
}

const Prefab* World::loadPrefab(std::string_view path) const {
  auto it = prefabs_.find(path);
  return it == prefabs_.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- scenes

bool World::loadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    logError("loadScene: scene " + std::to_string(index) + " is not in the build list (" +
             std::to_string(sceneCount()) + " scenes); nothing loaded");
    return false;
  }
  if (inFrame_)
    pendingScene_ = index;
  else
    switchScene(index);
  return true;
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(int index) {
  if (index < 0 || index >= sceneCount()) {
    logError("loadSceneAsync: scene " + std::to_string(index) + " is not in the build list (" +
             std::to_string(sceneCount()) + " scenes); nothing loaded");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->scene = index;
  loads_.push_back(load);
  return load;
}

void World::advanceLoads() {
  for (auto& l : loads_) {
    // Preparation takes a few frames; the switch then waits at 0.9 until it is allowed.
    l->progress = std::min(0.9f, l->progress + 0.3f);
    if (l->progress >= 0.9f && l->allowSceneActivation && pendingScene_ < 0) {
      pendingScene_ = l->scene;
      l->progress = 1.0f;
      l->isDone = true;
    }
  }
  std::erase_if(loads_, [](const std::shared_ptr<SceneLoad>& l) { return l->isDone; });
}

void World::switchScene(int index) {
  std::vector<GameObject*> roots;
  for (GameObject* g : order_)
    if (g && !g->transform().parent() && !g->keep_) roots.push_back(g);
  for (GameObject* g : roots)
    if (isAlive(g->id())) destroyRecursive(g);
  std::erase(order_, nullptr);
  std::erase(behaviours_, nullptr);
  currentScene_ = index;
  buildList_[static_cast<size_t>(index)](*this);
  flushAwake();
}

// ---------------------------------------------------------------- frame

void World::frame(float dt, const std::function<void()>& input) {
  World* saved = g_current;
  g_current = this;
  inFrame_ = true;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  input_->beginFrame();
  if (input) input();
  if (afterInputHook) afterInputHook();

  flushAwake();
  runStarts();
  runFixedSteps();

  flushAwake();
  runStarts();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->update();
  }
  flushAwake();
  runSequences();
  flushAwake();
  n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->lateUpdate();
  }
  audio_->update(dt);
  advanceLoads();
  endFrame();
  inFrame_ = false;
  g_current = saved;
}

void World::runStarts() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_ && !b->started_ && b->isActiveAndEnabled()) {
      b->started_ = true;
      b->start();
    }
  }
}

void World::runFixedSteps() {
  TimeState& t = time_;
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-5f) {
    if (steps == t.maxFixedStepsPerFrame) {
      t.fixedAccumulator = 0.0f;  // drop the backlog rather than spiral
      break;
    }
    t.inFixedStep = true;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->started_ && b->isActiveAndEnabled()) b->fixedUpdate();
    }
    physics_->step(t.fixedDeltaTime);
    t.inFixedStep = false;
    physics_->dispatchEvents();
    t.fixedAccumulator -= t.fixedDeltaTime;
    ++steps;
  }
  if (t.fixedAccumulator < 0.0f) t.fixedAccumulator = 0.0f;
}

// ---------------------------------------------------------------- sequences

void World::schedule(SequenceEntry& e) {
  auto& p = e.handle.promise();
  if (p.wait == Sequence::promise_type::Wait::Seconds)
    e.wakeTime = time_.time + p.seconds;
  else
    e.wakeFrame = time_.frameCount + 1;
}

void World::startSequence(ObjectId owner, Sequence seq) {
  Sequence::Handle h = seq.release();
  if (!h) return;
  if (!isAlive(owner)) {
    h.destroy();
    return;
  }
  sequences_.push_back({h, owner, 0.0f, 0, true});
  size_t idx = sequences_.size() - 1;
  h.resume();  // runs at once up to its first wait
  SequenceEntry& e = sequences_[idx];
  if (h.done()) {
    h.destroy();
    e.alive = false;
    e.handle = {};
  } else {
    schedule(e);
  }
}

void World::invoke(ObjectId owner, float seconds, std::function<void()> fn) {
  if (!isAlive(owner) || !fn) return;
  delayed_.push_back({owner, time_.time + seconds, std::move(fn), true});
}

void World::stopSequences(ObjectId owner) {
  for (auto& e : sequences_)
    if (e.alive && e.owner == owner) {
      e.alive = false;
      if (e.handle) e.handle.destroy();
      e.handle = {};
    }
  for (auto& d : delayed_)
    if (d.owner == owner) d.alive = false;
}

size_t World::runningSequences() const {
  return static_cast<size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](const SequenceEntry& e) { return e.alive; }));
}

void World::runSequences() {
  for (size_t i = 0; i < sequences_.size(); ++i) {
    SequenceEntry* e = &sequences_[i];
    if (!e->alive) continue;
    GameObject* owner = find(e->owner);
    // A sequence dies with its object, and stops when the object is hidden.
    if (!owner || !owner->activeInHierarchy()) {
      e->alive = false;
      e->handle.destroy();
      e->handle = {};
      continue;
    }
    auto wait = e->handle.promise().wait;
    bool due = wait == Sequence::promise_type::Wait::Seconds ? time_.time >= e->wakeTime - 1e-6f
                                                             : time_.frameCount >= e->wakeFrame;
    if (!due) continue;
    Sequence::Handle h = e->handle;
    h.resume();
    e = &sequences_[i];  // resuming may have started other sequences
    if (h.done()) {
      h.destroy();
      e->alive = false;
      e->handle = {};
    } else {
      schedule(*e);
    }
  }
  std::erase_if(sequences_, [](const SequenceEntry& e) { return !e.alive; });

  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (!delayed_[i].alive) continue;
    if (!isAlive(delayed_[i].owner)) {
      delayed_[i].alive = false;
      continue;
    }
    if (time_.time + 1e-6f < delayed_[i].dueTime) continue;
    delayed_[i].alive = false;
    std::function<void()> fn = std::move(delayed_[i].fn);
    fn();
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return !d.alive; });
}

// ---------------------------------------------------------------- removal

void World::endFrame() {
  for (auto& r : delayedRemovals_)
    if (time_.time + 1e-6f >= r.dueTime) {
      if (GameObject* g = find(r.target); g && !g->removePending_) {
        g->removePending_ = true;
        toRemove_.push_back(g);
      }
      r.dueTime = -1.0f;
    }
  std::erase_if(delayedRemovals_, [](const DelayedRemoval& r) { return r.dueTime < 0.0f; });

  bool removed = false;
  while (!toRemove_.empty()) {
    GameObject* g = toRemove_.back();
    toRemove_.pop_back();
    // The object may already be gone with a removed parent.
    bool alive = false;
    for (const Slot& s : slots_)
      if (s.object.get() == g) alive = true;
    if (alive) {
      destroyRecursive(g);
      removed = true;
    }
  }
  if (pendingScene_ >= 0) {
    int s = pendingScene_;
    pendingScene_ = -1;
    switchScene(s);
    removed = true;
  }
  if (removed) {
    std::erase(order_, nullptr);
    std::erase(behaviours_, nullptr);
  }
}

void World::destroyRecursive(GameObject* g) {
  std::vector<Transform*> kids = g->transform().children();
  for (Transform* c : kids) destroyRecursive(&c->gameObject());
  destroyNow(g);
}

void World::destroyNow(GameObject* g) {
  stopSequences(g->id());
  bool shown = g->activeInHierarchy();
  for (auto& c : g->components_) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b || !b->awoken_) continue;
    if (shown && b->enabled_) b->onDisable();
    b->onDestroy();
  }
  for (auto& c : g->components_) {
    Component* raw = c.get();
    std::replace(behaviours_.begin(), behaviours_.end(),
                 static_cast<Behaviour*>(dynamic_cast<Behaviour*>(raw)), static_cast<Behaviour*>(nullptr));
    if (auto* b = dynamic_cast<Behaviour*>(raw))
      std::replace(toAwake_.begin(), toAwake_.end(), b, static_cast<Behaviour*>(nullptr));
  }
  g->transform().setParent(nullptr, false);
  for (auto& o : order_)
    if (o == g) o = nullptr;
  std::erase(toRemove_, g);
  ObjectId id = g->id();
  Slot& slot = slots_[id.index];
  slot.object.reset();
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(id.index);
}

void World::quit() {
  if (quit_) return;
  quit_ = true;
  World* saved = g_current;
  g_current = this;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]; b && b->awoken_) b->onApplicationQuit();
  g_current = saved;
}

// ---------------------------------------------------------------- services

void World::setAudio(std::unique_ptr<AudioSystem> a) {
  if (!a) return;
  // A new backend keeps the old one's choice of recording plays (off in the game itself).
  a->recordHistory = audio_->recordHistory;
  audio_ = std::move(a);
}
void World::setPlatform(std::unique_ptr<Platform> p) {
  if (p) platform_ = std::move(p);
}
Storage& World::storage() {
  if (!storage_) storage_ = Storage::inMemoryStore();
  return *storage_;
}
void World::setStorage(std::unique_ptr<Storage> s) { storage_ = std::move(s); }

}  // namespace engine
