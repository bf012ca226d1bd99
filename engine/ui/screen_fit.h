#pragma once
// Panels that hold at every screen shape. The canvas is 800 reference units wide whatever the
// screen, so a panel drawn for a wide screen can run off the top and bottom of a short one and
// looks small on a tall one. FitToScreen zooms a panel's whole tree (sizes, positions, font
// sizes) so that its designed size fits the canvas with a margin, growing it up to `maxZoom` on
// tall screens. The panel itself stays where it is placed; its contents zoom about it. A child's rectangle
// does not follow its parent's scale, which is why the zoom goes through the tree rather than through the
// panel's own scale.
//
// The designed values are taken from the tree the first time it is applied. Code that moves a
// part of the tree afterwards does it in designed units between restoreDesign() and
// takeDesign() (the zoom is put back by the next apply()).
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class RectTransform;
class UiText;

class FitToScreen final : public Behaviour {
 public:
  float margin = 16.0f;  // reference units kept free on each side
  float maxZoom = 1.0f;  // how far a panel may grow on a tall screen with room to spare
  float minZoom = 0.3f;
  // > 0: this zoom instead of the fitted one (a layout that chooses its own per screen shape).
  float fixedZoom = 0.0f;
  // An extra factor over the zoom (an entrance animation).
  float animation = 1.0f;

  void onEnable() override { apply(); }
  void lateUpdate() override { apply(); }

  // Zooms the tree for the current screen (cheap when nothing changed).
  void apply();
  // The zoom last applied.
  float zoom() const { return applied_; }
  // The zoom for a screen of this size in pixels (tests and layouts).
  float zoomFor(int screenW, int screenH) const;
  // Puts the designed values back, and takes them again from the tree as it now is.
  void restoreDesign();
  void takeDesign();

 private:
  struct Node {
    Ref<RectTransform> rect;
    Vec2 size, pos;
  };
  struct Text {
    Ref<UiText> text;
    int fontSize;
  };
  void collect(GameObject& g, bool root);
  void set(float z);

  std::vector<Node> nodes_;
  std::vector<Text> texts_;
  Vec2 design_{0.0f};
  bool taken_ = false;
  float applied_ = 1.0f;
  int screenW_ = -1, screenH_ = -1;
  float animationApplied_ = 1.0f, fixedApplied_ = 0.0f;
};

// On a node under a FitToScreen: its own size, position and font size are left alone (something
// else places or animates it, such as a carousel); what it holds is zoomed as usual.
class FitKeep : public Behaviour {};

// Tells its listener when the screen turns between landscape and portrait (and once at the
// start), so a builder can arrange a menu differently for each.
class ShapeWatch : public Behaviour {
 public:
  std::function<void(bool portrait)> onShape;
  // Also told of every change of the canvas's size (reference units: 800 wide, and as tall as
  // the screen's shape makes it), for a layout that differs between short and tall screens.
  std::function<void(Vec2 canvas)> onSize;
  void onEnable() override;
  void lateUpdate() override;

 private:
  int shape_ = -1;
  int w_ = -1, h_ = -1;
};

}  // namespace engine
