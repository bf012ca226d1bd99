#include "engine/ui/ui.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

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

Ref<Behaviour> g_pressed;
}  // namespace

Behaviour* UiSystem::hitTest(Vec2 pixel) {
  World& w = World::current();
  Input& in = w.input();
  // Kept between presses so a tap does not allocate once they have grown.
  static std::vector<Canvas*> canvases;
  static std::vector<Behaviour*> controls;
  canvases.clear();
  w.forEachObject([](GameObject& g) {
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
      if (auto* btn = dynamic_cast<UiButton*>(b)) interactable = btn->interactable;
      if (auto* tg = dynamic_cast<UiToggle*>(b)) interactable = tg->interactable;
      if (interactable && rt->screenRect(in.screenWidth(), in.screenHeight()).contains(pixel)) hit = b;
    }
  }
  return hit;
}

void UiSystem::processInput() {
  Input& in = Input::get();
  bool down = false, up = false;
  Vec2 pos{0.0f};
  if (in.touchPlatform()) {
    for (int i = 0; i < in.touchCount(); ++i) {
      const Touch& t = in.touch(i);
      if (t.phase == TouchPhase::Began && !down) {
        down = true;
        pos = t.position;
      } else if ((t.phase == TouchPhase::Ended) && !up) {
        up = true;
        if (!down) pos = t.position;
      }
    }
  } else {
    down = in.mouseButtonDown();
    up = in.mouseButtonUp();
    pos = in.mousePosition();
  }
  if (!down && !up) return;
  // Only scan the controls when something happened: a quiet frame costs nothing.
  if (down) g_pressed = Ref<Behaviour>(hitTest(pos));
  if (up) {
    Behaviour* pressed = g_pressed.get();
    g_pressed.reset();
    if (!pressed || hitTest(pos) != pressed) return;
    if (auto* b = dynamic_cast<UiButton*>(pressed)) {
      if (b->onClick) {
        auto fn = b->onClick;  // the handler may remove the button
        fn();
      }
    } else if (auto* t = dynamic_cast<UiToggle*>(pressed)) {
      t->setIsOn(!t->isOn());
    }
  }
}

}  // namespace engine
