// The kick line of the events feed names the unit that kicked: the holder for a player's kick,
// the opponent's own index for an opponent's kick (not the player who last had the ball).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/units/opp_unit1.h"
#include "tests/game/units/opp_scenario.h"

class KickEvent : public OppScenario {};

TEST_F(KickEvent, AnOpponentsKickNamesTheOpponent) {
  // Opponent 0 stands far off and takes no part; opponent 1, the field orc, slides and knocks
  // the ball away from unit 0.
  load(R"([ { "kind": "LineKeepOppCS", "position": [-25, 0.05, 70], "facingY": 180 },
            { "kind": "OppUnit1CS", "position": [0, 0.05, 16], "facingY": 180 } ])");
  input("0.1 mouse down pitch 0 10\n");
  OppUnit1CS& orc = one<OppUnit1CS>();
  frame();  // the ball collects the opponents as the play starts
  ASSERT_EQ(indexOf(orc), 1);
  ASSERT_TRUE(runUntil(8.0f, [&] { return ball().currState() == BallStateType::OppKicked; }));
  ASSERT_EQ(ball().ownedUnitIndex(), 0) << "the holder is still the ball's owner index";
  const auto kicks = ctx->events("kick");
  ASSERT_FALSE(kicks.empty());
  const nlohmann::json& k = kicks.back();
  EXPECT_EQ(k.at("side"), "Oppenent");
  EXPECT_EQ(k.at("unit"), 1) << "the orc that slid, by its index in the opponent list";
  EXPECT_FLOAT_EQ(k.at("dist").get<float>(), 11.0f);
}

TEST_F(KickEvent, APlayersKickNamesTheHolder) {
  load("[]");
  input("0.1 mouse down pitch -15 12\n0.2 mouse up pitch -15 12\n");
  ASSERT_TRUE(runUntil(2.0f, [&] { return ctx->count("pass_received") > 0; }));
  // Unit 1 took the pass; its own kick carries its index.
  ctx->tapPitch(0.0f, 30.0f);
  ASSERT_TRUE(runUntil(2.0f, [&] { return ctx->count("kick") == 2; }));
  const auto kicks = ctx->events("kick");
  EXPECT_EQ(kicks[0].at("unit"), 0);
  EXPECT_EQ(kicks[1].at("unit"), 1);
  EXPECT_EQ(kicks[1].at("side"), "Players");
}
