// First meetings: a card for each kind of orc the save has not met, over a level that holds it;
// game time stands still under it, a press, a key or a pad button puts it away without starting
// the play, and a met kind never shows again.
#include "game/playscreen/first_meeting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/match/ball.h"
#include "game/playscreen/play_ui.h"
#include "game/services/data_mr.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

// A shipped level with every kind: a field orc first in its file, then line keepers, a round
// keeper, another field orc and the goalkeeper last.
constexpr int kAllKinds = 15;

std::string cardText(PlayTestContext& ctx) {
  engine::GameObject* t = ctx.object("FirstMeetingText");
  return t ? t->getComponent<engine::UiText>()->text : "";
}
bool cardUp(PlayTestContext& ctx) {
  engine::GameObject* c = ctx.object("FirstMeetingPanel");
  return c && c->activeInHierarchy();
}

// A context whose world shows cards, started on its first frame.
std::unique_ptr<PlayTestContext> withCards(int level, PlayTestContext::Options o = {}) {
  auto ctx = std::make_unique<PlayTestContext>(level, o);
  EXPECT_TRUE(ctx->built()) << ctx->buildError();
  FirstMeetingCS::SetCardsOn(ctx->world(), true);
  ctx->step();
  return ctx;
}

struct Dismissal {
  const char* name;
  void (*act)(PlayTestContext&);
};
const Dismissal kDismissals[] = {
    {"a click", [](PlayTestContext& c) { c.tapPitch(0.0f, 20.0f); }},
    {"a key",
     [](PlayTestContext& c) {
       c.key(engine::Key::Enter, true);
       c.step();
       c.key(engine::Key::Enter, false);
       c.step();
     }},
    {"a pad button",
     [](PlayTestContext& c) {
       c.padButton(engine::PadButton::B, true);
       c.step();
       c.padButton(engine::PadButton::B, false);
       c.step();
     }},
};

TEST(FirstMeeting, EachNewKindGetsOneCardInTheOrderItAppearsAndTimeStandsStill) {
  for (const Dismissal& d : kDismissals) {
    SCOPED_TRACE(d.name);
    auto ctx = withCards(kAllKinds);
    const std::vector<std::string> want = {FirstMeetingCS::CardText(UnitCharType::Opp1),
                                           FirstMeetingCS::CardText(UnitCharType::LineKeeperOrc),
                                           FirstMeetingCS::CardText(UnitCharType::RoundKeeperOrc),
                                           FirstMeetingCS::CardText(UnitCharType::GoalKeeper)};
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_TRUE(cardUp(*ctx)) << "card " << i;
      EXPECT_EQ(cardText(*ctx), want[i]);
      const float before = ctx->gameTime();
      ctx->runFrames(20);
      EXPECT_EQ(ctx->gameTime(), before) << "game time stands still under a card";
      d.act(*ctx);
      ctx->runFrames(2);
    }
    EXPECT_FALSE(cardUp(*ctx));
    EXPECT_EQ(ctx->count("first_meeting"), 4);
    EXPECT_EQ(ctx->count("play_started"), 0) << "the press that puts a card away does not start the play";
    const float after = ctx->gameTime();
    ctx->runFrames(10);
    EXPECT_GT(ctx->gameTime(), after) << "time runs again after the last card";
    // The save remembers every kind, and the play starts on the next press.
    for (UnitCharType k : {UnitCharType::Opp1, UnitCharType::LineKeeperOrc, UnitCharType::RoundKeeperOrc,
                           UnitCharType::GoalKeeper})
      EXPECT_TRUE(DataMr::instance()->HasMet(FirstMeetingCS::MetName(k))) << FirstMeetingCS::MetName(k);
    ctx->tapPitch(0.0f, 20.0f);
    ctx->runFrames(2);
    EXPECT_EQ(ctx->count("play_started"), 1);
  }
}

TEST(FirstMeeting, AMetKindShowsNoCardAndCardsAreOffUnlessTheRunTurnsThemOn) {
  // Off: a fresh save and a level full of new kinds, and the first press plays.
  {
    auto ctx = std::make_unique<PlayTestContext>(kAllKinds);
    ASSERT_TRUE(ctx->built());
    ctx->step();
    EXPECT_FALSE(cardUp(*ctx));
    ctx->tapPitch(0.0f, 20.0f);
    ctx->runFrames(2);
    EXPECT_EQ(ctx->count("play_started"), 1);
    EXPECT_EQ(ctx->count("first_meeting"), 0);
  }
  // On, with three kinds met: only the round keeper's card.
  auto ctx = std::make_unique<PlayTestContext>(kAllKinds);
  ASSERT_TRUE(ctx->built());
  FirstMeetingCS::SetCardsOn(ctx->world(), true);
  for (UnitCharType k : {UnitCharType::Opp1, UnitCharType::LineKeeperOrc, UnitCharType::GoalKeeper})
    ctx->world().storage().saveBool(std::string("Met_") + FirstMeetingCS::MetName(k), true);
  ctx->step();
  ASSERT_TRUE(cardUp(*ctx));
  EXPECT_EQ(cardText(*ctx), FirstMeetingCS::CardText(UnitCharType::RoundKeeperOrc));
  ctx->tapPitch(0.0f, 20.0f);
  ctx->runFrames(2);
  EXPECT_FALSE(cardUp(*ctx));
  EXPECT_EQ(ctx->count("first_meeting"), 1);
  // A level without orcs never shows one, nor does a level of the player's own (here the same
  // level's text, played as a file).
  auto empty = withCards(1);
  EXPECT_FALSE(cardUp(*empty));
  auto own = PlayTestContext::fromJson(R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] },
    "opponents": [ { "kind": "OppUnit1CS", "position": [-4, 0.05, 26] } ] })");
  ASSERT_TRUE(own->built());
  FirstMeetingCS::SetCardsOn(own->world(), true);
  own->step();
  EXPECT_FALSE(cardUp(*own));
  EXPECT_EQ(own->count("first_meeting"), 0);
}

TEST(FirstMeeting, TheHintNamesTheInputInUse) {
  EXPECT_STREQ(FirstMeetingCS::HintText(InputInUse::Tap), "Tap to play");
  PlayTestContext::Options touch;
  touch.touch = true;
  auto ctx = withCards(kAllKinds, touch);
  engine::GameObject* hint = ctx->object("FirstMeetingHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getComponent<engine::UiText>()->text, "Tap to play");
  auto mouse = withCards(kAllKinds);
  hint = mouse->object("FirstMeetingHint");
  EXPECT_EQ(hint->getComponent<engine::UiText>()->text, "Click to play");
  // A key used: the card puts itself away, and the next one speaks of keys.
  mouse->key(engine::Key::Tab, true);
  mouse->step();
  mouse->key(engine::Key::Tab, false);
  mouse->runFrames(2);
  ASSERT_TRUE(cardUp(*mouse));
  EXPECT_EQ(hint->getComponent<engine::UiText>()->text, "Press a key or a button to play");
}

}  // namespace
