/*
 * Applies edits to a level document and remembers them as whole copies of it. An edit copies the
 * document, alters it and hands the copy to change(), which brings the result back into range and
 * files the copy for undo. While a drag is open, moves start again from the document saved at its
 * beginning, and nothing is filed until endDrag(). Undo and redo pass whole documents between two
 * lists, so whatever settling had shifted comes back too. The free functions turn documents into
 * level text and parsed levels into documents; endDrag() also compares that text to see whether
 * anything changed.
 */
#include "game/editor/editor_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string num(float v) {
  char buf[32];
  // Two decimals are finer than a finger can place; -0 is written as 0.
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v == 0.0f ? 0.0f : v));
  // There are always two decimals here, so the point stops the loop before it can eat zeros of the
  // whole part: 100.00 becomes 100, 12.50 becomes 12.5, and -0.001 goes through -0.00 to 0.
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// A coordinate that is not finite falls back to the ball's, which always lies on the pitch. With
// the default document x is held to -29.98 to 29.98 and y to -17.98 to 81.98. The ball and both
// sizes must already be in range, since the edges are worked out from them.
engine::Vec2 EditDoc::clampToPitch(engine::Vec2 p) const {
  // A little inside the lines: the file's two decimals must not round a spot on the line off it.
  constexpr float kInside = 0.02f;
  return engine::Vec2(std::clamp(finiteOr(p.x, ball.x), left() + kInside, right() - kInside),
                      std::clamp(finiteOr(p.y, ball.y), start() + kInside, end() - kInside));
}

EditorLevel::EditorLevel() {
  // A start that can be played at once: a goalkeeper in front of the goal.
  if (const OpponentKind* keeper = findOpponentKind(UnitCharType::GoalKeeper)) {
    EditOpponent o;
    o.kind = keeper;
    // The default pitch runs from -18 to 82, so the keeper stands at 70. It goes straight into the
    // document, not through change(), so a new level has nothing to undo.
    o.spot = engine::Vec2(0.0f, doc_.end() - 12.0f);
    o.values.resize(keeper->fields.size());
    doc_.opponents.push_back(o);
  }
  settle();
}

// The order matters: sizes and ball come first because clampToPitch() derives the edges from them.
// Running it again on a settled document changes nothing.
void EditorLevel::settle() {
  EditDoc& d = doc_;
  d.lvNum = std::clamp(d.lvNum, 1, kLevelCount);
  d.fieldLength = std::clamp(finiteOr(d.fieldLength, 100.0f), kEditMinLength, kEditMaxLength);
  d.fieldWidth = std::clamp(finiteOr(d.fieldWidth, 60.0f), kEditMinWidth, kEditMaxWidth);
  d.ball = engine::Vec2(std::clamp(finiteOr(d.ball.x, 0.0f), -kEditMaxBall, kEditMaxBall),
                        std::clamp(finiteOr(d.ball.y, 0.0f), -kEditMaxBall, kEditMaxBall));
  if (d.leftSpot) d.leftSpot = d.clampToPitch(*d.leftSpot);
  if (d.rightSpot) d.rightSpot = d.clampToPitch(*d.rightSpot);
  // Drops the surplus from the end of the list, so the first ones keep their indices.
  if (d.opponents.size() > kEditMaxOpponents) d.opponents.resize(kEditMaxOpponents);
  for (EditOpponent& o : d.opponents) {
    if (!o.kind) o.kind = &opponentKinds().front();
    o.spot = d.clampToPitch(o.spot);
    // fmod keeps the sign, so a negative angle needs one more turn: -90 stays -90 and then becomes
    // 270, while 540 becomes 180.
    o.facingY = std::fmod(finiteOr(o.facingY, 180.0f), 360.0f);
    if (o.facingY < 0.0f) o.facingY += 360.0f;
    o.values.resize(o.kind->fields.size());
    for (size_t f = 0; f < o.values.size(); ++f)
      if (o.values[f]) {
        const OpponentField& def = o.kind->fields[f];
        // clamp would let NaN through, so a value that is not finite becomes the low end of the
        // range. Unset values are skipped and stay unset.
        o.values[f] = std::isfinite(*o.values[f]) ? std::clamp(*o.values[f], def.lo, def.hi) : def.lo;
      }
  }
}

// Called after the document has been altered, with the copy taken before. The revision goes up
// during a drag too, so views follow each move although no undo step is filed yet.
void EditorLevel::change(const EditDoc& before) {
  settle();
  ++revision_;
  if (dragStart_) return;  // the drag is one step, taken at its end
  undo_.push_back(before);
  if (undo_.size() > kEditUndoSteps) undo_.erase(undo_.begin());
  // The undone steps led on from a document that this edit has just left behind.
  redo_.clear();
}

void EditorLevel::moveBall(engine::Vec2 to) {
  // Must come before the copy and the edit, as it overwrites the document. Units that an earlier
  // move of this drag pushed to an edge are thereby back in place before the pitch shifts again.
  fromDragStart();
  const EditDoc before = doc_;
  doc_.ball = engine::Vec2(finiteOr(to.x, doc_.ball.x), finiteOr(to.y, doc_.ball.y));
  change(before);
}

void EditorLevel::moveSpot(bool left, engine::Vec2 to) {
  fromDragStart();
  const EditDoc before = doc_;
  (left ? doc_.leftSpot : doc_.rightSpot) = to;
  change(before);
}

void EditorLevel::clearSpot(bool left) {
  if (!(left ? doc_.leftSpot : doc_.rightSpot)) return;
  const EditDoc before = doc_;
  (left ? doc_.leftSpot : doc_.rightSpot).reset();
  change(before);
}

// The kind is kept by address, so it must outlive the document and every undo copy. The spot may
// lie off the pitch; change() pulls it in.
int EditorLevel::addOpponent(const OpponentKind& kind, engine::Vec2 at) {
  if (doc_.opponents.size() >= kEditMaxOpponents) return -1;
  const EditDoc before = doc_;
  EditOpponent o;
  o.kind = &kind;
  o.spot = at;
  o.values.resize(kind.fields.size());
  doc_.opponents.push_back(o);
  change(before);
  return static_cast<int>(doc_.opponents.size()) - 1;
}

void EditorLevel::moveOpponent(int index, engine::Vec2 to) {
  if (index < 0 || static_cast<size_t>(index) >= doc_.opponents.size()) return;
  fromDragStart();
  const EditDoc before = doc_;
  doc_.opponents[static_cast<size_t>(index)].spot = to;
  change(before);
}

void EditorLevel::removeOpponent(int index) {
  if (index < 0 || static_cast<size_t>(index) >= doc_.opponents.size()) return;
  const EditDoc before = doc_;
  // Opponents after this one move down by one, so an index held from before may now mean another.
  doc_.opponents.erase(doc_.opponents.begin() + index);
  change(before);
}

void EditorLevel::setKind(int index, const OpponentKind& kind) {
  if (index < 0 || static_cast<size_t>(index) >= doc_.opponents.size()) return;
  EditOpponent& o = doc_.opponents[static_cast<size_t>(index)];
  if (o.kind == &kind) return;
  const EditDoc before = doc_;
  std::vector<std::optional<float>> values(kind.fields.size());
  // Fields are matched by name, as the same field may sit at another index in the new kind. The
  // pointer's distance from the start of the old list gives the old index, so this must run before
  // the kind is replaced. change() then clamps the carried values to the new ranges.
  for (size_t f = 0; f < kind.fields.size(); ++f)
    if (const OpponentField* old = o.kind->field(kind.fields[f].name))
      values[f] = o.values[static_cast<size_t>(old - o.kind->fields.data())];
  o.kind = &kind;
  o.values = std::move(values);
  change(before);
}

void EditorLevel::setField(int index, int field, float value) {
  if (index < 0 || static_cast<size_t>(index) >= doc_.opponents.size()) return;
  EditOpponent& o = doc_.opponents[static_cast<size_t>(index)];
  if (field < 0 || static_cast<size_t>(field) >= o.values.size()) return;
  fromDragStart();
  const EditDoc before = doc_;
  // Looked up afresh, because fromDragStart() may have replaced the list that the reference above
  // points into.
  doc_.opponents[static_cast<size_t>(index)].values[static_cast<size_t>(field)] = value;
  change(before);
}

void EditorLevel::clearField(int index, int field) {
  if (index < 0 || static_cast<size_t>(index) >= doc_.opponents.size()) return;
  EditOpponent& o = doc_.opponents[static_cast<size_t>(index)];
  if (field < 0 || static_cast<size_t>(field) >= o.values.size() || !o.values[static_cast<size_t>(field)])
    return;
  const EditDoc before = doc_;
  o.values[static_cast<size_t>(field)].reset();
  change(before);
}

void EditorLevel::setFacing(int index, float degrees) {
  if (index < 0 || static_cast<size_t>(index) >= doc_.opponents.size()) return;
  const EditDoc before = doc_;
  doc_.opponents[static_cast<size_t>(index)].facingY = degrees;
  change(before);
}

// A shorter pitch pulls units in with it, all in the same undo step: at length 60 the default
// pitch ends at 42, so the first keeper moves from 70 to 41.98.
void EditorLevel::setLength(float length) {
  const EditDoc before = doc_;
  doc_.fieldLength = length;
  change(before);
}

void EditorLevel::setWidth(float width) {
  const EditDoc before = doc_;
  doc_.fieldWidth = width;
  change(before);
}

void EditorLevel::replace(EditDoc doc) {
  const EditDoc before = doc_;
  doc_ = std::move(doc);
  change(before);
}

void EditorLevel::beginDrag() {
  // A second begin during a drag keeps the first starting point.
  if (!dragStart_) dragStart_ = doc_;
}

void EditorLevel::endDrag() {
  if (!dragStart_) return;
  EditDoc before = std::move(*dragStart_);
  dragStart_.reset();
  // A drag that ends where it began is no step at all.
  if (levelFileText(before) == levelFileText(doc_)) return;
  undo_.push_back(std::move(before));
  if (undo_.size() > kEditUndoSteps) undo_.erase(undo_.begin());
  redo_.clear();
  // The moves already counted their own changes; this one announces the new undo step.
  ++revision_;
}

void EditorLevel::undo() {
  // An open drag is closed first and becomes the step that is undone. In redo() the same call may
  // file a step and empty the redo list, and then there is nothing to redo.
  endDrag();
  if (undo_.empty()) return;
  redo_.push_back(std::move(doc_));
  doc_ = std::move(undo_.back());
  undo_.pop_back();
  ++revision_;
}

void EditorLevel::redo() {
  endDrag();
  if (redo_.empty()) return;
  undo_.push_back(std::move(doc_));
  doc_ = std::move(redo_.back());
  redo_.pop_back();
  ++revision_;
}

EditTarget EditorLevel::pick(engine::Vec2 at, float radius) const {
  EditTarget best;
  float bestD = radius;
  auto consider = [&](engine::Vec2 p, EditTarget t) {
    const float d = glm::length(p - at);
    // A tie goes to the later candidate, which is why the ball is offered first and opponents
    // last. With the ball and an opponent both 2 away the opponent is picked; with the opponent at
    // 2.5 it is the ball. A thing exactly at the radius still counts.
    if (d <= bestD) bestD = d, best = t;
  };
  consider(doc_.ball, {EditTarget::Kind::Ball, -1});
  if (doc_.leftSpot) consider(*doc_.leftSpot, {EditTarget::Kind::LeftSpot, -1});
  if (doc_.rightSpot) consider(*doc_.rightSpot, {EditTarget::Kind::RightSpot, -1});
  for (size_t i = 0; i < doc_.opponents.size(); ++i)
    consider(doc_.opponents[i].spot, {EditTarget::Kind::Opponent, static_cast<int>(i)});
  return best;
}

void EditorLevel::moveTarget(const EditTarget& t, engine::Vec2 to) {
  switch (t.kind) {
    case EditTarget::Kind::Ball:
      moveBall(to);
      break;
    case EditTarget::Kind::LeftSpot:
      moveSpot(true, to);
      break;
    case EditTarget::Kind::RightSpot:
      moveSpot(false, to);
      break;
    case EditTarget::Kind::Opponent:
      moveOpponent(t.index, to);
      break;
    case EditTarget::Kind::None:
      break;
  }
}

// The document's second coordinate is written as the file's z, with a fixed height between the two
// for the ball and opponents. Every opponent needs a kind, which settle() sees to.
std::string levelFileText(const EditDoc& d) {
  auto spot = [](const std::optional<engine::Vec2>& s) {
    return s ? "[" + num(s->x) + ", " + num(s->y) + "]" : std::string("null");
  };
  std::string t = "{\n";
  t += "  \"lvNum\": " + std::to_string(d.lvNum) + ",\n";
  if (d.starPasses)
    t += "  \"starPasses\": [" + std::to_string(d.starPasses->second) + ", " +
         std::to_string(d.starPasses->third) + "],\n";
  t += "  \"ball\": { \"position\": [" + num(d.ball.x) + ", 0.1, " + num(d.ball.y) + "] },\n";
  t += "  \"fieldLength\": " + num(d.fieldLength) + ",\n";
  t += "  \"fieldWidth\": " + num(d.fieldWidth) + ",\n";
  t += "  \"leftUnitPos\": " + spot(d.leftSpot) + ",\n";
  t += "  \"rightUnitPos\": " + spot(d.rightSpot) + ",\n";
  t += "  \"opponents\": [";
  for (size_t i = 0; i < d.opponents.size(); ++i) {
    const EditOpponent& o = d.opponents[i];
    t += i == 0 ? "\n" : ",\n";
    t += "    { \"kind\": \"" + std::string(o.kind->name) + "\", \"position\": [" + num(o.spot.x) +
         ", 0.05, " + num(o.spot.y) + "], \"facingY\": " + num(o.facingY);
    std::string fields;
    // Only set values are written, so an unset one still follows the template when the file is
    // read back.
    for (size_t f = 0; f < o.values.size(); ++f)
      if (o.values[f])
        fields += (fields.empty() ? "" : ", ") + ("\"" + std::string(o.kind->fields[f].name) + "\": ") +
                  num(*o.values[f]);
    if (!fields.empty()) t += ", \"fields\": { " + fields + " }";
    t += " }";
  }
  t += d.opponents.empty() ? "]\n" : "\n  ]\n";
  t += "}\n";
  return t;
}

// Copies without clamping; the limits are applied when the document is handed to an EditorLevel.
EditDoc docFromLevel(const LevelFile& lv) {
  EditDoc d;
  d.lvNum = lv.lvNum;
  d.ball = engine::Vec2(lv.ballPosition.x, lv.ballPosition.z);
  d.fieldLength = lv.fieldLength;
  d.fieldWidth = lv.fieldWidth;
  d.leftSpot = lv.leftUnitPos;
  d.rightSpot = lv.rightUnitPos;
  d.starPasses = lv.starPasses;
  for (const OpponentSpec& s : lv.opponents) {
    EditOpponent o;
    o.kind = s.kind;
    o.spot = engine::Vec2(s.position.x, s.position.z);
    o.facingY = s.facingY;
    o.values.resize(s.kind->fields.size());
    for (const OpponentSpec::FieldValue& v : s.fields)
      o.values[static_cast<size_t>(v.field - s.kind->fields.data())] = v.value;
    d.opponents.push_back(std::move(o));
  }
  return d;
}

// Gives only the first reason found. Values right at a limit pass: a length of 200 is fine, while
// 200.5 gives "its pitch is 200.5 long; the editor's are 40 to 200".
std::string beyondTheEditor(const LevelFile& lv) {
  auto range = [](float lo, float hi) { return num(lo) + " to " + num(hi); };
  if (lv.opponents.size() > kEditMaxOpponents)
    return "it holds " + std::to_string(lv.opponents.size()) + " orcs; the editor holds at most " +
           std::to_string(kEditMaxOpponents);
  if (lv.fieldLength < kEditMinLength || lv.fieldLength > kEditMaxLength)
    return "its pitch is " + num(lv.fieldLength) + " long; the editor's are " +
           range(kEditMinLength, kEditMaxLength);
  if (lv.fieldWidth < kEditMinWidth || lv.fieldWidth > kEditMaxWidth)
    return "its pitch is " + num(lv.fieldWidth) + " wide; the editor's are " +
           range(kEditMinWidth, kEditMaxWidth);
  if (std::fabs(lv.ballPosition.x) > kEditMaxBall || std::fabs(lv.ballPosition.z) > kEditMaxBall)
    return "its ball lies farther out than the editor reaches (" + num(kEditMaxBall) + ")";
  // A daily level may fit every limit, but the document has no place for its day, so saving would
  // lose it.
  if (!lv.daily.empty()) return "it is the daily level of " + lv.daily;
  return {};
}
