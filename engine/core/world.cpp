#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

namespace {
uint32_t g_worldsMade = 0;
}

World::World() : serial_(++g_worldsMade), previous_(current_) {
  current_ = this;
  slots_.reserve(256);
  order_.reserve(256);
  lists_[kAll].reserve(512);
  for (int l = kFixed; l <= kLate; ++l) lists_[l].reserve(64);
  toAwake_.reserve(128);
  toStart_.reserve(128);
  toRemove_.reserve(64);
  doomed_.reserve(64);
  sequences_.reserve(64);
  delayed_.reserve(32);
  wireDefaultServices(*this);
}

World::~World() {
  World* saved = current_;
  current_ = this;
  for (auto& e : sequences_)
    if (e.alive && e.handle) e.handle.destroy();
  sequences_.clear();
  delayed_.clear();
  // By index: a handler of the teardown may still add objects.
  holdRemovals();
  for (size_t i = 0; i < order_.size(); ++i)
    if (GameObject* g = order_[i]; g && !g->transform().parent()) destroyRecursive(g);
  releaseRemovals();
  slots_.clear();
  // After the objects, which may still reach it as they go; the latest first, as the values
  // were made in the order they came to need each other.
  while (!runStates_.empty()) {
    std::unique_ptr<void, void (*)(void*)> last = std::move(runStates_.back().value);
    runStates_.pop_back();
    last.reset();
  }
  // Last wired first: the store and platform go before the audio, input and physics.
  for (int i = kServices - 1; i >= 0; --i) services_[i].reset();
  current_ = (saved == this) ? previous_ : saved;
}

World& World::current() {
  assert(current_ && "no current World");
  return *current_;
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
  g->orderIndex_ = static_cast<uint32_t>(order_.size());
  order_.push_back(g);
  ++liveObjects_;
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
    delayedRemovals_.push_back({obj->id(), time_.exactTime + static_cast<double>(delay)});
    return;
  }
  obj->removePending_ = true;
  toRemove_.push_back(obj->id());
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

void World::registerBehaviour(Behaviour* b, uint8_t phases) {
  b->serial_ = nextSerial_++;
  b->phases_ = phases;
  const auto add = [b, this](List l) {
    b->listIndex_[l] = static_cast<uint32_t>(lists_[l].size());
    lists_[l].push_back({b, false});
  };
  add(kAll);
  if (phases & kPhaseFixedUpdate) add(kFixed);
  if (phases & kPhaseUpdate) add(kUpdate);
  if (phases & kPhaseLateUpdate) add(kLate);
  if (phases & kListedInWorld) listed_.push_back(b);
  // Behaviours of hidden objects wait out of the list until their object is shown.
  if (b->gameObject().activeInHierarchy()) enqueue(toAwake_, b);
  b->wakeQueued_ = b->gameObject().activeInHierarchy();
}

bool World::listedUsable(const Behaviour& b) {
  const GameObject& g = b.gameObject();
  return !g.removalPending() && b.isActiveAndEnabled();
}
bool World::listedCompare(const Behaviour& b, std::string_view tag) { return b.gameObject().compareTag(tag); }
bool World::listedBefore(const Behaviour& a, const Behaviour& b) {
  const uint32_t ia = a.gameObject().orderIndex_, ib = b.gameObject().orderIndex_;
  return ia != ib ? ia < ib : a.serial_ < b.serial_;
}

// Only the per-phase places change: a resting behaviour is still counted among all of them.
void World::setResting(Behaviour* b, bool resting) {
  b->resting_ = resting;
  GameObject& g = b->gameObject();
  if (resting)
    ++g.resting_;
  else
    --g.resting_;
  if (b->phases_ & kPhaseFixedUpdate) lists_[kFixed][b->listIndex_[kFixed]].resting = resting;
  if (b->phases_ & kPhaseUpdate) lists_[kUpdate][b->listIndex_[kUpdate]].resting = resting;
  if (b->phases_ & kPhaseLateUpdate) lists_[kLate][b->listIndex_[kLate]].resting = resting;
}

void World::setRestingAllowed(bool allowed) {
  restingAllowed_ = allowed;
  if (allowed) return;
  for (const Listed& e : lists_[kAll])
    if (e.b && e.b->resting_) setResting(e.b, false);
}

void World::wakeResting(GameObject& g) {
  for (auto& c : g.components_) {
    if (g.resting_ == 0) return;
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->resting_) setResting(b, false);
  }
}

// Sorted by serial; a new behaviour has the highest one, so this is nearly always an append.
void World::enqueue(std::vector<Queued>& q, Behaviour* b) {
  const Queued e{b->serial_, b};
  if (q.empty() || q.back().serial < e.serial) {
    q.push_back(e);
    return;
  }
  auto at = std::upper_bound(q.begin(), q.end(), e.serial,
                             [](uint64_t s, const Queued& x) { return s < x.serial; });
  q.insert(at, e);
}

void World::dequeue(std::vector<Queued>& q, Behaviour* b) {
  auto it = std::lower_bound(q.begin(), q.end(), b->serial_,
                             [](const Queued& x, uint64_t s) { return x.serial < s; });
  for (; it != q.end() && it->serial == b->serial_; ++it)
    if (it->b == b) {
      it->b = nullptr;
      return;
    }
}

// The object's shown-in-hierarchy flag has just changed: its behaviours waiting to wake or to
// start join those lists when it is shown and leave them when it is hidden.
void World::activeChanged(GameObject& g) {
  const bool shown = g.activeInHierarchy_;
  for (auto& c : g.components_) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b) continue;
    if (!b->awoken_) {
      if (shown == b->wakeQueued_) continue;
      b->wakeQueued_ = shown;
      shown ? enqueue(toAwake_, b) : dequeue(toAwake_, b);
    } else if (!b->started_) {
      if (shown == b->startQueued_) continue;
      b->startQueued_ = shown;
      shown ? enqueue(toStart_, b) : dequeue(toStart_, b);
    }
  }
}

void World::flushAwake() {
  const bool outer = !awaking_;
  awaking_ = true;
  // By index: waking may add behaviours (after this one) or show objects (a nested call wakes
  // those); only the outermost call compacts the list.
  for (size_t i = 0; i < toAwake_.size(); ++i) {
    Behaviour* b = toAwake_[i].b;
    if (!b) continue;
    if (b->gameObject().removalPending() || !b->gameObject().activeInHierarchy()) continue;
    toAwake_[i].b = nullptr;
    b->wakeQueued_ = false;
    b->awoken_ = true;
    b->startQueued_ = true;
    enqueue(toStart_, b);
    b->awake();
    if (b->enabled_ && !b->gameObject().removalPending() && b->gameObject().activeInHierarchy())
      b->onEnable();
  }
  if (outer) {
    std::erase_if(toAwake_, [](const Queued& q) { return q.b == nullptr; });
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
  std::vector<ObjectId> roots;
  for (GameObject* g : order_)
    if (g && !g->transform().parent() && !g->keep_) roots.push_back(g->id());
  // A handler of one removal may have removed another root already.
  holdRemovals();
  for (ObjectId id : roots)
    if (GameObject* g = find(id)) destroyRecursive(g);
  releaseRemovals();
  compactLists(true);
  // A scene's physics steps fall on the same frames however it was reached: a play then goes
  // the same after a trip from another screen as when the run starts in it.
  time_.fixedAccumulator = 0.0f;
  currentScene_ = index;
  buildList_[static_cast<size_t>(index)](*this);
  flushAwake();
}

// ---------------------------------------------------------------- frame

void World::frame(float dt, const std::function<void()>& input) {
  World* saved = current_;
  current_ = this;
  inFrame_ = true;
  time_.advance(dt);
  ++time_.frameCount;

  for (auto& s : services_)
    if (s) s->beginFrame();
  if (input) input();
  if (afterInputHook) afterInputHook();

  flushAwake();
  runStarts();
  runFixedSteps();

  flushAwake();
  runStarts();
  runPhase(kUpdate, &Behaviour::update, visits_.update);
  flushAwake();
  runSequences();
  flushAwake();
  runPhase(kLate, &Behaviour::lateUpdate, visits_.lateUpdate);
  for (auto& s : services_)
    if (s) s->endOfFrame(dt);
  advanceLoads();
  endFrame();
  inFrame_ = false;
  current_ = saved;
}

// One per-frame call to every started, shown and enabled behaviour with code for it, in the
// order they were added; behaviours added during the phase wait for the next frame.
void World::runPhase(List list, void (Behaviour::*call)(), uint64_t& visits) {
  const std::vector<Listed>& l = lists_[list];
  const size_t n = l.size();
  for (size_t i = 0; i < n; ++i) {
    const Listed& e = l[i];
    if (!e.b || e.resting) continue;
    Behaviour* b = e.b;
    ++visits;
    if (b->started_ && b->enabled_ && b->gameObject().activeInHierarchy_) (b->*call)();
  }
}

// Starts, in the order they were added, the woken behaviours of shown objects that are enabled.
// One woken during a start() is started in this pass when it comes later in that order, else in
// the next one, as a pass over every behaviour would do.
void World::runStarts() {
  for (size_t i = 0; i < toStart_.size(); ++i) {
    Behaviour* b = toStart_[i].b;
    if (!b || !b->isActiveAndEnabled()) continue;
    toStart_[i].b = nullptr;
    b->startQueued_ = false;
    b->started_ = true;
    b->start();
  }
  std::erase_if(toStart_, [](const Queued& q) { return q.b == nullptr; });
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
    runPhase(kFixed, &Behaviour::fixedUpdate, visits_.fixedUpdate);
    for (auto& s : services_)
      if (s) s->fixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
    for (auto& s : services_)
      if (s) s->afterFixedStep();
    t.fixedAccumulator -= t.fixedDeltaTime;
    ++steps;
  }
  if (t.fixedAccumulator < 0.0f) t.fixedAccumulator = 0.0f;
}

// ---------------------------------------------------------------- sequences

void World::schedule(SequenceEntry& e) {
  auto& p = e.handle.promise();
  if (p.wait == Sequence::promise_type::Wait::Seconds)
    e.wakeTime = time_.exactTime + static_cast<double>(p.seconds);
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
  delayed_.push_back({owner, time_.exactTime + static_cast<double>(seconds), std::move(fn), true});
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
    bool due = wait == Sequence::promise_type::Wait::Seconds ? time_.exactTime >= e->wakeTime - 1e-6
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
    if (time_.exactTime + 1e-6 < delayed_[i].dueTime) continue;
    delayed_[i].alive = false;
    std::function<void()> fn = std::move(delayed_[i].fn);
    fn();
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return !d.alive; });
}

// ---------------------------------------------------------------- removal

void World::endFrame() {
  for (auto& r : delayedRemovals_)
    if (time_.exactTime + 1e-6 >= r.dueTime) {
      if (GameObject* g = find(r.target); g && !g->removePending_) {
        g->removePending_ = true;
        toRemove_.push_back(g->id());
      }
      r.dueTime = -1.0;
    }
  std::erase_if(delayedRemovals_, [](const DelayedRemoval& r) { return r.dueTime < 0.0; });

  bool removed = false;
  if (!toRemove_.empty()) {
    holdRemovals();
    while (!toRemove_.empty()) {
      const ObjectId id = toRemove_.back();
      toRemove_.pop_back();
      // The object may already be gone with a removed parent.
      if (GameObject* g = find(id)) {
        destroyRecursive(g);
        removed = true;
      }
    }
    releaseRemovals();
  }
  if (pendingScene_ >= 0) {
    int s = pendingScene_;
    pendingScene_ = -1;
    switchScene(s);
    removed = true;
  }
  if (removed) compactLists(false);
}

// Drops the nulls removed objects left in the lists, keeping the order; stored places follow.
// Unless asked to, a list waits until a quarter of it is holes, so a frame that removes one
// object does not walk every list.
void World::compactLists(bool always) {
  const auto due = [always](size_t holes, size_t size) { return holes > 0 && (always || holes * 4 >= size); };
  if (due(orderHoles_, order_.size())) {
    size_t n = 0;
    for (GameObject* g : order_)
      if (g) {
        g->orderIndex_ = static_cast<uint32_t>(n);
        order_[n++] = g;
      }
    order_.resize(n);
    orderHoles_ = 0;
  }
  for (int l = kAll; l <= kLate; ++l) {
    std::vector<Listed>& list = lists_[l];
    if (!due(listHoles_[l], list.size())) continue;
    size_t n = 0;
    for (const Listed& e : list)
      if (e.b) {
        e.b->listIndex_[l] = static_cast<uint32_t>(n);
        list[n++] = e;
      }
    list.resize(n);
    listHoles_[l] = 0;
  }
}

// Children first, in order. Their ids are kept aside (in one reused list, so removing allocates
// nothing) because the handlers of one removal may re-parent or remove the next.
void World::destroyRecursive(GameObject* g) {
  const std::vector<Transform*>& kids = g->transform().children();
  if (!kids.empty()) {
    const size_t base = doomed_.size();
    for (Transform* c : kids) doomed_.push_back(c->gameObject().id());
    const size_t end = doomed_.size();
    for (size_t i = base; i < end; ++i)
      if (GameObject* c = find(doomed_[i])) destroyRecursive(c);
    doomed_.resize(base);
  }
  destroyNow(g);
}

// Takes the behaviour out of every list it is in, in O(1) each (its places are stored).
void World::unlist(Behaviour* b) {
  const auto drop = [b, this](List l) {
    lists_[l][b->listIndex_[l]] = Listed{};
    ++listHoles_[l];
  };
  if (b->resting_) {
    b->resting_ = false;
    --b->gameObject().resting_;
  }
  drop(kAll);
  if (b->phases_ & kPhaseFixedUpdate) drop(kFixed);
  if (b->phases_ & kPhaseUpdate) drop(kUpdate);
  if (b->phases_ & kPhaseLateUpdate) drop(kLate);
  if (b->phases_ & kListedInWorld) std::erase(listed_, b);
  if (b->wakeQueued_) dequeue(toAwake_, b);
  if (b->startQueued_) dequeue(toStart_, b);
  b->wakeQueued_ = b->startQueued_ = false;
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
  for (auto& c : g->components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) unlist(b);
  g->destroying_ = true;
  g->transform().setParent(nullptr, false);
  order_[g->orderIndex_] = nullptr;
  ++orderHoles_;
  --liveObjects_;
  ObjectId id = g->id();
  Slot& slot = slots_[id.index];
  slot.object.reset();
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(id.index);
}

void World::quit() {
  if (quit_) return;
  quit_ = true;
  World* saved = current_;
  current_ = this;
  for (size_t i = 0; i < lists_[kAll].size(); ++i)
    if (Behaviour* b = lists_[kAll][i].b; b && b->awoken_) b->onApplicationQuit();
  current_ = saved;
}

// ---------------------------------------------------------------- services

void World::own(ServiceSlot slot, std::unique_ptr<WorldService> service) {
  services_[slot] = std::move(service);
}
void World::holdRemovals() {
  for (auto& s : services_)
    if (s) s->holdRemovals();
}
void World::releaseRemovals() {
  for (auto& s : services_)
    if (s) s->releaseRemovals();
}
Storage& World::storage() {
  if (!storage_) wireDefaultStorage(*this);
  return *storage_;
}

}  // namespace engine
