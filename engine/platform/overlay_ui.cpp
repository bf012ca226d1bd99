/*
 * Builds overlay screens out of world objects and runs one timed notice. makeOverlay gives a
 * hidden canvas with a blocking button behind it; addText and addPanel then fill it, and the
 * caller switches it on and off. The notice is separate: showNotice finds or creates a single
 * NoticeOverlay in the world, sets its text and time and shows its box, and the component's own
 * update counts the time down and hides the box again.
 */
#include "engine/platform/overlay_ui.h"

#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/screen_fit.h"

namespace engine::overlay_ui {

namespace {
// Anchors at opposite corners with a zero sizeDelta make the rectangle exactly its parent's,
// whatever the parent's size.
RectTransform& stretch(GameObject& g) {
  auto& rt = g.addComponent<RectTransform>();
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.sizeDelta = {0.0f, 0.0f};
  return rt;
}
}  // namespace

GameObject& makeOverlay(GameObject& parent, const std::string& name, Vec4 dim) {
  World& w = parent.world();
  GameObject& canvas = w.createObject(name, &parent.transform());
  canvas.addComponent<Canvas>().sortOrder = kOverlaySortOrder;
  stretch(canvas);
  // The dim picture is created first, so overlayButton meets its button before that of any control
  // added to the canvas later.
  GameObject& back = w.createObject("Dim", &canvas.transform());
  stretch(back);
  auto& img = back.addComponent<UiImage>();
  img.color = dim;
  back.addComponent<UiButton>();
  // Built hidden; the caller activates the returned canvas when the overlay should appear.
  canvas.setActive(false);
  return canvas;
}

UiText& addText(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, int fontSize,
                const std::string& text, Vec4 colour) {
  GameObject& g = parent.world().createObject(name, &parent.transform());
  auto& rt = g.addComponent<RectTransform>();
  rt.setAnchor(anchor);
  rt.sizeDelta = size;
  auto& t = g.addComponent<UiText>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = colour;
  return t;
}

UiImage& addPanel(GameObject& parent, const std::string& name, Vec2 size, Vec4 colour) {
  GameObject& g = parent.world().createObject(name, &parent.transform());
  auto& rt = g.addComponent<RectTransform>();
  rt.setAnchor({0.5f, 0.5f});
  rt.sizeDelta = size;
  auto& panel = g.addComponent<UiImage>();
  panel.picture = "panel";
  panel.color = colour;
  // Clicks on the panel are not caught here, so they reach the blocking button behind it.
  panel.raycastTarget = false;
  // Larger on a tall phone screen, where the 800-unit canvas leaves the panel small.
  g.addComponent<FitToScreen>().maxZoom = 1.45f;
  return panel;
}

namespace {
// Holds the notice and hides it when its time is up. One per World, kept across scene loads so a
// scene switch does not cut the message short.
class NoticeOverlay : public Behaviour {
 public:
  Ref<GameObject> box;
  Ref<UiText> text;
  float left = 0.0f;

  // Runs on the parent object, which stays active while only the box is hidden. Unscaled time is
  // used so that a paused game still lets the notice run out.
  void update() override {
    GameObject* b = box.get();
    if (!b || !b->activeSelf()) return;
    left -= World::current().time().unscaledDeltaTime;
    if (left <= 0.0f) b->setActive(false);
  }
};

// Finds the world's notice or builds it on first use, so repeated calls share one box.
NoticeOverlay& noticeOverlay(World& w) {
  if (auto* o = w.findObjectOfType<NoticeOverlay>(true)) return *o;
  GameObject& g = w.createObject("NoticeOverlay");
  g.keepAcrossLoads();
  auto& o = g.addComponent<NoticeOverlay>();
  GameObject& canvas = w.createObject("NoticeCanvas", &g.transform());
  // One above the other overlays, so a notice still shows over an open one.
  canvas.addComponent<Canvas>().sortOrder = kOverlaySortOrder + 1;
  stretch(canvas);
  GameObject& box = w.createObject("NoticeBox", &canvas.transform());
  auto& rt = box.addComponent<RectTransform>();
  // At the top: the menus keep their buttons along the bottom.
  rt.setAnchor({0.5f, 1.0f});
  // The pivot is the top edge too, so the box hangs from 16 to 80 units below the top of the
  // canvas.
  rt.pivot = {0.5f, 1.0f};
  rt.anchoredPosition = {0.0f, -16.0f};
  rt.sizeDelta = {520.0f, 64.0f};
  auto& img = box.addComponent<UiImage>();
  img.picture = "panel";
  img.color = {0.08f, 0.08f, 0.12f, 1.0f};
  img.raycastTarget = false;
  box.addComponent<FitToScreen>().maxZoom = 1.4f;
  UiText& t = addText(box, "NoticeText", {0.5f, 0.5f}, {500.0f, 56.0f}, 26, "");
  t.outline = false;
  box.setActive(false);
  o.box = &box;
  o.text = &t;
  return o;
}
}  // namespace

// The time is overwritten, not added: a second notice shown one second into the first gets its own
// full duration.
void showNotice(World& world, const std::string& text, float seconds) {
  NoticeOverlay& o = noticeOverlay(world);
  if (UiText* t = o.text.get()) t->text = text;
  o.left = seconds;
  if (GameObject* b = o.box.get()) b->setActive(true);
}

// Looks the notice up without creating it, so asking has no side effect on the world.
std::string shownNotice(World& world) {
  auto* o = world.findObjectOfType<NoticeOverlay>(true);
  GameObject* b = o ? o->box.get() : nullptr;
  UiText* t = o ? o->text.get() : nullptr;
  return b && t && b->activeInHierarchy() ? t->text : std::string();
}

UiButton* overlayButton(GameObject& overlay) {
  // Looks at direct children only; a button nested deeper is not found.
  for (Transform* c : overlay.transform().children())
    if (auto* b = c->gameObject().getComponent<UiButton>()) return b;
  return nullptr;
}

}  // namespace engine::overlay_ui
