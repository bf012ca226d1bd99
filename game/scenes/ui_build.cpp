/*
 * Makes the controls that menu scenes are laid out from, each with its components filled in from
 * the arguments. uiNode and uiStretch create the placed object, uiText and uiImage add something
 * to draw to an object that exists already, and uiButton joins them into a clickable control.
 */
#include "game/scenes/ui_build.h"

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
  // With the anchors on opposite corners, sizeDelta is what is added to the parent's size, so zero
  // keeps the control exactly as large as its parent.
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

engine::UiButton& uiButton(engine::World& w, const char* name, engine::Transform* parent, Vec2 anchor,
                           Vec2 pos, const char* label, std::function<void()> onClick, Vec2 size,
                           int fontSize, Vec4 color) {
  GameObject& b = uiNode(w, name, parent, anchor, pos, size);
  uiImage(b, "button", color);
  auto& btn = b.addComponent<engine::UiButton>();
  btn.onClick = std::move(onClick);
  // The label is a child object named "Label", apart from the button's own image; an empty label
  // still makes one.
  GameObject& text = uiStretch(w, "Label", &b.transform());
  uiText(text, label, fontSize).bold = true;
  return btn;
}

}  // namespace ui_build
