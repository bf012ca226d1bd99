/*
 * Measures one frame at a time how the camera shows a running play, and turns the tallies into
 * shares and medians on request. sample() projects the holder, the far stand, the team-mates, the
 * goal mouth and the units to pixels, and adds to a counter for each test the frame passes.
 * figures() divides those counters by the frames they apply to, and line() formats the outcome.
 * Everything on screen is compared in pixels of the w x h passed in, so projections and UI boxes
 * share one space.
 */
#include "game/scenes/framing_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"
#include "game/look/stadium.h"
#include "game/match/ball.h"
#include "game/match/goal_post.h"
#include "game/playscreen/mate_edge_marks.h"
#include "game/scenes/level_scene.h"
#include "game/units/unit_a.h"

using engine::Rect;
using engine::Vec3;

namespace {

// A box seen on screen: its bounds in pixels (bottom-left origin), whether every corner lies in
// front of the camera, and whether any does.
struct Seen {
  // The bounds start inside out, so the first point added sets all four.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool allInFront = true, anyInFront = false;
  void add(Vec3 s) {
    // A point at or behind the camera has no meaningful screen position; it only clears allInFront
    // and leaves the bounds alone.
    if (s.z <= 0.0f) {
      allInFront = false;
      return;
    }
    anyInFront = true;
    x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
  }
  bool inside(float w, float h) const { return allInFront && x0 >= 0.0f && y0 >= 0.0f && x1 <= w && y1 <= h; }
  // Uses just the corners in front of the camera, so a partly hidden box can still count. Edges
  // that merely touch do not overlap.
  bool overlaps(const Rect& r) const {
    return anyInFront && x0 < r.x + r.width && x1 > r.x && y0 < r.y + r.height && y1 > r.y;
  }
};

// The figure is a flat upright rectangle across the world's x axis, standing on `feet`.
Seen seeFigure(const engine::Camera& cam, Vec3 feet, int w, int h) {
  Seen s;
  const float hw = MateEdgeMarksCS::FIGURE_HALF_WIDTH, top = MateEdgeMarksCS::FIGURE_HEIGHT;
  for (float dx : {-hw, hw})
    for (float dy : {0.0f, top}) s.add(cam.worldToScreenPoint(feet + Vec3(dx, dy, 0.0f), w, h));
  return s;
}

// Takes a copy because nth_element reorders it. For {4, 1, 3, 2} mid is 2, nth_element puts 3
// there, the largest value before it is 2, and the median is 2.5.
double median(std::vector<float> v) {
  if (v.empty()) return 0.0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  double m = v[mid];
  if (v.size() % 2 == 0)
    m = 0.5 * (m + *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)));
  return m;
}

}  // namespace

// The early returns come before the frame counter, so a skipped frame weighs on none of the
// shares.
void FramingMeter::sample(const engine::World& world, int w, int h) {
  const BallCS* ball = world.findObjectOfType<BallCS>();
  const engine::Camera* cam = engine::Camera::main();
  if (!ball || !cam || w <= 0 || h <= 0 || ball->isPlayEnded()) return;
  const BallStateType state = ball->currState();
  if (state != BallStateType::PlayersOwned && state != BallStateType::PlayerKicked) return;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  ++_frames;

  // The holder: its height, whether it is all on screen and within the band.
  const int holder = state == BallStateType::PlayersOwned ? ball->ownedUnitIndex() : -1;
  if (const UnitACS* u = holder >= 0 ? ball->TakePlayerUnitCs(holder) : nullptr) {
    ++_holderFrames;
    const Vec3 feet = u->transform().position();
    const Vec3 a = cam->worldToScreenPoint(feet, w, h);
    const Vec3 b = cam->worldToScreenPoint(feet + Vec3(0.0f, MateEdgeMarksCS::FIGURE_HEIGHT, 0.0f), w, h);
    // With feet or head behind the camera the height counts as 0 and still enters the medians, so
    // a badly framed holder pulls them down.
    const float px = a.z > 0.0f && b.z > 0.0f ? std::abs(b.y - a.y) : 0.0f;
    _heightsPx.push_back(px);
    _heightShares.push_back(px / H);
    const Seen s = seeFigure(*cam, feet, w, h);
    if (s.inside(W, H)) ++_holderShown;
    // On a screen 720 pixels high the whole figure has to lie between 108 and 612, measured from
    // the bottom.
    if (s.allInFront && s.y0 >= LOW_BAND_FROM * H && s.y1 <= LOW_BAND_TO * H) ++_holderLow;
  }

  // Sky: the share of the frame above the far stand's top, where the drawn world ends (the
  // crowd's heads on it are not counted).
  const Vec3 camPos = cam->transform().position();
  const Vec3 standTop = cam->worldToScreenPoint(
      Vec3(camPos.x, ball->fieldGroudPosY + kStandTopHeight, ball->fieldEndPosZ() + kStandGap + kStandDepth),
      w, h);
  // With H = 720 and the stand's top at y = 540 the sky is 180 / 720 = 0.25. A stand top behind
  // the camera counts the whole frame as sky.
  _skySum += standTop.z > 0.0f ? std::clamp((H - standTop.y) / H, 0.0f, 1.0f) : 1.0;

  // Team-mates: on screen, or marked at the edge.
  const MateEdgeMarksCS* marks = world.findObjectOfType<MateEdgeMarksCS>();
  bool matesShown = true;
  for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
    // In flight `holder` is -1, so no player is left out and the kicker is checked as a team-mate
    // too.
    const UnitACS* u = i != holder ? ball->TakePlayerUnitCs(i) : nullptr;
    if (!u) continue;
    if (MateEdgeMarksCS::FigureInView(*cam, u->transform().position(), w, h, 0.0f, 0.0f)) continue;
    const engine::RectTransform* m = marks ? marks->MarkOf(i) : nullptr;
    const Rect r = m ? m->screenRect(w, h) : Rect{};
    // A mate out of view needs a mark that lies wholly on the screen; one mate without it fails
    // the frame.
    if (!m || r.x < 0.0f || r.y < 0.0f || r.x + r.width > W || r.y + r.height > H) matesShown = false;
  }
  if (matesShown) ++_matesShown;

  // The score, gold, next-star and pause boxes against the goal mouth and every unit.
  Rect boxes[4];
  // One slot for each name in the list below. Boxes that are absent or hidden are not stored, so
  // boxCount may be lower.
  int boxCount = 0;
  for (const char* name : {level_scene::kPauseButton, level_scene::kGoldLabel, level_scene::kScoreLabel,
                           level_scene::kStarLabel})
    if (const engine::GameObject* g = world.findByName(name); g && g->activeInHierarchy())
      if (const auto* rt = g->getComponent<engine::RectTransform>()) boxes[boxCount++] = rt->screenRect(w, h);
  bool clear = true;
  // The first overlap settles the frame: `clear` turns false and the loops that follow stop on it.
  auto against = [&](const Seen& s) {
    for (int i = 0; i < boxCount && clear; ++i)
      if (s.overlaps(boxes[i])) clear = false;
  };
  Seen goal;
  const float gy = ball->fieldGroudPosY, gz = ball->fieldEndPosZ();
  for (float x : {ball->goalpostLeftPosX(), ball->goalpostRightPosX()})
    for (float y : {gy, gy + GoalPostCS::GOALPOST_HEIGHT})
      goal.add(cam->worldToScreenPoint(Vec3(x, y, gz), w, h));
  against(goal);
  for (int i = 0; i < BallCS::P_U_COUNT && clear; ++i)
    if (const UnitACS* u = ball->TakePlayerUnitCs(i))
      against(seeFigure(*cam, u->transform().position(), w, h));
  for (int i = 0; i < ball->enemyCount() && clear; ++i)
    if (const UnitACS* u = ball->TakeEnemyUnitCs(i); u && u->gameObject().activeInHierarchy())
      against(seeFigure(*cam, u->transform().position(), w, h));
  if (clear) ++_hudClear;
}

FramingMeter::Figures FramingMeter::figures() const {
  Figures f;
  f.frames = _frames;
  f.holderFrames = _holderFrames;
  f.holderHeightPx = median(_heightsPx);
  f.holderHeightShare = median(_heightShares);
  // An empty tally gives 1, which keeps the division defined and matches the defaults in Figures.
  auto share = [](long n, long of) {
    return of > 0 ? static_cast<double>(n) / static_cast<double>(of) : 1.0;
  };
  f.holderShown = share(_holderShown, _holderFrames);
  f.holderLow = share(_holderLow, _holderFrames);
  f.sky = _frames > 0 ? _skySum / static_cast<double>(_frames) : 0.0;
  f.matesShown = share(_matesShown, _frames);
  f.hudClear = share(_hudClear, _frames);
  return f;
}

std::string FramingMeter::line() const {
  // Without this the shares of an empty tally would print as a perfect 100 %.
  if (_frames == 0) return {};
  const Figures f = figures();
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "framing: holder height median %.1f px (%.1f %%), holder shown %.1f %%, holder low %.1f %%, "
                "sky %.1f %%, mates shown %.1f %%, hud clear %.1f %%",
                f.holderHeightPx, 100.0 * f.holderHeightShare, 100.0 * f.holderShown, 100.0 * f.holderLow,
                100.0 * f.sky, 100.0 * f.matesShown, 100.0 * f.hudClear);
  return buf;
}
