#pragma once
// The level being edited: plain data that every edit keeps valid (whatever is placed stays on
// the pitch, every field inside its kind's range), its undo and redo steps, and its level-file
// text, which parses with parseLevelFile as any shipped level does.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/math/math.h"
#include "game/levels/level_file.h"
#include "game/levels/opponent_kinds.h"

// Pitch sizes the editor offers: inside what a level file allows, and small enough to see.
inline constexpr float kEditMinLength = 40.0f, kEditMaxLength = 200.0f;
inline constexpr float kEditMinWidth = 20.0f, kEditMaxWidth = 120.0f;
// A custom level holds fewer opponents than a file may: a person has to place them all.
inline constexpr std::size_t kEditMaxOpponents = 40;
// How far from the world's middle the ball may be placed.
inline constexpr float kEditMaxBall = 1000.0f;
// Undo steps kept; the oldest go first.
inline constexpr std::size_t kEditUndoSteps = 200;

struct EditOpponent {
  const OpponentKind* kind = nullptr;
  engine::Vec2 spot{0.0f};  // (x, z)
  float facingY = 180.0f;
  // One entry per field of the kind: unset keeps the template's own value.
  std::vector<std::optional<float>> values;
};

struct EditDoc {
  int lvNum = 2;  // pays gold as level 2 does; a custom level opens no level
  engine::Vec2 ball{0.0f};
  float fieldLength = 100.0f;
  float fieldWidth = 60.0f;
  std::optional<engine::Vec2> leftSpot, rightSpot;
  std::vector<EditOpponent> opponents;
  std::optional<StarThresholds> starPasses;  // not edited; kept as the file gave them

  // The pitch's corners (x from left to right, z from start to end) for the ball where it is.
  float left() const { return ball.x - fieldWidth * 0.5f; }
  float right() const { return ball.x + fieldWidth * 0.5f; }
  float start() const { return ball.y - 18.0f; }
  float end() const { return start() + fieldLength; }
  engine::Vec2 clampToPitch(engine::Vec2 p) const;
};

// What a drag or tap on the pitch may pick.
struct EditTarget {
  enum class Kind { None, Ball, LeftSpot, RightSpot, Opponent } kind = Kind::None;
  int index = -1;  // the opponent's
  bool operator==(const EditTarget&) const = default;
};

class EditorLevel {
 public:
  EditorLevel();
  explicit EditorLevel(EditDoc doc) : doc_(std::move(doc)) { settle(); }

  const EditDoc& doc() const { return doc_; }
  // Goes up with every change of the document (views redraw on it).
  uint64_t revision() const { return revision_; }
  bool dragging() const { return dragStart_.has_value(); }

  // ---- edits; each is one undo step unless it changes nothing
  void moveBall(engine::Vec2 to);  // the pitch moves with the ball; what would leave it is kept on its edge
  void moveSpot(bool left, engine::Vec2 to);
  void clearSpot(bool left);
  // Adds an opponent of the kind at the spot (on the pitch); its index, or -1 when full.
  int addOpponent(const OpponentKind& kind, engine::Vec2 at);
  void moveOpponent(int index, engine::Vec2 to);
  void removeOpponent(int index);
  // The kind changes; values of fields the new kind also has are kept.
  void setKind(int index, const OpponentKind& kind);
  void setField(int index, int field, float value);  // held to the field's range
  void clearField(int index, int field);
  void setFacing(int index, float degrees);
  void setLength(float length);
  void setWidth(float width);
  void replace(EditDoc doc);  // a loaded level, as one step

  // A drag: the moves between begin and end are one undo step, and each move starts again from
  // where the drag began, so dragging the ball across and back leaves the rest as it was.
  void beginDrag();
  void endDrag();

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  void undo();
  void redo();

  // The nearest thing within `radius` of the pitch point (opponents over spots over the ball).
  EditTarget pick(engine::Vec2 at, float radius) const;
  void moveTarget(const EditTarget& t, engine::Vec2 to);

 private:
  void change(const EditDoc& next);
  void settle();  // keeps everything on the pitch and inside its ranges
  void fromDragStart() {
    if (dragStart_) doc_ = *dragStart_;
  }

  EditDoc doc_;
  std::vector<EditDoc> undo_, redo_;
  std::optional<EditDoc> dragStart_;
  uint64_t revision_ = 0;
};

// The level-file text of a document (as a person would write it: a line per opponent).
std::string levelFileText(const EditDoc& doc);
// A checked level file as a document (its star thresholds are kept, its day dropped).
EditDoc docFromLevel(const LevelFile& level);
// What of a level file the editor cannot keep ("it holds 60 orcs; the editor holds at most 40"),
// or "" when it keeps all of it. A level beyond the editor opens as a copy, so that Save never
// writes the cut-down level over the file.
std::string beyondTheEditor(const LevelFile& level);
