// The aim preview on a real level: held on a team-mate's spot it rings the landing point and that
// team-mate; held just over a side line it turns to the warning colour and rings nobody; let go,
// it is gone. And the out test on its own, at the pitch's edges.
#include "game/playscreen/aim_preview.h"

#include <gtest/gtest.h>

#include "game/match/ball.h"
#include "game/match/unit_markers.h"
#include "game/units/unit_a.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

using engine::Vec3;

TEST(AimPreview, RingsTheReceiverAndWarnsOfAPassThatGoesOut) {
  PlayTestContext play(2);
  ASSERT_TRUE(play.built()) << play.buildError();
  play.runFrames(2);
  const auto* preview = play.world().findObjectOfType<AimPreviewCS>();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(preview->aiming());

  // Held on the left team-mate's fixed spot at (-12, 20): a pass, not out.
  play.mouseDown(play.pixelOfPitch(-12.0f, 21.0f));
  play.runFrames(3);
  EXPECT_TRUE(preview->aiming());
  EXPECT_FALSE(preview->warning());
  const int predicted = preview->receiver();
  ASSERT_GE(predicted, 0);
  EXPECT_NE(predicted, play.ball().ownedUnitIndex());
  EXPECT_EQ(predicted, AimPreviewCS::WouldReceive(play.ball(), Vec3(-12.0f, 0.0f, 21.0f)));
  const engine::GameObject* ring = play.object("AimReceiver");
  ASSERT_NE(ring, nullptr) << "the receiver's ring shows";
  const Vec3 mate = play.ball().TakePlayerUnitCs(predicted)->transform().position();
  EXPECT_NEAR(ring->transform().position().x, mate.x, 1e-3f);
  EXPECT_NEAR(ring->transform().position().z, mate.z, 1e-3f);

  const float outX = play.ball().fieldEndLeftPosX() - 2.0f;
  play.mouseMove(play.pixelOfPitch(outX, 20.0f));
  play.runFrames(2);
  EXPECT_TRUE(preview->aiming());
  EXPECT_TRUE(preview->warning()) << "stops beyond the left line";
  EXPECT_EQ(preview->receiver(), -1);

  play.mouseMove(play.pixelOfPitch(-12.0f, 21.0f));
  play.runFrames(1);
  EXPECT_EQ(preview->receiver(), predicted);
  play.mouseUp(play.pixelOfPitch(-12.0f, 21.0f));
  play.runFrames(2);
  EXPECT_FALSE(preview->aiming()) << "the finger is lifted: the holder kicks";
  EXPECT_FALSE(preview->warning());
  EXPECT_EQ(play.object("AimReceiver"), nullptr) << "the ring is gone with the aim";
  // The one the preview named is the one who runs for the ball.
  ASSERT_TRUE(play.runUntil([&] { return play.count("kick") > 0; }, 2.0f));
  const UnitACS* receiving = UnitMarkersCS::Receiver(play.ball());
  ASSERT_NE(receiving, nullptr);
  EXPECT_EQ(receiving, play.ball().TakePlayerUnitCs(predicted));
}

TEST(AimPreview, OutIsOverASideOrBottomLineOrOverTheGoalLineOutsideThePosts) {
  PlayTestContext play(1);
  ASSERT_TRUE(play.built()) << play.buildError();
  play.runFrames(1);
  const BallCS& b = play.ball();
  const float mid = 0.5f * (b.fieldStartPosZ() + b.fieldEndPosZ());
  const float postsMid = 0.5f * (b.goalpostLeftPosX() + b.goalpostRightPosX());
  struct Case {
    const char* what;
    Vec3 p;
    bool out;
  };
  const Case cases[] = {
      {"the middle of the pitch", {0.0f, 0.0f, mid}, false},
      {"just inside the left line", {b.fieldEndLeftPosX() + 0.1f, 0.0f, mid}, false},
      {"just over the left line", {b.fieldEndLeftPosX() - 0.1f, 0.0f, mid}, true},
      {"just over the right line", {b.fieldEndRightPosX() + 0.1f, 0.0f, mid}, true},
      {"behind the bottom line", {0.0f, 0.0f, b.fieldStartPosZ() - 0.5f}, true},
      {"into the goal between the posts", {postsMid, 0.0f, b.fieldEndPosZ() + 1.0f}, false},
      {"over the goal line beside the posts",
       {b.goalpostRightPosX() + 1.0f, 0.0f, b.fieldEndPosZ() + 1.0f},
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(AimPreviewCS::WillLeavePitch(b, c.p), c.out) << c.what;
}

}  // namespace
