/*
 * Edits an EditorLevel in memory, writes its document as level text and parses that text again, so
 * most checks look at what the game would load and not at the editor's own state. The undo and
 * pick tests ask the editor directly instead. A default EditorLevel already holds one opponent,
 * the goalkeeper at index 0, so the first one a test adds gets index 1. The last test sends the
 * bundled levels through the same round trip without an edit.
 */
#include "game/editor/editor_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The type must be one that findOpponentKind knows, because the pointer is dereferenced at once.
// The reference is to the object found, not a copy, so kinds can be compared by address.
const OpponentKind& kindOf(UnitCharType t) { return *findOpponentKind(t); }

// What the game would load from the editor's file: the same checks as a shipped level.
LevelFile reparsed(const EditorLevel& lv) {
  auto parsed = parseLevelFile(levelFileText(lv.doc()), "edited.json");
  // ASSERT cannot be used in a function that returns a value, so a failed parse is recorded here,
  // with the text that caused it, and the caller gets a default LevelFile.
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message()) << "\n"
                           << levelFileText(lv.doc());
  return parsed.ok() ? *parsed : LevelFile{};
}

// edit gets a new level holding only the goalkeeper; expect gets that level after it was written
// and parsed again.
struct BadEdit {
  const char* name;
  std::function<void(EditorLevel&)> edit;
  std::function<void(const LevelFile&)> expect;
};

TEST(EditorLevelTest, EveryBadEditStillWritesALevelTheGameAccepts) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const BadEdit cases[] = {
      {"opponent dragged far past the right line",
       [](EditorLevel& e) {
         e.moveOpponent(0, {500.0f, 40.0f});
       },
       [](const LevelFile& f) {
         // The side line is half the width from the ball. The spot must end strictly inside it yet
         // within 0.1 of it, and the z of 40, which was legal, must stay.
         EXPECT_LT(f.opponents[0].position.x, f.ballPosition.x + f.fieldWidth * 0.5f);
         EXPECT_GT(f.opponents[0].position.x, f.ballPosition.x + f.fieldWidth * 0.5f - 0.1f);
         EXPECT_FLOAT_EQ(f.opponents[0].position.z, 40.0f);
       }},
      {"opponent dragged behind the start line",
       [](EditorLevel& e) {
         e.moveOpponent(0, {0.0f, -400.0f});
       },
       [](const LevelFile& f) { EXPECT_GT(f.opponents[0].position.z, f.ballPosition.z - 18.0f); }},
      {"opponent moved to a point that is not a number",
       [nan, inf](EditorLevel& e) {
         // NaN fails every ordered comparison, so a plain range clamp need not catch it.
         e.moveOpponent(0, {nan, inf});
       },
       [](const LevelFile& f) { EXPECT_TRUE(std::isfinite(f.opponents[0].position.x)); }},
      {"field above its range", [](EditorLevel& e) { e.setField(0, 0, 1e9f); },
       [](const LevelFile& f) {
         ASSERT_EQ(f.opponents[0].fields.size(), 1u);
         EXPECT_FLOAT_EQ(f.opponents[0].fields[0].value, f.opponents[0].fields[0].field->hi);
       }},
      {"field below its range", [](EditorLevel& e) { e.setField(0, 0, -5.0f); },
       [](const LevelFile& f) {
         ASSERT_EQ(f.opponents[0].fields.size(), 1u);
         EXPECT_FLOAT_EQ(f.opponents[0].fields[0].value, f.opponents[0].fields[0].field->lo);
       }},
      {"field set to not a number", [nan](EditorLevel& e) { e.setField(0, 1, nan); },
       [](const LevelFile& f) { ASSERT_EQ(f.opponents[0].fields.size(), 1u); }},
      {"a field the kind does not have", [](EditorLevel& e) { e.setField(0, 9, 3.0f); },
       [](const LevelFile& f) { EXPECT_TRUE(f.opponents[0].fields.empty()); }},
      {"pitch shorter than allowed", [](EditorLevel& e) { e.setLength(1.0f); },
       [](const LevelFile& f) { EXPECT_FLOAT_EQ(f.fieldLength, kEditMinLength); }},
      {"pitch wider than allowed", [](EditorLevel& e) { e.setWidth(5000.0f); },
       [](const LevelFile& f) { EXPECT_FLOAT_EQ(f.fieldWidth, kEditMaxWidth); }},
      {"pitch narrowed under an opponent on the side line",
       [](EditorLevel& e) {
         // The order matters: 29.9 is legal only while the pitch is wide. At width 20 the right
         // line is 10 from the ball, so setWidth has to pull the opponent in.
         e.moveOpponent(0, {29.9f, 30.0f});
         e.setWidth(20.0f);
       },
       [](const LevelFile& f) { EXPECT_LT(f.opponents[0].position.x, 10.0f); }},
      {"ball dragged far across: the pitch goes with it and keeps the others",
       [](EditorLevel& e) {
         e.moveBall({300.0f, -200.0f});
       },
       [](const LevelFile& f) {
         EXPECT_FLOAT_EQ(f.ballPosition.x, 300.0f);
         EXPECT_GE(f.opponents[0].position.x, 300.0f - f.fieldWidth * 0.5f);
       }},
      {"mate spot dragged off the pitch",
       [](EditorLevel& e) {
         e.moveSpot(true, {-100.0f, 500.0f});
       },
       [](const LevelFile& f) {
         ASSERT_TRUE(f.leftUnitPos.has_value());
         EXPECT_GT(f.leftUnitPos->x, -30.0f);
         EXPECT_LT(f.leftUnitPos->y, 82.0f);
       }},
      {"one opponent more than a custom level holds",
       [](EditorLevel& e) {
         // With the goalkeeper this would make 61, so addOpponent has to stop adding at the limit.
         for (int i = 0; i < 60; ++i) e.addOpponent(kindOf(UnitCharType::Opp1), {0.0f, 20.0f});
       },
       [](const LevelFile& f) { EXPECT_EQ(f.opponents.size(), kEditMaxOpponents); }},
      {"facing far past a turn", [](EditorLevel& e) { e.setFacing(0, -1000.0f); },
       [](const LevelFile& f) {
         // The range is half open: 360 itself is not allowed. Three full turns added to -1000 give
         // 80, for example.
         EXPECT_GE(f.opponents[0].facingY, 0.0f);
         EXPECT_LT(f.opponents[0].facingY, 360.0f);
       }},
  };
  for (const BadEdit& c : cases) {
    SCOPED_TRACE(c.name);
    EditorLevel lv;
    ASSERT_EQ(lv.doc().opponents.size(), 1u);  // the goalkeeper a new level starts with
    c.edit(lv);
    c.expect(reparsed(lv));
  }
}

TEST(EditorLevelTest, ADragIsOneUndoStepAndStartsFromWhereItBegan) {
  EditorLevel lv;
  const engine::Vec2 keeper = lv.doc().opponents[0].spot;
  lv.moveOpponent(0, {10.0f, 20.0f});
  ASSERT_TRUE(lv.canUndo());

  // Dragging the ball far away and back again clamps nothing for good.
  lv.beginDrag();
  // Each move in a drag is worked out from the state at beginDrag. With the ball at x 200 the
  // opponent at x 10 is off the pitch and gets clamped; back at 0 it must stand at 10 again.
  lv.moveBall({200.0f, 0.0f});
  lv.moveBall({100.0f, 0.0f});
  lv.moveBall({0.0f, 0.0f});
  lv.endDrag();
  EXPECT_FLOAT_EQ(lv.doc().opponents[0].spot.x, 10.0f);
  lv.undo();  // the drag came back to its start: it was no step, so this undoes the move
  EXPECT_EQ(lv.doc().opponents[0].spot, keeper);
  EXPECT_FALSE(lv.canUndo());
  lv.redo();
  EXPECT_FLOAT_EQ(lv.doc().opponents[0].spot.x, 10.0f);

  lv.beginDrag();
  // The last of the 30 moves ends at 10 - 15 = -5. One undo must return to 10, not to the -4.5 of
  // the move before.
  for (int i = 1; i <= 30; ++i) lv.moveOpponent(0, {10.0f - static_cast<float>(i) * 0.5f, 20.0f});
  lv.endDrag();
  EXPECT_FLOAT_EQ(lv.doc().opponents[0].spot.x, -5.0f);
  lv.undo();
  EXPECT_FLOAT_EQ(lv.doc().opponents[0].spot.x, 10.0f);
  // A new edit after an undo drops what could be redone.
  lv.setLength(150.0f);
  EXPECT_FALSE(lv.canRedo());
}

TEST(EditorLevelTest, ChangingTheKindKeepsTheFieldsBothKindsHave) {
  EditorLevel lv;
  const int i = lv.addOpponent(kindOf(UnitCharType::Opp1), {0.0f, 30.0f});
  const OpponentKind& field = kindOf(UnitCharType::Opp1);
  // setField takes an index into the kind's own field list, so the position is found by
  // subtracting the start of the list from the pointer that field() returns.
  const int catchAt = static_cast<int>(field.field("catchForwadDist") - field.fields.data());
  const int leapAt = static_cast<int>(field.field("unitLeapSpeed") - field.fields.data());
  lv.setField(i, catchAt, 2.5f);
  lv.setField(i, leapAt, 20.0f);
  lv.setKind(i, kindOf(UnitCharType::LineKeeperOrc));
  const LevelFile f = reparsed(lv);
  // Two fields were set, but the new kind has only the first of them, so one is left with its 2.5.
  ASSERT_EQ(f.opponents[static_cast<size_t>(i)].fields.size(), 1u);
  EXPECT_EQ(f.opponents[static_cast<size_t>(i)].fields[0].field->name, "catchForwadDist");
  EXPECT_FLOAT_EQ(f.opponents[static_cast<size_t>(i)].fields[0].value, 2.5f);
  lv.undo();
  EXPECT_EQ(lv.doc().opponents[static_cast<size_t>(i)].kind, &field);
}

TEST(EditorLevelTest, PickTakesTheNearestWithinReach) {
  EditorLevel lv;
  lv.addOpponent(kindOf(UnitCharType::Opp1), {0.0f, 3.0f});
  // The ball is at the origin and the added opponent at 3 along the pitch. The first point is 0.5
  // from the ball; the second is 2.5 from it, beyond the reach of 2, but 0.5 from the opponent.
  EXPECT_EQ(lv.pick({0.0f, 0.5f}, 2.0f).kind, EditTarget::Kind::Ball);
  EXPECT_EQ(lv.pick({0.0f, 2.5f}, 2.0f), (EditTarget{EditTarget::Kind::Opponent, 1}));
  EXPECT_EQ(lv.pick({-20.0f, 50.0f}, 2.0f).kind, EditTarget::Kind::None);
}

TEST(EditorLevelTest, ShippedLevelsSurviveTheEditorUnchanged) {
  for (int n = 1; n <= kLevelCount; ++n) {
    SCOPED_TRACE(n);
    auto shipped = loadBundledLevel(n);
    ASSERT_TRUE(shipped.ok());
    const EditorLevel lv(docFromLevel(*shipped));
    const LevelFile again = reparsed(lv);
    // The counts must match before the loop uses one index for both lists; the same holds for the
    // fields further down.
    ASSERT_EQ(again.opponents.size(), shipped->opponents.size());
    for (size_t i = 0; i < again.opponents.size(); ++i) {
      EXPECT_EQ(again.opponents[i].kind, shipped->opponents[i].kind);
      // Positions may shift by up to 0.03 on the way through the editor, field values by 0.005.
      EXPECT_NEAR(again.opponents[i].position.x, shipped->opponents[i].position.x, 0.03f);
      EXPECT_NEAR(again.opponents[i].position.z, shipped->opponents[i].position.z, 0.03f);
      ASSERT_EQ(again.opponents[i].fields.size(), shipped->opponents[i].fields.size());
      for (size_t f = 0; f < again.opponents[i].fields.size(); ++f)
        EXPECT_NEAR(again.opponents[i].fields[f].value, shipped->opponents[i].fields[f].value, 0.005f);
    }
    EXPECT_EQ(again.leftUnitPos.has_value(), shipped->leftUnitPos.has_value());
  }
}

}  // namespace
