/*
 * Marks the screen edge for player units whose figures are not fully in view while the ball is in
 * play. For each unit but the ball's holder, lateUpdate asks FigureInView, gets a point and an
 * edge from PlaceOnEdge, and lets ClearOf slide the point along that edge, away from the
 * rectangles CollectKept gathered in _kept. All of this is in pixels with y growing upward; only
 * the final placing turns it into canvas units.
 */
#include "game/playscreen/mate_edge_marks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "engine/ui/layout_check.h"
#include "game/units/unit_a.h"

namespace {

constexpr const char* kEdgePictures[4] = {"edge_up", "edge_down", "edge_left", "edge_right"};
}  // namespace

bool MateEdgeMarksCS::FigureInView(const engine::Camera& cam, engine::Vec3 feet, int w, int h, float mx,
                                   float my) {
  return FigureInView(cam.screenProjection(w, h), feet, mx, my);
}

// Tests the four corners of an upright rectangle standing on the feet; one corner outside is
// enough to fail the figure.
bool MateEdgeMarksCS::FigureInView(const engine::Camera::ScreenProjection& view, engine::Vec3 feet, float mx,
                                   float my) {
  for (float dx : {-FIGURE_HALF_WIDTH, FIGURE_HALF_WIDTH})
    for (float dy : {0.0f, FIGURE_HEIGHT}) {
      const engine::Vec3 s = view.toScreen(feet + engine::Vec3(dx, dy, 0.0f));
      // Written as a negated test so that a NaN coordinate also counts as out of view.
      if (!(s.z > 0.0f && s.x >= mx && s.x <= view.w - mx && s.y >= my && s.y <= view.h - my)) return false;
    }
  return true;
}

MateEdgeMarksCS::EdgePlace MateEdgeMarksCS::PlaceOnEdge(engine::Vec3 s, int w, int h, float inset) {
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const engine::Vec2 centre(W * 0.5f, H * 0.5f);
  engine::Vec2 d(s.x - centre.x, s.y - centre.y);
  // Behind the camera the projection comes out mirrored through the centre.
  if (s.z <= 0.0f) d = -d;
  // At the centre there is no direction to follow, so the mark goes down.
  if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) d = engine::Vec2(0.0f, -1.0f);
  const float hx = std::max(W * 0.5f - inset, 1.0f), hy = std::max(H * 0.5f - inset, 1.0f);
  // Out along the line from the centre until it meets the inset frame.
  const float kx = std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e30f;
  const float ky = std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e30f;
  // On 1600 x 900 with inset 50, hx is 750 and hy is 400. A point at (2300, 650) gives d = (1500,
  // 200), so kx is 0.5, ky is 2, and the mark lands at (1550, 550) on the right edge.
  const float k = std::min(kx, ky);
  // A point on screen already lies inside the frame; it is marked where it stands, clamped.
  engine::Vec2 at = s.z > 0.0f && k >= 1.0f ? engine::Vec2(s.x, s.y) : centre + d * k;
  at.x = std::clamp(at.x, inset, W - inset);
  at.y = std::clamp(at.y, inset, H - inset);
  // The smaller factor names the side met first; a tie, as at an exact corner, goes to the top or
  // bottom.
  const int edge = ky <= kx ? (d.y > 0.0f ? 0 : 1) : (d.x < 0.0f ? 2 : 3);
  return {at, edge};
}

engine::Vec2 MateEdgeMarksCS::ClearOf(EdgePlace place, float half, const std::vector<engine::Rect>& kept,
                                      int w, int h) {
  engine::Vec2 at = place.at;
  const bool across = place.edge <= 1;  // on the top or bottom edge it slides across
  const float middle = across ? 0.5f * static_cast<float>(w) : 0.5f * static_cast<float>(h);
  // A few rounds: clearing one control may put the mark on the next one.
  for (int round = 0; round < 4; ++round) {
    bool moved = false;
    for (const engine::Rect& k : kept) {
      const float gap = 2.0f;
      if (at.x + half <= k.x - gap || at.x - half >= k.x + k.width + gap || at.y + half <= k.y - gap ||
          at.y - half >= k.y + k.height + gap)
        continue;
      float& v = across ? at.x : at.y;
      const float lo = across ? k.x : k.y, hi = across ? k.x + k.width : k.y + k.height;
      // Pushed past the control's end that lies toward the middle of the edge, so it is not driven
      // into a corner. With half 20, a mark at x 60 over a control from 10 to 110 moves to 110 +
      // 20 + 2 = 132, which just passes the test above.
      v = v < middle ? hi + half + gap : lo - half - gap;
      moved = true;
    }
    if (!moved) break;
  }
  return at;
}

void MateEdgeMarksCS::CollectKept(int w, int h) {
  _kept.clear();
  _kept.push_back(engine::webFullscreenButton(w, h));
  engine::GameObject* screen = go_screen.get();
  if (!screen) return;
  for (engine::Transform* c : screen->transform().children()) {
    engine::GameObject& g = c->gameObject();
    if (!g.activeInHierarchy() || &g == &gameObject()) continue;
    const auto* rt = g.getComponent<engine::RectTransform>();
    const auto* img = g.getComponent<engine::UiImage>();
    // An image faded almost to nothing leaves its place free.
    if (!rt || !img || !img->enabled() || img->color.a <= 0.02f) continue;
    const engine::Rect r = rt->screenRect(w, h);
    // A shade over the whole screen is no control to keep clear of.
    if (r.width >= static_cast<float>(w) - 1.0f && r.height >= static_cast<float>(h) - 1.0f) continue;
    _kept.push_back(r);
  }
}

const engine::RectTransform* MateEdgeMarksCS::MarkOf(int i) const {
  if (i < 0 || i >= BallCS::P_U_COUNT) return nullptr;
  const engine::RectTransform* r = rect_marks[i].get();
  return r && r->gameObject().activeInHierarchy() ? r : nullptr;
}

void MateEdgeMarksCS::Hide(int i) {
  if (engine::RectTransform* r = rect_marks[i].get())
    if (r->gameObject().activeSelf()) r->gameObject().setActive(false);
}

void MateEdgeMarksCS::lateUpdate() {
  const BallCS* ball = cs_ball.get();
  const engine::Camera* cam = engine::Camera::main();
  const engine::Input& in = engine::Input::get();
  const int w = in.screenWidth(), h = in.screenHeight();
  // Not while the game stands still (the pause panel, a replay): the marks would sit over them.
  const bool running =
      ball && cam && w > 0 && h > 0 && !ball->isPlayEnded() && engine::Time::timeScale() > 0.0f &&
      (ball->currState() == BallStateType::PlayersOwned || ball->currState() == BallStateType::PlayerKicked);
  // Once the ball is kicked nobody holds it, and -1 matches no index, so no unit is passed over as
  // holder.
  const int holder =
      running && ball->currState() == BallStateType::PlayersOwned ? ball->ownedUnitIndex() : -1;
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  // At 16:9 or wider the factor is 1; a square screen gives the root of 1.78, about 1.33, before
  // the MAX_GROW cap.
  const float size = markSize * std::clamp(std::sqrt((16.0f / 9.0f) / aspect), 1.0f, MAX_GROW);
  const float pxPerUnit = engine::Canvas::scaleFor(w);
  bool collected = false;
  engine::Camera::ScreenProjection view{};
  if (running) view = cam->screenProjection(w, h);
  for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
    const UnitACS* u = running && i != holder ? ball->TakePlayerUnitCs(i) : nullptr;
    engine::RectTransform* r = rect_marks[i].get();
    if (!u || !r) {
      Hide(i);
      continue;
    }
    const engine::Vec3 feet = u->transform().position();
    const float mx = IN_VIEW_MARGIN * static_cast<float>(w), my = IN_VIEW_MARGIN * static_cast<float>(h);
    if (FigureInView(view, feet, mx, my)) {
      Hide(i);
      continue;
    }
    // The mark points at the middle of the figure, not at its feet.
    const engine::Vec3 s = view.toScreen(feet + engine::Vec3(0.0f, FIGURE_HEIGHT * 0.5f, 0.0f));
    const float sizePx = size * pxPerUnit;
    EdgePlace place = PlaceOnEdge(s, w, h, sizePx * 0.5f + 2.0f);
    // Gathered only when the first mark is needed, and at most once a frame.
    if (!collected) {
      CollectKept(w, h);
      collected = true;
    }
    place.at = ClearOf(place, sizePx * 0.5f, _kept, w, h);
    r->setAnchor(engine::Vec2(0.0f, 0.0f));
    r->pivot = engine::Vec2(0.5f, 0.5f);
    r->sizeDelta = engine::Vec2(size, size);
    // The anchor was set to the corner where both pixel axes start, so dividing by the scale is
    // the whole conversion.
    r->anchoredPosition = engine::Vec2(place.at.x / pxPerUnit, place.at.y / pxPerUnit);
    if (engine::UiImage* img = img_marks[i].get()) {
      if (place.edge != _edgeShown[i]) img->picture = kEdgePictures[place.edge];
      const bool receiving = u->mainBehaviour() == UnitACS::BehaviourType::ReadyRecieve;
      img->color = receiving ? receiverColor : mateColor;
    }
    _edgeShown[i] = place.edge;
    if (!r->gameObject().activeSelf()) r->gameObject().setActive(true);
  }
}
