#include "engine/ui/ui.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/focus.h"

namespace engine {

Rect RectTransform::referenceRect(int screenW, int screenH) const {
  Rect parent{
      0, 0, kCanvasReferenceWidth,
      kCanvasReferenceWidth * static_cast<float>(screenH) / static_cast<float>(screenW > 0 ? screenW : 1)};
  Transform* p = transform().parent();
  if (p)
    if (auto* prt = p->gameObject().getComponent<RectTransform>())
      parent = prt->referenceRect(screenW, screenH);
  Vec2 pmin(parent.x, parent.y), psize(parent.width, parent.height);
  Vec2 amin = pmin + psize * anchorMin, amax = pmin + psize * anchorMax;
  Vec2 size = (amax - amin) + sizeDelta;
  Vec2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
  Vec3 s = transform().localScale();
  Vec2 scaled(size.x * s.x, size.y * s.y);
  return {pivotPos.x - scaled.x * pivot.x, pivotPos.y - scaled.y * pivot.y, scaled.x, scaled.y};
}

Rect RectTransform::screenRect(int screenW, int screenH) const {
  Rect r = referenceRect(screenW, screenH);
  float k = Canvas::scaleFor(screenW);
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

namespace {
// Controls in draw order; the last one hit is the topmost.
void collect(GameObject& g, std::vector<Behaviour*>& out) {
  if (!g.activeInHierarchy()) return;
  if (auto* b = g.getComponent<UiButton>(); b && b->isActiveAndEnabled()) out.push_back(b);
  if (auto* t = g.getComponent<UiToggle>(); t && t->isActiveAndEnabled()) out.push_back(t);
  for (Transform* c : g.transform().children()) collect(c->gameObject(), out);
}

// Pointer pixels count rows from the bottom edge of the screen (y = height - window row), so a
// rectangle drawn on rows y0 .. y1 - 1 from the bottom is hit by y in (y0, y1]: the same pixels,
// counted from the top, as the window's rows inclusive at the rectangle's top edge.
bool covers(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y > r.y && p.y <= r.y + r.height;
}

// The UI's run state, kept by the world: the controls held down now (so their look can show it
// until the pointer that took them is let go), the text scale, and the hit test's lists, kept
// between presses so a tap does not allocate once they have grown.
struct UiRun {
  std::vector<Ref<Behaviour>> held;
  float textScale = 1.0f;
  std::vector<Canvas*> canvases;
  std::vector<Behaviour*> controls;
};
UiRun& uiRun() { return World::current().runState<UiRun>(); }

void setPressed(Behaviour* b, bool on) {
  if (auto* btn = dynamic_cast<UiButton*>(b)) btn->pressed = on;
  if (auto* tg = dynamic_cast<UiToggle*>(b)) tg->pressed = on;
}

void release(ObjectId control) {
  std::vector<Ref<Behaviour>>& held = uiRun().held;
  for (size_t k = 0; k < held.size(); ++k) {
    Behaviour* b = held[k].get();
    if (b && b->gameObject().id() != control) continue;
    if (b) setPressed(b, false);
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(k));
    --k;
  }
}

void clickControl(Behaviour* control) {
  if (auto* b = dynamic_cast<UiButton*>(control)) {
    if (b->onClick) {
      auto fn = b->onClick;  // the handler may remove the button
      fn();
    }
  } else if (auto* t = dynamic_cast<UiToggle*>(control)) {
    t->setIsOn(!t->isOn());
  }
}
}  // namespace

void UiSystem::click(Behaviour* control) { clickControl(control); }

void UiSystem::takePointer(int i, ObjectId taker) {
  Input& in = Input::get();
  if (i < 0 || i >= in.pointerCount()) return;
  if (const ObjectId was = in.pointer(i).control; was.valid() && was != taker) release(was);
  in.setPointerControl(i, taker);
}

bool UiSystem::insideClips(const GameObject& g, Vec2 pixel, int screenW, int screenH) {
  for (const Transform* t = g.transform().parent(); t; t = t->parent()) {
    const GameObject& p = t->gameObject();
    if (!p.getComponent<UiClip>()) continue;
    const auto* rt = p.getComponent<RectTransform>();
    if (rt && !covers(rt->screenRect(screenW, screenH), pixel)) return false;
  }
  return true;
}

void UiSystem::setTextScale(float scale) { uiRun().textScale = scale > 0.0f ? scale : 1.0f; }
float UiSystem::textScale() {
  const World* w = World::currentOrNull();
  const UiRun* run = w ? w->findRunState<UiRun>() : nullptr;
  return run ? run->textScale : 1.0f;
}

Behaviour* UiSystem::hitTest(Vec2 pixel) {
  World& w = World::current();
  Input& in = w.input();
  UiRun& run = uiRun();
  std::vector<Canvas*>& canvases = run.canvases;
  std::vector<Behaviour*>& controls = run.controls;
  canvases.clear();
  w.forEachObject([&canvases](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    if (auto* c = g.getComponent<Canvas>(); c && c->isActiveAndEnabled()) canvases.push_back(c);
  });
  // Insertion sort: stable, and needs no buffer (there are only a few canvases).
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t k = i; k > 0 && canvases[k - 1]->sortOrder > canvases[k]->sortOrder; --k)
      std::swap(canvases[k - 1], canvases[k]);
  Behaviour* hit = nullptr;
  for (Canvas* c : canvases) {
    controls.clear();
    collect(c->gameObject(), controls);
    for (Behaviour* b : controls) {
      auto* rt = b->gameObject().getComponent<RectTransform>();
      if (!rt) continue;
      bool interactable = true;
      if (auto* btn = dynamic_cast<UiButton*>(b)) interactable = btn->interactable && btn->pointerTarget;
      if (auto* tg = dynamic_cast<UiToggle*>(b)) interactable = tg->interactable;
      if (interactable && covers(rt->screenRect(in.screenWidth(), in.screenHeight()), pixel) &&
          UiSystem::insideClips(b->gameObject(), pixel, in.screenWidth(), in.screenHeight()))
        hit = b;
    }
  }
  return hit;
}

void UiSystem::processInput() {
  Input& in = Input::get();
  bool clicked = false;
  // Only pointers that go down or up are hit-tested: a quiet frame costs nothing.
  for (int i = 0; i < in.pointerCount(); ++i) {
    const PointerEvent& p = in.pointer(i);
    if (p.phase == PointerPhase::Began) {
      Behaviour* hit = hitTest(p.position);
      in.setPointerControl(i, hit ? hit->gameObject().id() : ObjectId{});
      if (hit) {
        setPressed(hit, true);
        uiRun().held.emplace_back(hit);
      }
      continue;
    }
    if ((p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled) && p.control.valid())
      release(p.control);
    if (p.phase == PointerPhase::Ended && p.control.valid() && !clicked) {
      // One click a frame: two fingers lifted together on two buttons press only the first.
      Behaviour* hit = hitTest(p.position);
      if (hit && hit->gameObject().id() == p.control) {
        clicked = true;
        clickControl(hit);
      }
    }
  }
  UiFocus::processInput();
}

}  // namespace engine
