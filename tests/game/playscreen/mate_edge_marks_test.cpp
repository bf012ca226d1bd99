// The edge marks of team-mates out of view: where on the edge a unit seen off the screen is
// marked, and that a real level marks a mate the tall camera leaves out.
#include "game/playscreen/mate_edge_marks.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/units/unit_a.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

using engine::Vec3;

TEST(MateEdgeMarks, PlaceOnTheEdgeTowardTheUnit) {
  // A 1000 x 500 screen, marks kept 20 px inside; edges 0 top, 1 bottom, 2 left, 3 right.
  struct Case {
    const char* what;
    Vec3 seen;
    float x, y;
    int edge;
  };
  const Case cases[] = {
      {"far ahead, straight up", {500, 900, 10}, 500, 480, 0},
      {"ahead and to the right: along the line from the centre", {700, 1250, 10}, 546, 480, 0},
      {"off the left side", {-300, 250, 10}, 20, 250, 2},
      {"off the right side, a little low", {1600, 150, 10}, 980, 206.4f, 3},
      {"behind the camera, seen mirrored: it is below", {500, 900, -5}, 500, 20, 1},
      {"just inside the screen's frame but in the inset: clamped", {995, 250, 10}, 980, 250, 3},
  };
  for (const Case& c : cases) {
    const MateEdgeMarksCS::EdgePlace p = MateEdgeMarksCS::PlaceOnEdge(c.seen, 1000, 500, 20.0f);
    EXPECT_NEAR(p.at.x, c.x, 0.5f) << c.what;
    EXPECT_NEAR(p.at.y, c.y, 0.5f) << c.what;
    EXPECT_EQ(p.edge, c.edge) << c.what;
  }
}

// A mark slides along its edge off the controls in its way, toward the middle of that edge, and
// stays put where nothing is.
TEST(MateEdgeMarks, SlideOffTheControlsOnTheirEdge) {
  // A 1000 x 500 screen; the gold label in the top-right corner, the page's button bottom right,
  // a second control just left of the gold label.
  const std::vector<engine::Rect> kept = {{880, 440, 110, 50}, {946, 10, 44, 44}, {800, 450, 70, 40}};
  struct Case {
    const char* what;
    MateEdgeMarksCS::EdgePlace at;
    float x, y;
  };
  const Case cases[] = {
      {"top edge under the gold: left, past the next control too", {{960, 480}, 0}, 800 - 20 - 2, 480},
      {"right edge on the page's button: up", {{980, 30}, 3}, 980, 54 + 20 + 2},
      {"bottom edge on the page's button: left", {{970, 20}, 1}, 946 - 20 - 2, 20},
      {"top edge in the middle: where it was", {{500, 480}, 0}, 500, 480},
  };
  for (const Case& c : cases) {
    const engine::Vec2 p = MateEdgeMarksCS::ClearOf(c.at, 20.0f, kept, 1000, 500);
    EXPECT_NEAR(p.x, c.x, 0.5f) << c.what;
    EXPECT_NEAR(p.y, c.y, 0.5f) << c.what;
  }
}

// Level 8 on a 390 x 844 phone: the camera holds about 15 m across at the holder, so the mates on
// the wings start out of view; each is marked, inside the screen, while it is out of view, and
// the holder never is.
TEST(MateEdgeMarks, ATallPhoneMarksTheMatesOutOfView) {
  PlayTestContext::Options o;
  o.width = 390;
  o.height = 844;
  PlayTestContext play(8, o);
  ASSERT_TRUE(play.built()) << play.buildError();
  play.runFrames(3);
  const auto* marks = play.world().findObjectOfType<MateEdgeMarksCS>();
  ASSERT_NE(marks, nullptr);
  const engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  int marked = 0;
  for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
    const UnitACS* u = play.ball().TakePlayerUnitCs(i);
    ASSERT_NE(u, nullptr);
    const bool inView = MateEdgeMarksCS::FigureInView(*cam, u->transform().position(), 390, 844, 0.0f, 0.0f);
    const engine::RectTransform* m = marks->MarkOf(i);
    if (i == play.ball().ownedUnitIndex()) {
      EXPECT_TRUE(inView) << "the holder is in view";
      EXPECT_EQ(m, nullptr) << "the holder is never marked";
      continue;
    }
    if (inView) continue;
    ASSERT_NE(m, nullptr) << "unit " << i << " is out of view and unmarked";
    const engine::Rect r = m->screenRect(390, 844);
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.width, 390.0f);
    // It points across toward the unit's side of the pitch.
    const float unitX = u->transform().position().x - cam->transform().position().x;
    EXPECT_EQ(r.x + r.width * 0.5f > 195.0f, unitX > 0.0f) << "unit " << i;
    ++marked;
  }
  EXPECT_GE(marked, 1) << "the level's wide lanes put a mate out of a phone's view";
}

}  // namespace
