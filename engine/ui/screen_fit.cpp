/*
 * Zooms a panel by rewriting the sizes, positions and font sizes stored in its tree, and tells
 * listeners when the screen's shape or size changes. apply() records the designed values once,
 * then calls set() only when the screen size, the animation factor or the fixed zoom differs from
 * what was last applied. set() multiplies the recorded values, not the current ones, so repeated
 * zooms do not compound.
 */
#include "engine/ui/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace engine {

// Visits parents before children, so the panel's own rectangle, when it has one, is entry 0, which
// set() treats specially. A FitKeep child is left out but its children are still visited.
void FitToScreen::collect(GameObject& g, bool root) {
  if (auto* rt = g.getComponent<RectTransform>(); rt && (root || !g.getComponent<FitKeep>())) {
    nodes_.push_back({Ref<RectTransform>(rt), rt->sizeDelta, rt->anchoredPosition});
    if (root) design_ = rt->sizeDelta;
  }
  if (auto* t = g.getComponent<UiText>(); t && (root || !g.getComponent<FitKeep>()))
    texts_.push_back({Ref<UiText>(t), t->fontSize});
  for (Transform* c : g.transform().children()) collect(c->gameObject(), false);
}

// Whatever the tree holds now becomes the design, so a call on a zoomed tree would bake that zoom
// in; restoreDesign() comes first.
void FitToScreen::takeDesign() {
  nodes_.clear();
  texts_.clear();
  collect(gameObject(), true);
  taken_ = true;
  applied_ = 1.0f;
  screenW_ = screenH_ = -1;  // apply again
}

void FitToScreen::restoreDesign() {
  if (taken_) set(1.0f);
  screenW_ = screenH_ = -1;
}

float FitToScreen::zoomFor(int screenW, int screenH) const {
  const Vec2 d = taken_ ? design_ : Vec2(100.0f);
  const float canvasW = kCanvasReferenceWidth;
  const float canvasH =
      kCanvasReferenceWidth * static_cast<float>(screenH) / static_cast<float>(std::max(screenW, 1));
  // With a margin of 16, a 600 x 600 panel on a 1600 x 900 screen has an 800 x 450 canvas: min(768
  // / 600, 418 / 600) gives about 0.70.
  float z = std::min((canvasW - 2.0f * margin) / std::max(d.x, 1.0f),
                     (canvasH - 2.0f * margin) / std::max(d.y, 1.0f));
  // Wide screens keep the panel as drawn for the 800-unit canvas; only tall ones let it grow.
  const float most = canvasH > canvasW ? std::max(maxZoom, 1.0f) : 1.0f;
  // The inner max keeps the upper bound from falling below minZoom, which std::clamp requires.
  return std::clamp(z, minZoom, std::max(most, minZoom));
}

void FitToScreen::set(float z) {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (RectTransform* rt = nodes_[i].rect.get()) {
      rt->sizeDelta = nodes_[i].size * z;
      if (i > 0) rt->anchoredPosition = nodes_[i].pos * z;
    }
  for (Text& t : texts_)
    if (UiText* u = t.text.get())
      u->fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * z)));
  applied_ = z;
}

void FitToScreen::apply() {
  if (!taken_) takeDesign();
  const Input& in = World::current().input();
  if (in.screenWidth() == screenW_ && in.screenHeight() == screenH_ && animation == animationApplied_ &&
      fixedZoom == fixedApplied_)
    return;
  screenW_ = in.screenWidth();
  screenH_ = in.screenHeight();
  animationApplied_ = animation;
  fixedApplied_ = fixedZoom;
  set((fixedZoom > 0.0f ? fixedZoom : zoomFor(screenW_, screenH_)) * animation);
}

void ShapeWatch::onEnable() { lateUpdate(); }

void ShapeWatch::lateUpdate() {
  const Input& in = World::current().input();
  const int shape = in.screenHeight() > in.screenWidth() ? 1 : 0;
  // shape_ starts at -1, so the first call reports too; a square screen counts as landscape.
  if (shape != shape_) {
    shape_ = shape;
    if (onShape) onShape(shape == 1);
  }
  if (in.screenWidth() == w_ && in.screenHeight() == h_) return;
  w_ = in.screenWidth();
  h_ = in.screenHeight();
  if (onSize)
    onSize(Vec2(kCanvasReferenceWidth,
                kCanvasReferenceWidth * static_cast<float>(h_) / static_cast<float>(w_ > 0 ? w_ : 1)));
}

}  // namespace engine
