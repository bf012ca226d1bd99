#include "engine/platform/overlay_ui.h"

#include "engine/core/world.h"

namespace engine::overlay_ui {

namespace {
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
  GameObject& back = w.createObject("Dim", &canvas.transform());
  stretch(back);
  auto& img = back.addComponent<UiImage>();
  img.color = dim;
  back.addComponent<UiButton>();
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
  panel.raycastTarget = false;
  return panel;
}

UiButton* overlayButton(GameObject& overlay) {
  for (Transform* c : overlay.transform().children())
    if (auto* b = c->gameObject().getComponent<UiButton>()) return b;
  return nullptr;
}

}  // namespace engine::overlay_ui
