#pragma once
// A mark at the screen's edge for every team-mate out of view, pointing toward it, so a pass
// target is never hidden however close the camera comes. The chosen receiver's mark wears the
// receiver's colour. The marks only show the play: nothing of the play reads them.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/ui.h"
#include "game/match/ball.h"

class MateEdgeMarksCS : public engine::Behaviour {
 public:
  engine::Ref<BallCS> cs_ball;
  // One mark per player unit, on the play canvas (anchored at its bottom-left corner).
  engine::Ref<engine::RectTransform> rect_marks[BallCS::P_U_COUNT];
  // The play screen's canvas: a mark slides along its edge off the controls shown on it (the
  // pause button, the gold, the tip) and off the page's own corner button.
  engine::Ref<engine::GameObject> go_screen;
  engine::Ref<engine::UiImage> img_marks[BallCS::P_U_COUNT];
  engine::Vec4 mateColor{0.95f, 0.95f, 0.95f, 1.0f};
  engine::Vec4 receiverColor{1.0f, 0.42f, 0.86f, 1.0f};

  // The mark's size in reference units on a 16:9 screen; it grows on narrower screens (whose
  // canvas has fewer pixels to a unit) up to MAX_GROW.
  float markSize = 44.0f;
  static constexpr float MAX_GROW = 1.8f;
  // A unit whose head-to-feet box comes this close to an edge (share of the screen) is marked
  // already, so it never slips out between two frames unmarked.
  static constexpr float IN_VIEW_MARGIN = 0.01f;
  // A unit's head-to-feet box (feet at the unit's position), as the framing figures take it.
  static constexpr float FIGURE_HEIGHT = 2.25f;
  static constexpr float FIGURE_HALF_WIDTH = 0.45f;
  // Whether that box of a unit standing at `feet` lies on a w x h screen, `mx` and `my` pixels
  // clear of its edges.
  static bool FigureInView(const engine::Camera& cam, engine::Vec3 feet, int w, int h, float mx, float my);
  static bool FigureInView(const engine::Camera::ScreenProjection& view, engine::Vec3 feet, float mx,
                           float my);

  // The list of controls to keep clear of is made room for here: the frames then never grow it.
  void awake() override { _kept.reserve(16); }
  void lateUpdate() override;

  // The mark shown for player unit `i`, or none (the unit is in view, holds the ball, or no play
  // runs).
  const engine::RectTransform* MarkOf(int i) const;

  // Where a unit seen at screen point `s` (pixels, bottom-left origin; s.z the depth, <= 0 behind
  // the camera) is marked on a w x h screen: the point on the edge toward it, kept `inset` pixels
  // inside, and which edge (0 top, 1 bottom, 2 left, 3 right).
  struct EdgePlace {
    engine::Vec2 at;
    int edge;
  };
  static EdgePlace PlaceOnEdge(engine::Vec3 s, int w, int h, float inset);
  // The mark at `place` (half its size `half`, pixels) moved along its edge, toward the middle
  // of that edge, until it is clear of every one of `kept` (pixel rectangles).
  static engine::Vec2 ClearOf(EdgePlace place, float half, const std::vector<engine::Rect>& kept, int w,
                              int h);

 private:
  void Hide(int i);
  void CollectKept(int w, int h);
  int _edgeShown[BallCS::P_U_COUNT] = {-1, -1, -1};
  std::vector<engine::Rect> _kept;  // kept between frames: a steady frame allocates nothing
};
