/*
 * Scrolls a content rectangle inside a window by keeping one clamped offset and writing its
 * negative to the content's anchored position. Each update() first follows the pressed pointer,
 * then takes the wheel, then advances a glide left by a drag or an ease towards target_, and
 * finally clamps and applies the result. Pointer positions arrive in pixels and are divided by the
 * canvas scale, as offsets and speeds are in reference units.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
bool covers(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y > r.y && p.y <= r.y + r.height;
}

// Whether `g` is `root` or lies under it.
bool under(const GameObject* g, const GameObject& root) {
  for (const Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
    if (t == &root.transform()) return true;
  return false;
}
}  // namespace

Vec2 ScrollView::viewSize() const {
  const auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return Vec2(0.0f);
  const Input& in = Input::get();
  const Rect r = rt->referenceRect(in.screenWidth(), in.screenHeight());
  return {r.width, r.height};
}

Vec2 ScrollView::contentSize() const {
  const RectTransform* c = content.get();
  if (!c) return Vec2(0.0f);
  const Input& in = Input::get();
  const Rect r = c->referenceRect(in.screenWidth(), in.screenHeight());
  return {r.width, r.height};
}

// Content 1200 wide in an 800 window can move 400; content smaller than the window gives 0, as
// does an axis that is switched off.
Vec2 ScrollView::maxOffset() const { return glm::max(contentSize() - viewSize(), Vec2(0.0f)) * axes(); }

Vec2 ScrollView::clamp(Vec2 o) const { return glm::clamp(o * axes(), Vec2(0.0f), maxOffset()); }

void ScrollView::scrollTo(Vec2 o, bool instant) {
  target_ = clamp(o);
  glide_ = Vec2(0.0f);
  easing_ = !instant;
  if (instant) {
    offset_ = target_;
    apply();
  }
}

void ScrollView::centreOn(Vec2 point, bool instant) { scrollTo(point - viewSize() * 0.5f, instant); }

void ScrollView::reveal(const Rect& r) {
  // During an ease the start is where the view is heading, so a second call builds on the first
  // one's destination.
  const Vec2 view = viewSize(), from = easing_ ? target_ : offset_;
  Vec2 to = from;
  const float lo[2] = {r.x, r.y}, hi[2] = {r.x + r.width, r.y + r.height};
  for (int a = 0; a < 2; ++a) {
    if (hi[a] - lo[a] > view[a]) continue;  // larger than the window: leave it
    if (lo[a] < to[a]) to[a] = lo[a];
    // With a window 800 wide at offset 0, a rectangle from 900 to 1000 moves the view to 1000 -
    // 800 = 200.
    if (hi[a] > to[a] + view[a]) to[a] = hi[a] - view[a];
  }
  // Comparing the clamped values avoids starting a scroll that could not move the view, which
  // would also cancel a glide in progress.
  if (clamp(to) != clamp(from)) scrollTo(to);
}

void ScrollView::apply() {
  if (RectTransform* c = content.get()) c->anchoredPosition = -offset_;
}

void ScrollView::start() {
  if (RectTransform* c = content.get()) {
    // Anchor and pivot both at the bottom-left make the anchored position the content's corner
    // relative to the window's, which is what apply() relies on.
    c->setAnchor(Vec2(0.0f));
    c->pivot = Vec2(0.0f);
  }
  offset_ = clamp(offset_);
  apply();
}

void ScrollView::update() {
  Input& in = Input::get();
  const auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt || !content.get()) return;
  const float dt = Time::unscaledDeltaTime();
  const float k = Canvas::scaleFor(in.screenWidth());
  const Rect view = rt->screenRect(in.screenWidth(), in.screenHeight());
  const auto inView = [&](Vec2 p) {
    return covers(view, p) && UiSystem::insideClips(gameObject(), p, in.screenWidth(), in.screenHeight());
  };

  bool seen = false;
  for (int i = 0; i < in.pointerCount(); ++i) {
    const PointerEvent& p = in.pointer(i);
    if (!tracking_) {
      if (p.phase != PointerPhase::Began || !inView(p.position)) continue;
      // Only presses on the window itself or on what it holds: not a control that lies over it.
      if (p.control.valid() && !under(World::current().find(p.control), gameObject())) continue;
      tracking_ = true;
      dragging_ = false;
      pointerId_ = p.id;
      pressAt_ = lastAt_ = p.position;
      offsetAtPress_ = offset_;
      glide_ = Vec2(0.0f);  // a finger put down stops a glide
      easing_ = false;
      seen = true;
      continue;
    }
    if (p.id != pointerId_) continue;
    seen = true;
    const Vec2 moved = (p.position - pressAt_) / k * axes();
    if (!dragging_ && glm::length(moved) > dragStart) {
      dragging_ = true;
      // Lets go of the control held by this pointer and records this object in its place, so the
      // release no longer matches the button that was pressed.
      UiSystem::takePointer(i, gameObject().id());
    }
    if (dragging_) {
      const Vec2 before = offset_;
      // Measured from the press, not from the last frame, so clamping at an end adds no drift:
      // pressed at offset 100, a drag 30 units to the right gives 70.
      offset_ = clamp(offsetAtPress_ - moved);
      // Averages the speed over recent frames: 10 units in 0.02 s is 500 a second, so glide_ goes
      // from 0 to 250, then 375. A finger held still halves it each frame, so a pause before
      // letting go weakens the fling. A zero dt is skipped to avoid dividing by it.
      if (dt > 0.0f) glide_ = glm::mix(glide_, (offset_ - before) / dt, 0.5f);
    }
    lastAt_ = p.position;
    if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled) {
      tracking_ = false;
      if (!dragging_) glide_ = Vec2(0.0f);
      dragging_ = false;
    }
  }
  if (tracking_ && !seen) {  // the pointer went without an end (a screen change)
    tracking_ = dragging_ = false;
    glide_ = Vec2(0.0f);
  }

  // The wheel scrolls the view under the mouse: a view that runs one way only takes either turn.
  if (const Vec2 turn = in.wheel(); turn != Vec2(0.0f) && !dragging_ && inView(in.mousePosition())) {
    Vec2 d(0.0f);
    if (horizontal && vertical)
      d = Vec2(turn.x, turn.y);
    else if (horizontal)
      d.x = turn.x - turn.y;  // turned toward the player: on to the right
    else
      d.y = turn.y - turn.x;
    // Adding to the pending target lets quick notches accumulate instead of restarting from the
    // half-eased offset.
    target_ = clamp((easing_ ? target_ : offset_) + d * wheelStep);
    easing_ = true;
    glide_ = Vec2(0.0f);
  }

  if (!tracking_ && glide_ != Vec2(0.0f)) {
    const Vec2 next = clamp(offset_ + glide_ * dt);
    // At an end the glide stops there.
    for (int a = 0; a < 2; ++a)
      if (next[a] != offset_[a] + glide_[a] * dt) glide_[a] = 0.0f;
    offset_ = next;
    // Exponential decay makes the slowing independent of frame rate; below 20 units a second the
    // glide is cut, since decay alone would not reach zero.
    glide_ *= std::exp(-flingDecay * dt);
    if (glm::length(glide_) < 20.0f) glide_ = Vec2(0.0f);
  }
  // An ease waits while a pointer is held. The target is clamped again because the limits may have
  // shrunk since it was set, and an unreachable target would keep easing_ on.
  if (easing_ && !tracking_) {
    target_ = clamp(target_);
    // Closes a fraction of the gap that depends on elapsed time: with ease 10 and dt 0.1, about 63
    // percent.
    offset_ += (target_ - offset_) * (1.0f - std::exp(-ease * dt));
    if (glm::length(target_ - offset_) < 0.5f) {
      offset_ = target_;
      easing_ = false;
    }
  }
  offset_ = clamp(offset_);  // the window or the content may have changed size
  apply();
}

}  // namespace engine
