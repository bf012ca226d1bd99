// The marks over the holder and the chosen receiver, in a real level scene: the holder's mark
// follows the ball from unit to unit through a pass, the receiver's shows from the moment a
// receiver is chosen until the pass is received, and both read on a portrait screen.
#include "game/match/unit_markers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

UnitMarkersCS& marksOf(PlayTestContext& ctx) {
  UnitMarkersCS* m = ctx.world().findObjectOfType<UnitMarkersCS>(true);
  EXPECT_NE(m, nullptr) << "a level scene has its unit marks";
  return *m;
}

bool shown(const engine::Ref<engine::SpriteRenderer>& mark) {
  return mark.get() && mark->gameObject().activeInHierarchy() && mark->enabled();
}

// Whether a shown mark stands over the unit: on its x and z, above its head.
::testing::AssertionResult over(const engine::Ref<engine::SpriteRenderer>& mark, const UnitACS* unit) {
  if (!unit) return ::testing::AssertionFailure() << "no unit";
  if (!shown(mark)) return ::testing::AssertionFailure() << "the mark is hidden";
  const engine::Vec3 m = mark->gameObject().transform().position(), u = unit->transform().position();
  if (std::abs(m.x - u.x) > 1e-3f || std::abs(m.z - u.z) > 1e-3f || m.y < u.y + UnitMarkersCS::MARK_HEIGHT)
    return ::testing::AssertionFailure() << "mark at (" << m.x << ", " << m.y << ", " << m.z << "), unit at ("
                                         << u.x << ", " << u.y << ", " << u.z << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(UnitMarkers, TheHolderAndTheReceiverAreMarkedThroughAPass) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  UnitMarkersCS& marks = marksOf(ctx);
  BallCS& ball = ctx.ball();
  ctx.runFrames(30);
  ASSERT_EQ(ball.ownedUnitIndex(), 0);
  EXPECT_TRUE(over(marks.img_holderMark, ctx.unit(0)));
  EXPECT_FALSE(shown(marks.img_receiverMark)) << "nobody is chosen before the first pass";

  // A pass to the left team-mate. From the release the receiver is chosen and marked while the
  // holder, still turning to kick, keeps its own mark.
  const engine::Vec3 mate = ctx.unit(1)->unitPos();
  ctx.tapPitch(mate.x, mate.z + 2.0f);
  UnitACS* receiver = UnitMarkersCS::Receiver(ball);
  ASSERT_EQ(receiver, ctx.unit(1));
  EXPECT_TRUE(over(marks.img_receiverMark, receiver));
  EXPECT_TRUE(over(marks.img_holderMark, ctx.unit(0)));
  EXPECT_LT(marks.img_receiverMark->size.x, marks.img_holderMark->size.x) << "the receiver's mark is smaller";

  // In flight nobody holds the ball; the receiver's mark runs with it.
  ASSERT_TRUE(ctx.runUntil([&] { return ball.currState() == BallStateType::PlayerKicked; }, 3.0f));
  EXPECT_FALSE(shown(marks.img_holderMark));
  ctx.runFrames(10);
  EXPECT_TRUE(over(marks.img_receiverMark, receiver)) << "follows the running receiver";

  // Received: the new holder carries the mark, in the frame the event is written, and nobody waits.
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("pass_received") > 0; }, 5.0f));
  ASSERT_EQ(ctx.last("pass_received")->at("unit"), 1);
  EXPECT_TRUE(over(marks.img_holderMark, ctx.unit(1)));
  EXPECT_FALSE(shown(marks.img_receiverMark));
  // And keeps it as the new holder runs on.
  ctx.runFrames(20);
  EXPECT_TRUE(over(marks.img_holderMark, ctx.unit(1)));
}

TEST(UnitMarkers, NoMarksOnceThePlayHasEnded) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  UnitMarkersCS& marks = marksOf(ctx);
  ctx.runFrames(30);
  // Kicked far over the right touch line: the ball goes out and the play ends.
  ctx.tapPitch(80.0f, ctx.unit(0)->unitPos().z + 5.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.ball().isPlayEnded(); }, 8.0f));
  ctx.step();
  EXPECT_FALSE(shown(marks.img_holderMark));
  EXPECT_FALSE(shown(marks.img_receiverMark));
}

// The holder's mark on screen, in pixels, at each screen shape: large enough to find at a glance
// on a portrait phone, where the pitch's width is spread over fewer pixels.
TEST(UnitMarkers, TheHoldersMarkReadsAtEveryScreenShape) {
  struct Shape {
    const char* name;
    int width, height;
    float minPixels;
  };
  const Shape shapes[] = {{"16:9", 1280, 720, 22.0f}, {"9:16", 720, 1280, 20.0f}, {"4:3", 1024, 768, 20.0f}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    PlayTestContext::Options o;
    o.width = s.width;
    o.height = s.height;
    PlayTestContext ctx(8, o);
    ASSERT_TRUE(ctx.built());
    ctx.runFrames(30);
    const auto& mark = marksOf(ctx).img_holderMark;
    ASSERT_TRUE(shown(mark));
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 c = mark->gameObject().transform().position();
    const float half = 0.5f * mark->size.y;
    const engine::Vec3 top = cam->worldToScreenPoint(c + engine::Vec3(0.0f, half, 0.0f), s.width, s.height);
    const engine::Vec3 bottom =
        cam->worldToScreenPoint(c - engine::Vec3(0.0f, half, 0.0f), s.width, s.height);
    EXPECT_GE(std::abs(top.y - bottom.y), s.minPixels);
    // It stays clear of the unit's own figure (about 2 units tall).
    const engine::Vec3 head =
        cam->worldToScreenPoint(ctx.unit(0)->unitPos() + engine::Vec3(0.0f, 2.2f, 0.0f), s.width, s.height);
    EXPECT_GT(bottom.y, head.y);
  }
}
