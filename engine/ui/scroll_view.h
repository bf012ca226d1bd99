#pragma once
// A window onto content larger than itself, moved by a drag (finger or held mouse button) and
// the mouse wheel, and by code (scrollTo, centreOn) that eases there. Sits on the window's
// object (with a RectTransform and, to cut what lies outside, a UiClip); `content` is a child
// anchored at the window's bottom-left corner whose size is the whole content in reference units.
// The offset is how far the content is moved from its start (0, 0: its bottom-left corner at the
// window's) and never leaves 0 .. maxOffset(): the view stops at the content's ends.
//
// A press on a control inside the window stays a press until the pointer moves further than
// `dragStart`; from then on it is a drag, the control is let go and its release clicks nothing.
#include "engine/core/behaviour.h"
#include "engine/core/object_id.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class RectTransform;

class ScrollView : public Behaviour {
 public:
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;
  float dragStart = 14.0f;  // reference units a press may wander and still be a tap
  float wheelStep = 60.0f;  // reference units a wheel notch moves the view
  float ease = 10.0f;       // how fast a scroll by code closes in (per second)
  float flingDecay = 4.0f;  // how fast a let-go drag's glide slows (per second)

  void start() override;
  void update() override;

  Vec2 offset() const { return offset_; }
  Vec2 maxOffset() const;
  // The window's size and the content's, in reference units (at the current screen).
  Vec2 viewSize() const;
  Vec2 contentSize() const;
  // Moves the view to `offset` (clamped), eased, or at once.
  void scrollTo(Vec2 offset, bool instant = false);
  // Moves the view so that a point of the content (reference units from its bottom-left) is in
  // the middle of the window, as far as the ends allow.
  void centreOn(Vec2 contentPoint, bool instant = false);
  // Moves the view (eased) by as little as brings a rectangle of the content (reference units
  // from its bottom-left) wholly into the window; nothing when it is in view already.
  void reveal(const Rect& contentRect);
  // True while a pointer drags the view.
  bool dragging() const { return dragging_; }
  // True while the view glides or eases on its own.
  bool moving() const { return easing_ || glide_ != Vec2(0.0f); }

 private:
  Vec2 clamp(Vec2 o) const;
  Vec2 axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }
  void apply();

  Vec2 offset_{0.0f};
  Vec2 target_{0.0f};
  bool easing_ = false;
  Vec2 glide_{0.0f};  // reference units a second, after a drag is let go
  // The pointer that went down in the window (followed until it is let go).
  bool tracking_ = false;
  bool dragging_ = false;
  int64_t pointerId_ = 0;
  Vec2 pressAt_{0.0f};  // pixels
  Vec2 lastAt_{0.0f};
  Vec2 offsetAtPress_{0.0f};
};

}  // namespace engine
