#pragma once
// The level editor's behaviour: reads the pointer stream (the fingers on a touch platform, the
// mouse elsewhere; presses a control took are left to it), picks and drags the ball, the fixed
// unit spots and the opponents on a top-down view of the pitch, places new opponents dragged from
// the kind buttons, runs the sliders of the chosen opponent's fields, and keeps the view, the
// labels and the check panel in step with the level (editor_session.h) every frame.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/ui.h"
#include "game/editor/editor_level.h"
#include "game/scenes/share_panel.h"

class EditorCS : public engine::Behaviour {
 public:
  static constexpr int kMaxFieldRows = 4;
  // The side columns' designed height: eight rows of buttons, 56 units apart.
  static constexpr float kColumnH = 452.0f;

  // ---- set by the scene builder
  engine::Ref<engine::Camera> cam;
  engine::Ref<SharePanelCS> share;
  engine::Ref<engine::GameObject> pitch, goal, ball, leftMate, rightMate, holder, selectRing, keyMark;
  std::array<engine::Ref<engine::GameObject>, 4> pitchLines;   // left, right, start, end
  std::vector<engine::Ref<engine::GameObject>> opponentMarks;  // one per possible opponent
  std::vector<engine::Ref<engine::UiButton>> addButtons;       // one per opponent kind
  engine::Ref<engine::UiButton> undoBtn, redoBtn;
  engine::Ref<engine::UiText> statusText, lengthText, widthText;
  engine::Ref<engine::GameObject> leftColumn, rightColumn;
  // The chosen thing's panel: its title, and a slider per field of an opponent.
  engine::Ref<engine::GameObject> selectPanel;
  engine::Ref<engine::UiText> selectTitle;
  engine::Ref<engine::GameObject> kindBtn, removeBtn;
  std::array<engine::Ref<engine::GameObject>, kMaxFieldRows> fieldRows;
  std::array<engine::Ref<engine::UiText>, kMaxFieldRows> fieldNames, fieldValues;
  std::array<engine::Ref<engine::RectTransform>, kMaxFieldRows> fieldTracks, fieldKnobs;
  // The check's panel.
  engine::Ref<engine::GameObject> checkPanel, cancelBtn, showPlayBtn, closeCheckBtn;
  engine::Ref<engine::RectTransform> checkFill;
  engine::Ref<engine::UiText> checkText;

  void start() override;
  void update() override;
  void onDestroy() override;

  // ---- the buttons' handlers
  void DoUndo();
  void DoRedo();
  void DoAddOpponent(int kind);  // a tap: at the middle of the pitch
  void DoAddMate(bool left);
  void DoChangeLength(float by);
  void DoChangeWidth(float by);
  void DoNextKind();
  void DoRemoveSelected();
  void DoTestPlay();
  void DoCheck();
  void DoCancelCheck();
  void DoShowPlay();
  void DoCloseCheck();
  void DoSave();
  void DoExport();
  // Shows the level as it stands as a code, a link and a QR code.
  void DoShare();
  void DoHome();
  // The pitch by keys or pad: the arrows (D-pad, stick) move a point on the pitch and Space (A)
  // presses there, held to drag, through the same pointer stream as a finger; Escape (B) gives
  // the keys back to the buttons.
  void DoKeyCursor();
  bool keyCursorOn() const { return _keyCursor; }
  engine::Vec2 keyCursor() const { return _cursor; }

  // Pitch units a second the key point moves at a held key or a full tilt.
  static constexpr float KEY_CURSOR_SPEED = 24.0f;

  // The pitch point under a screen pixel (origin bottom-left); false when it misses the ground.
  bool pitchPoint(engine::Vec2 pixel, engine::Vec2& out) const;

 private:
  void readPointers();
  void layout();
  void refreshView();
  void refreshPanels();
  void finishCheck();
  bool saveQuietly();

  void moveKeyCursor();
  bool _keyCursor = false;
  engine::Vec2 _cursor{0.0f};
  int64_t _dragPointer = -1;  // the pointer that drags `_dragging`
  EditTarget _dragging;
  int _addPointer = -1;  // index of the add button whose press is being dragged, or -1
  int64_t _addPointerId = -1;
  int _sliderRow = -1;  // the field slider being dragged
  int64_t _sliderPointer = -1;
  int _layoutW = -1, _layoutH = -1;
  float _regionCentreY = 0.5f;             // share of the screen height where the pitch's middle is drawn
  float _regionW = 1.0f, _regionH = 1.0f;  // pixels the pitch may take
  std::string _shownFor;                   // the level text the panels were last filled for
  float _shownProgress = -1.0f;
};
