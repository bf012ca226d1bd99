/*
 * Builds menu controls as game objects with their components already set, and hands back
 * references so a scene can adjust them afterwards. A button and a switch stack the same pieces: a
 * placed node, a picture on it, the input component, a look component holding its colours, and a
 * stretched child carrying the text. Zooming takes two calls in order: a control is first given
 * its FitToScreen, because arranging zooms only where it finds one.
 */
#include "game/look/ui_build.h"

#include "engine/core/ref.h"
#include "engine/ui/button_look.h"
#include "game/services/sound_manager.h"

namespace ui_build {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

GameObject& uiNode(engine::World& w, const char* name, engine::Transform* parent, Vec2 anchor, Vec2 pos,
                   Vec2 size) {
  GameObject& g = w.createObject(name, parent);
  auto& rt = g.addComponent<engine::RectTransform>();
  rt.setAnchor(anchor);
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return g;
}

GameObject& uiStretch(engine::World& w, const char* name, engine::Transform* parent) {
  GameObject& g = w.createObject(name, parent);
  auto& rt = g.addComponent<engine::RectTransform>();
  rt.anchorMin = Vec2(0.0f, 0.0f);
  rt.anchorMax = Vec2(1.0f, 1.0f);
  // With the anchors on opposite corners, sizeDelta is added to the parent's size, so zero means
  // exactly as large as the parent.
  rt.sizeDelta = Vec2(0.0f);
  return g;
}

engine::UiText& uiText(GameObject& g, const std::string& text, int size, Vec4 color) {
  auto& t = g.addComponent<engine::UiText>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  return t;
}

engine::UiImage& uiImage(GameObject& g, const char* picture, Vec4 color) {
  auto& img = g.addComponent<engine::UiImage>();
  img.picture = picture;
  img.color = color;
  return img;
}

void clickSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->SoundButtonTap();
}

engine::UiButton& uiButton(engine::World& w, const char* name, engine::Transform* parent, Vec2 anchor,
                           Vec2 pos, const char* label, std::function<void()> onClick, Vec2 size,
                           int fontSize, Vec4 color, bool click) {
  GameObject& b = uiNode(w, name, parent, anchor, pos, size);
  uiImage(b, "button", color);
  auto& btn = b.addComponent<engine::UiButton>();
  // An empty handler goes through the other branch unwrapped, since calling an empty std::function
  // inside the wrapper would throw.
  if (click && onClick)
    btn.onClick = [fn = std::move(onClick)] {
      clickSound();
      fn();
    };
  else
    btn.onClick = std::move(onClick);
  b.addComponent<engine::ButtonLook>().normal = color;
  GameObject& text = uiStretch(w, "Label", &b.transform());
  uiText(text, label, fontSize).bold = true;
  return btn;
}

engine::UiToggle& uiSwitch(engine::World& w, const char* name, engine::Transform* parent, Vec2 anchor,
                           Vec2 pos, Vec2 size) {
  GameObject& g = uiNode(w, name, parent, anchor, pos, size);
  uiImage(g, "button", colour::quiet);
  auto& toggle = g.addComponent<engine::UiToggle>();
  auto& look = g.addComponent<engine::ButtonLook>();
  look.normal = colour::quiet;
  look.on = colour::go;
  look.useOn = true;
  GameObject& label = uiStretch(w, "State", &g.transform());
  auto& text = uiText(label, "OFF", 26);
  text.bold = true;
  engine::Ref<engine::UiText> textRef(&text);
  // This handler is what rewrites the label, so a caller that assigns its own onValueChanged must
  // update the text too.
  toggle.onValueChanged = [textRef](bool on) {
    if (engine::UiText* t = textRef.get()) t->text = on ? "ON" : "OFF";
  };
  return toggle;
}

engine::FitToScreen& zoomable(GameObject& g) {
  // An existing component is returned with its current zoom, so repeated calls don't stack or
  // reset it.
  if (auto* f = g.getComponent<engine::FitToScreen>()) return *f;
  auto& f = g.addComponent<engine::FitToScreen>();
  f.fixedZoom = 1.0f;
  return f;
}

void arrange(GameObject& g, Vec2 anchor, Vec2 pos, float zoom) {
  auto* rt = g.getComponent<engine::RectTransform>();
  if (!rt) return;
  rt->setAnchor(anchor);
  rt->anchoredPosition = pos;
  if (auto* f = g.getComponent<engine::FitToScreen>()) {
    // The zoom is stored before apply(), which takes no argument.
    f->fixedZoom = zoom;
    f->apply();
  }
}

}  // namespace ui_build
