/*
 * Runs the level editor's screen: it turns pointer, key and button input into edits of a level
 * document and shows that document as a pitch seen from above, with panels beside it. The
 * document, the selection and the state of a background check live in the shared session, not in
 * the component, so they are there for the play scene that a test play opens. Each update places
 * the camera, reads input into the document, collects a finished check and then redraws from the
 * document, so the scene objects are a picture of the level and hold no level data. The button
 * handlers change the session and mostly leave the drawing to the next update.
 */
#include "game/editor/editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "engine/ui/layout_check.h"
#include "game/editor/editor_session.h"
#include "game/editor/my_levels.h"
#include "game/levels/level_code.h"
#include "game/look/palette.h"
#include "game/look/ui_build.h"
#include "game/match/game_events.h"
#include "game/playscreen/key_aim.h"
#include "game/services/loading.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kFovDeg = 30.0f;
// Room around the pitch in the view: the goal behind the end line, a margin at the sides.
constexpr float kViewMarginZ = 10.0f, kViewMarginX = 6.0f;
constexpr float kTrackWidth = 150.0f;  // a field slider's track, reference units

// A null kind is treated like None and gets the grey of the default case, so a mark has a colour
// even without a known kind.
Vec4 kindColour(const OpponentKind* k) {
  switch (k ? k->type : UnitCharType::None) {
    case UnitCharType::Opp1:
      return colour::fieldShirt;
    case UnitCharType::LineKeeperOrc:
      return colour::lineShirt;
    case UnitCharType::RoundKeeperOrc:
      return colour::roundShirt;
    case UnitCharType::GoalKeeper:
      return colour::keeperShirt;
    default:
      return Vec4(0.5f, 0.5f, 0.5f, 1.0f);
  }
}

void place(GameObject* g, Vec3 p) {
  if (g) g->transform().setPosition(p);
}

// Called every frame for many objects, so it touches setActive only on a real change; a null
// object is skipped.
void show(GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->setActive(on);
}

engine::MeshRenderer* mesh(GameObject* g) { return g ? g->getComponent<engine::MeshRenderer>() : nullptr; }

std::string fmt(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

}  // namespace

void EditorCS::start() {
  layout();
  refreshView();
  refreshPanels();
}

// Meets the pixel's camera ray with the ground plane y = 0 and writes world x and z as out.x and
// out.y. From a height of 100, a direction of (0.1, -1, 0) gives t = 100 and a point 10 units to
// the right. A level or rising ray never reaches the ground in front of the camera: the result is
// then false and out stays untouched.
bool EditorCS::pitchPoint(Vec2 pixel, Vec2& out) const {
  const engine::Camera* c = cam.get();
  if (!c) return false;
  const engine::Input& in = engine::World::current().input();
  const engine::Camera::Ray ray = c->screenPointToRay(pixel, in.screenWidth(), in.screenHeight());
  if (ray.direction.y > -1e-4f) return false;
  const float t = -ray.origin.y / ray.direction.y;
  out = Vec2(ray.origin.x + ray.direction.x * t, ray.origin.z + ray.direction.z * t);
  return true;
}

// The order matters: pointers are turned into pitch points through the camera that layout() has
// just placed, and readPointers() drops a selection that no longer exists before the two refreshes
// index the opponents with it. Refreshing last shows this frame's edits in this frame.
void EditorCS::update() {
  EditorSession& s = editorSession();
  layout();
  moveKeyCursor();
  readPointers();
  if (!s.checkingText.empty() && !s.worker.running()) finishCheck();
  refreshView();
  refreshPanels();
}

void EditorCS::DoKeyCursor() {
  const EditDoc& d = editorSession().level.doc();
  _keyCursor = true;
  // Ten units from the ball towards the goal, since z grows from the start line to the end line.
  _cursor = d.ball + Vec2(0.0f, 10.0f);
}

void EditorCS::moveKeyCursor() {
  engine::Input& in = engine::World::current().input();
  // While the key pointer is held down, Escape and B do not end the cursor, so a press made with
  // it can finish first.
  if (_keyCursor && (in.keyPressed(engine::Key::Escape) || in.padPressed(engine::PadButton::B)) &&
      !in.keyPointerHeld())
    _keyCursor = false;
  if (!_keyCursor) {
    if (in.keyPointerOn()) in.setKeyPointer(false, Vec2(0.0f));
    show(keyMark.get(), false);
    return;
  }
  const EditDoc& d = editorSession().level.doc();
  // Unscaled time keeps the cursor moving at the same speed whatever the game's time scale is.
  _cursor += KeyAimCS::askedDirection() * KEY_CURSOR_SPEED * engine::Time::unscaledDeltaTime();
  // The cursor may go 4 units past the lines, enough to reach things at the edge without getting
  // lost outside the view.
  _cursor = Vec2(std::clamp(_cursor.x, d.left() - 4.0f, d.right() + 4.0f),
                 std::clamp(_cursor.y, d.start() - 4.0f, d.end() + 4.0f));
  Vec2 window(0.0f);
  if (const engine::Camera* c = cam.get()) {
    const Vec3 p =
        c->worldToScreenPoint(Vec3(_cursor.x, 0.0f, _cursor.y), in.screenWidth(), in.screenHeight());
    // The camera counts y from the bottom of the screen, the key pointer from the top: on a 720
    // pixel screen a point at 200 becomes 520.
    window = Vec2(p.x, static_cast<float>(in.screenHeight()) - p.y);
  }
  in.setKeyPointer(true, window);
  show(keyMark.get(), true);
  place(keyMark.get(), Vec3(_cursor.x, 0.1f, _cursor.y));
}

// The key pointer belongs to the world's input, which can outlive this component; left on, it
// would still be there in the next scene. At shutdown the world itself may be gone, hence
// currentOrNull().
void EditorCS::onDestroy() {
  if (engine::World* w = engine::World::currentOrNull())
    if (w->input().keyPointerOn()) w->input().setKeyPointer(false, Vec2(0.0f));
}

// Works in two halves. The panels and the region left for the pitch are worked out when the screen
// size changes; the camera is set on each call, because an edit can change the pitch's size or
// move the ball. The region's size is kept in pixels, its centre as a fraction of the screen
// height from the bottom.
void EditorCS::layout() {
  const engine::Input& in = engine::World::current().input();
  const int w = in.screenWidth(), h = in.screenHeight();
  // A window without a size would give divisions by zero below; the last layout stays until there
  // is one.
  if (w <= 0 || h <= 0) return;
  if (w != _layoutW || h != _layoutH) {
    _layoutW = w;
    _layoutH = h;
    const float scale = engine::Canvas::scaleFor(w);
    const float heightUnits = static_cast<float>(h) / scale;
    // Objects without a FitToScreen component are left where they are.
    auto put = [](GameObject* g, Vec2 a, Vec2 pos, float zoom) {
      if (g && g->getComponent<engine::FitToScreen>()) ui_build::arrange(*g, a, pos, zoom);
    };
    if (h > w) {
      // Tall: the two columns of buttons on top, larger, the pitch under them, the panel below.
      // Their tops 30 units under the screen's top.
      const float zoom = 1.5f, half = 0.5f * kColumnH * zoom;
      put(leftColumn.get(), Vec2(0.0f, 1.0f), Vec2(130.0f, -30.0f - half), zoom);
      put(rightColumn.get(), Vec2(1.0f, 1.0f), Vec2(-130.0f, -30.0f - half), zoom);
      put(selectPanel.get(), Vec2(0.5f, 0.0f), Vec2(0.0f, 160.0f), 1.6f);
      // The pitch gets what is left between 20 units under the button columns and 320 units above
      // the bottom edge, where the panel sits.
      const float top = heightUnits - 30.0f - 2.0f * half - 20.0f, bottom = 320.0f;
      _regionH = std::max(100.0f, top - bottom) * scale;
      _regionW = 760.0f * scale;
      _regionCentreY = (bottom + top) * 0.5f / heightUnits;
    } else {
      // Wide: a column of buttons at each side, the pitch between them, the panel under it. The
      // columns fit the screen's height over the corner the page keeps for its full-screen
      // button, smaller on a short screen (a phone held sideways).
      float reserve = 0.0f;
      // The overlay that reaches furthest down decides how much height the columns give up at the
      // top; without overlays it is 0.
      for (const engine::ScreenOverlay& o : engine::webPageOverlays(w, h))
        reserve = std::max(reserve, (o.rect.y + o.rect.height) / scale);
      const float margin = 4.0f, room = heightUnits - reserve - 2.0f * margin;
      const float zoom = std::min(1.0f, room / kColumnH), centreY = reserve + margin + 0.5f * room;
      put(leftColumn.get(), Vec2(0.0f, 0.0f), Vec2(85.0f, centreY), zoom);
      put(rightColumn.get(), Vec2(1.0f, 0.0f), Vec2(-85.0f, centreY), zoom);
      put(selectPanel.get(), Vec2(0.5f, 0.0f), Vec2(0.0f, 94.0f), 1.0f);
      // With a height of 720 units the region runs from 184 to 686: 502 units high, centred at 435
      // / 720, about 0.604 of the height. The lower limit of 80 keeps the divisor for the camera
      // height positive on very short screens.
      const float top = heightUnits - 34.0f, bottom = 184.0f;
      _regionH = std::max(80.0f, top - bottom) * scale;
      _regionW = 450.0f * scale;
      _regionCentreY = (bottom + top) * 0.5f / heightUnits;
    }
  }
  // The camera looks straight down with the goal at the top, high enough for the whole pitch.
  engine::Camera* c = cam.get();
  if (!c) return;
  const EditDoc& d = editorSession().level.doc();
  c->fieldOfViewDeg = kFovDeg;
  const float t = std::tan(kFovDeg * 0.5f * 3.14159265f / 180.0f);
  const float lengthView = d.fieldLength + kViewMarginZ, widthView = d.fieldWidth + kViewMarginX;
  // From height H the screen shows 2 * H * t units over h pixels, and the pitch may use just the
  // region's share of those. For a view length of 100, h = 720 and a region of 502 pixels this
  // gives about 268. The larger of the two heights is taken so that both length and width fit.
  const float height = std::max(lengthView * static_cast<float>(h) / (2.0f * t * _regionH),
                                widthView * static_cast<float>(h) / (2.0f * t * _regionW));
  // Two units past the pitch's middle, towards the goal, so more of the margin lies behind the end
  // line than before the start line.
  const Vec3 centre(d.ball.x, 0.0f, d.start() + d.fieldLength * 0.5f + 2.0f);
  // The region's centre as -1 at the bottom to 1 at the top of the screen. At 0.604 it is about
  // 0.208, and a camera 268 high then moves back by about 15 units, which lifts the pitch on the
  // screen into its region.
  const float ny = _regionCentreY * 2.0f - 1.0f;
  c->farPlane = height + 100.0f;
  c->transform().setPosition(Vec3(centre.x, height, centre.z - ny * height * t));
  // Looking straight down leaves the turn around the view axis open, so +z is given as up: that
  // puts the goal at the top.
  c->transform().setRotation(engine::math::lookRotation(Vec3(0.0f, -1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)));
}

// Three gestures can run side by side: dragging a thing on the pitch, dragging a slider, and
// pulling a new opponent out of a kind button. Each remembers the id of the pointer that began it,
// with -1 for none, and reacts to that pointer alone. The first two open a drag on the level when
// they begin and close it on Ended or Canceled.
void EditorCS::readPointers() {
  EditorSession& s = editorSession();
  EditorLevel& lv = s.level;
  const engine::Input& in = engine::World::current().input();
  // A finger's width on the pitch: small things stay easy to pick on a small screen.
  const float worldPerPixel = [&] {
    const engine::Camera* c = cam.get();
    if (!c || in.screenHeight() <= 0) return 0.1f;
    const float t = std::tan(c->fieldOfViewDeg * 0.5f * 3.14159265f / 180.0f);
    return 2.0f * c->transform().position().y * t / static_cast<float>(in.screenHeight());
  }();
  // With the camera 268 high and a 720 pixel screen, a pixel covers about 0.2 units, so 26 pixels
  // give a radius of about 5.2. The floor of 2.5 units takes over when the view is close.
  const float pickRadius = std::max(2.5f, 26.0f * worldPerPixel);

  for (int i = 0; i < in.pointerCount(); ++i) {
    const engine::PointerEvent& p = in.pointer(i);
    Vec2 at(0.0f);
    const bool onGround = pitchPoint(p.position, at);
    // Turns the pointer's place along the track into a value between the field's lo and hi. On a
    // track from x = 100 that is 150 wide, a pointer at 175 is half way, so a field from 2 to 6
    // gets 4. Beyond the ends the value stays at lo or hi.
    auto setSlider = [&](int row) {
      engine::RectTransform* track = fieldTracks[static_cast<size_t>(row)].get();
      if (!track || s.selected.kind != EditTarget::Kind::Opponent) return;
      const engine::Rect r = track->screenRect(in.screenWidth(), in.screenHeight());
      const float frac = r.width > 0.0f ? std::clamp((p.position.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
      const EditOpponent& o = lv.doc().opponents[static_cast<size_t>(s.selected.index)];
      // The rows are shared by the kinds of opponent, and a kind may have fewer fields than there
      // are rows.
      if (static_cast<size_t>(row) >= o.kind->fields.size()) return;
      const OpponentField& f = o.kind->fields[static_cast<size_t>(row)];
      lv.setField(s.selected.index, row, f.lo + (f.hi - f.lo) * frac);
    };
    switch (p.phase) {
      case engine::PointerPhase::Began: {
        if (p.control.valid()) {
          // Only the kind and the pointer are noted here; the opponent is made on release, if that
          // happens over the pitch.
          for (size_t k = 0; k < addButtons.size(); ++k)
            if (engine::UiButton* b = addButtons[k].get(); b && b->gameObject().id() == p.control)
              _addPointer = static_cast<int>(k), _addPointerId = p.id;
          // A slider already held keeps its pointer: a second finger on a track is ignored until
          // the first lets go.
          for (int r = 0; r < kMaxFieldRows; ++r)
            if (engine::RectTransform* t = fieldTracks[static_cast<size_t>(r)].get();
                t && t->gameObject().id() == p.control && _sliderPointer < 0) {
              _sliderRow = r;
              _sliderPointer = p.id;
              lv.beginDrag();
              setSlider(r);
            }
          break;  // a press a control took is the control's
        }
        // One thing is dragged at a time, so another finger cannot change the selection in the
        // middle of a drag.
        if (_dragPointer >= 0 || !onGround) break;
        const EditTarget t = lv.pick(at, pickRadius);
        // A press on empty ground picks None, which clears the selection.
        s.selected = t;
        if (t.kind != EditTarget::Kind::None) {
          _dragPointer = p.id;
          _dragging = t;
          lv.beginDrag();
        }
        break;
      }
      case engine::PointerPhase::Moved:
      case engine::PointerPhase::Stationary:
        // A pointer that leaves the ground plane or stands still changes nothing, so the dragged
        // thing keeps its last place.
        if (p.id == _dragPointer && onGround && p.phase == engine::PointerPhase::Moved)
          lv.moveTarget(_dragging, at);
        if (p.id == _sliderPointer && p.phase == engine::PointerPhase::Moved) setSlider(_sliderRow);
        break;
      case engine::PointerPhase::Ended:
      case engine::PointerPhase::Canceled:
        if (p.id == _dragPointer) {
          // A canceled pointer has no final position to trust, so the thing stays where the last
          // move put it; the drag is closed either way.
          if (onGround && p.phase == engine::PointerPhase::Ended) lv.moveTarget(_dragging, at);
          lv.endDrag();
          _dragPointer = -1;
        }
        if (p.id == _sliderPointer) {
          lv.endDrag();
          _sliderPointer = -1;
          _sliderRow = -1;
        }
        if (p.id == _addPointerId && _addPointer >= 0) {
          // Dragged from a kind button and let go over the pitch: a new opponent there. Let go
          // over a control (the button itself: its click adds one in the middle), nothing here.
          const EditDoc& d = lv.doc();
          const bool overPitch =
              onGround && at.x >= d.left() && at.x <= d.right() && at.y >= d.start() && at.y <= d.end();
          if (p.phase == engine::PointerPhase::Ended && overPitch && !engine::UiSystem::hitTest(p.position)) {
            const int index = lv.addOpponent(opponentKinds()[static_cast<size_t>(_addPointer)], at);
            // A negative index means that no opponent was added, and the selection stays as it
            // was.
            if (index >= 0) s.selected = {EditTarget::Kind::Opponent, index};
          }
          _addPointer = -1;
          _addPointerId = -1;
        }
        break;
    }
  }
  // An undo may have taken away what was chosen.
  if (s.selected.kind == EditTarget::Kind::Opponent &&
      static_cast<size_t>(s.selected.index) >= lv.doc().opponents.size())
    s.selected = {};
  // The mates' spots are optional, so a chosen one can vanish too, for example through an undo.
  if (s.selected.kind == EditTarget::Kind::LeftSpot && !lv.doc().leftSpot) s.selected = {};
  if (s.selected.kind == EditTarget::Kind::RightSpot && !lv.doc().rightSpot) s.selected = {};
}

// Moves and recolours objects the scene already has and creates none. Heights above the ground
// keep flat things in order: lines at 0.02, the selection ring at 0.05 and the key cursor's mark
// at 0.1.
void EditorCS::refreshView() {
  const EditorSession& s = editorSession();
  const EditDoc& d = s.level.doc();
  const float midZ = d.start() + d.fieldLength * 0.5f;
  if (GameObject* g = pitch.get()) {
    place(g, Vec3(d.ball.x, 0.0f, midZ));
    if (auto* m = mesh(g)) m->size = Vec3(d.fieldWidth, 1.0f, d.fieldLength);
  }
  const float lw = 0.5f;
  const Vec3 linePos[4] = {{d.left(), 0.02f, midZ},
                           {d.right(), 0.02f, midZ},
                           {d.ball.x, 0.02f, d.start()},
                           {d.ball.x, 0.02f, d.end()}};
  const Vec3 lineSize[4] = {{lw, 1.0f, d.fieldLength},
                            {lw, 1.0f, d.fieldLength},
                            {d.fieldWidth, 1.0f, lw},
                            {d.fieldWidth, 1.0f, lw}};
  // Both tables above have four entries, in the order left, right, start, end; pitchLines must
  // follow that order and hold no more than four.
  for (size_t i = 0; i < pitchLines.size(); ++i)
    if (GameObject* g = pitchLines[i].get()) {
      place(g, linePos[i]);
      if (auto* m = mesh(g)) m->size = lineSize[i];
    }
  place(goal.get(), Vec3(d.ball.x, 0.5f, d.end() + 1.5f));
  place(ball.get(), Vec3(d.ball.x, 1.5f, d.ball.y));
  place(holder.get(), Vec3(d.ball.x, 0.6f, d.ball.y - 3.4f));
  show(leftMate.get(), d.leftSpot.has_value());
  show(rightMate.get(), d.rightSpot.has_value());
  if (d.leftSpot) place(leftMate.get(), Vec3(d.leftSpot->x, 0.6f, d.leftSpot->y));
  if (d.rightSpot) place(rightMate.get(), Vec3(d.rightSpot->x, 0.6f, d.rightSpot->y));
  // The marks are a pool: mark i stands for opponent i, and marks past the last opponent are
  // hidden, ready for the next one added.
  for (size_t i = 0; i < opponentMarks.size(); ++i) {
    GameObject* g = opponentMarks[i].get();
    const bool used = i < d.opponents.size();
    show(g, used);
    if (!used) continue;
    const EditOpponent& o = d.opponents[i];
    place(g, Vec3(o.spot.x, 0.6f, o.spot.y));
    if (auto* m = mesh(g)) m->material.color = kindColour(o.kind);
  }
  // The ring under the chosen thing.
  Vec2 at(0.0f);
  bool any = true;
  switch (s.selected.kind) {
    case EditTarget::Kind::Ball:
      at = d.ball;
      break;
    case EditTarget::Kind::LeftSpot:
      // The ball stands in if the spot is empty, so the optional is never read without a value.
      at = d.leftSpot.value_or(d.ball);
      break;
    case EditTarget::Kind::RightSpot:
      at = d.rightSpot.value_or(d.ball);
      break;
    case EditTarget::Kind::Opponent:
      // Relies on readPointers() having cleared an index past the end of the list.
      at = d.opponents[static_cast<size_t>(s.selected.index)].spot;
      break;
    case EditTarget::Kind::None:
      any = false;
      break;
  }
  show(selectRing.get(), any);
  if (any) place(selectRing.get(), Vec3(at.x, 0.05f, at.y));
}

void EditorCS::refreshPanels() {
  EditorSession& s = editorSession();
  const EditDoc& d = s.level.doc();
  if (engine::UiButton* b = undoBtn.get()) b->interactable = s.level.canUndo();
  if (engine::UiButton* b = redoBtn.get()) b->interactable = s.level.canRedo();
  // Compared first, so that the text is assigned only when the message has changed.
  if (engine::UiText* t = statusText.get(); t && t->text != s.message) t->text = s.message;

  // The labels change with the level only: rebuilt when it moves on, not every frame.
  char key[64];
  // The selection is part of the key because choosing another opponent changes the labels while
  // the level's revision stays the same.
  std::snprintf(key, sizeof key, "%llu/%d/%d", static_cast<unsigned long long>(s.level.revision()),
                static_cast<int>(s.selected.kind), s.selected.index);
  if (_shownFor != key) {
    _shownFor = key;
    if (engine::UiText* t = lengthText.get())
      t->text = "Length " + std::to_string(static_cast<int>(d.fieldLength));
    if (engine::UiText* t = widthText.get())
      t->text = "Width " + std::to_string(static_cast<int>(d.fieldWidth));
    const EditOpponent* o = s.selected.kind == EditTarget::Kind::Opponent
                                ? &d.opponents[static_cast<size_t>(s.selected.index)]
                                : nullptr;
    std::string title = "Tap to choose, drag to move";
    if (o)
      title = std::string(o->kind->label) + " (" + std::to_string(static_cast<int>(std::lround(o->spot.x))) +
              ", " + std::to_string(static_cast<int>(std::lround(o->spot.y))) + ")";
    else if (s.selected.kind == EditTarget::Kind::Ball)
      title = "Ball: the pitch moves with it";
    else if (s.selected.kind == EditTarget::Kind::LeftSpot || s.selected.kind == EditTarget::Kind::RightSpot)
      title = std::string(s.selected.kind == EditTarget::Kind::LeftSpot ? "Left" : "Right") +
              " mate's fixed spot";
    if (engine::UiText* t = selectTitle.get()) t->text = title;
    show(kindBtn.get(), o != nullptr);
    // The ball cannot be removed, so it gets no remove button.
    show(removeBtn.get(), o != nullptr || s.selected.kind == EditTarget::Kind::LeftSpot ||
                              s.selected.kind == EditTarget::Kind::RightSpot);
    for (int r = 0; r < kMaxFieldRows; ++r) {
      const size_t row = static_cast<size_t>(r);
      const bool used = o && row < o->kind->fields.size();
      show(fieldRows[row].get(), used);
      if (!used) continue;
      const OpponentField& f = o->kind->fields[row];
      // An empty value means the level sets nothing for this field, which is shown as "as made"
      // and not as a number.
      const std::optional<float> v = o->values[row];
      if (engine::UiText* t = fieldNames[row].get()) t->text = std::string(f.label);
      if (engine::UiText* t = fieldValues[row].get()) t->text = v ? fmt(*v) : "as made";
      // The knob is placed from the track's middle, so it runs from -75 to 75. A value of 4 in a
      // field from 2 to 6 sits at 0.5 * 150 - 75 = 0; an unset field rests at the left end.
      if (engine::RectTransform* k = fieldKnobs[row].get())
        k->anchoredPosition.x = (v ? (*v - f.lo) / (f.hi - f.lo) : 0.0f) * kTrackWidth - kTrackWidth * 0.5f;
    }
  }

  // The check's panel follows the worker.
  const bool checking = !s.checkingText.empty();
  // Nothing is done here when no check runs: the panel then keeps the verdict finishCheck() wrote
  // until it is closed.
  if (checking) {
    show(checkPanel.get(), true);
    show(cancelBtn.get(), true);
    show(showPlayBtn.get(), false);
    show(closeCheckBtn.get(), false);
    const float p = s.worker.progress();
    // Text and bar change only with the progress. DoCheck() and finishCheck() set the shown value
    // to -1, so a new check draws its first line even at 0.
    if (p != _shownProgress) {
      _shownProgress = p;
      if (engine::RectTransform* f = checkFill.get()) f->sizeDelta.x = std::max(2.0f, 400.0f * p);
      char line[64];
      std::snprintf(line, sizeof line, "Checking... %d%%", static_cast<int>(p * 100.0f));
      if (engine::UiText* t = checkText.get()) t->text = line;
    }
  }
}

// Called from update() once the worker has stopped. Clearing checkingText marks the check as over,
// so this runs once for each check; the text is copied first because the report and the saved mark
// need it.
void EditorCS::finishCheck() {
  EditorSession& s = editorSession();
  std::optional<level_check::Report> r = s.worker.takeReport();
  const std::string text = s.checkingText;
  s.checkingText.clear();
  _shownProgress = -1.0f;
  if (!r) return;
  s.report = *r;
  s.reportText = text;
  // Only a definite verdict is kept with a saved level. A cancelled, failed or invalid check says
  // nothing lasting about it.
  if (!s.checkingName.empty() && !s.dataDir.empty() &&
      (r->outcome == level_check::Report::Outcome::Clearable ||
       r->outcome == level_check::Report::Outcome::NotClearable)) {
    // The mark goes with the file only while the file holds the text that was checked.
    if (auto saved = my_levels::loadText(s.dataDir, s.checkingName); saved && *saved == text)
      my_levels::writeCheck(
          s.dataDir, s.checkingName, text,
          {r->outcome == level_check::Report::Outcome::Clearable ? my_levels::CheckState::Clearable
                                                                 : my_levels::CheckState::NotClearable,
           r->playsFound});
  }
  show(checkPanel.get(), true);
  show(cancelBtn.get(), false);
  show(closeCheckBtn.get(), true);
  const bool clear = r->outcome == level_check::Report::Outcome::Clearable;
  show(showPlayBtn.get(), clear);
  std::string line = level_check::verdictText(*r);
  if (clear) line += "\nfirst: " + r->firstPlay + " (seed " + std::to_string(r->seed) + ")";
  if (engine::UiText* t = checkText.get()) t->text = line;
  if (engine::RectTransform* f = checkFill.get()) f->sizeDelta.x = 400.0f;
  s.message = level_check::verdictText(*r);
  // Indexed by the outcome's number, so the names must stay in the order of Report::Outcome and
  // grow with it.
  const char* outcome[] = {"Clearable", "NotClearable", "Invalid", "Cancelled", "Failed"};
  GameEvents::emit("editor_check", {{"outcome", std::string_view(outcome[static_cast<int>(r->outcome)])},
                                    {"plays", r->playsFound},
                                    {"tried", r->tried}});
}

void EditorCS::DoUndo() { editorSession().level.undo(); }
void EditorCS::DoRedo() { editorSession().level.redo(); }

void EditorCS::DoAddOpponent(int kind) {
  EditorSession& s = editorSession();
  if (kind < 0 || static_cast<size_t>(kind) >= opponentKinds().size()) return;
  const EditDoc& d = s.level.doc();
  // Spread taps out a little, so that two taps give two orcs one can tell apart.
  const float shift = static_cast<float>(d.opponents.size() % 5) * 3.0f - 6.0f;
  // The shift goes through -6, -3, 0, 3 and 6 with the number of opponents: with none it is -6,
  // with four 6, and with five it starts again at -6.
  const int index = s.level.addOpponent(opponentKinds()[static_cast<size_t>(kind)],
                                        Vec2(d.ball.x + shift, d.start() + d.fieldLength * 0.5f));
  if (index >= 0)
    s.selected = {EditTarget::Kind::Opponent, index};
  else
    s.message = "A level holds at most " + std::to_string(kEditMaxOpponents) + " orcs";
}

// Puts the spot 12 units to the ball's side and 10 ahead of it. Spots have no index, so the
// selection carries -1.
void EditorCS::DoAddMate(bool left) {
  EditorSession& s = editorSession();
  const EditDoc& d = s.level.doc();
  s.level.moveSpot(left, Vec2(d.ball.x + (left ? -12.0f : 12.0f), d.ball.y + 10.0f));
  s.selected = {left ? EditTarget::Kind::LeftSpot : EditTarget::Kind::RightSpot, -1};
}

void EditorCS::DoChangeLength(float by) {
  EditorLevel& lv = editorSession().level;
  lv.setLength(lv.doc().fieldLength + by);
}

void EditorCS::DoChangeWidth(float by) {
  EditorLevel& lv = editorSession().level;
  lv.setWidth(lv.doc().fieldWidth + by);
}

void EditorCS::DoNextKind() {
  EditorSession& s = editorSession();
  if (s.selected.kind != EditTarget::Kind::Opponent) return;
  const auto& kinds = opponentKinds();
  const OpponentKind* k = s.level.doc().opponents[static_cast<size_t>(s.selected.index)].kind;
  // The kind's position comes from pointer arithmetic, which holds only while an opponent's kind
  // points into the opponentKinds() list itself. From the last kind the remainder leads back to
  // the first: with four kinds, 3 goes to 0.
  const size_t at = static_cast<size_t>(k - kinds.data());
  s.level.setKind(s.selected.index, kinds[(at + 1) % kinds.size()]);
}

void EditorCS::DoRemoveSelected() {
  EditorSession& s = editorSession();
  switch (s.selected.kind) {
    case EditTarget::Kind::Opponent:
      s.level.removeOpponent(s.selected.index);
      break;
    case EditTarget::Kind::LeftSpot:
      s.level.clearSpot(true);
      break;
    case EditTarget::Kind::RightSpot:
      s.level.clearSpot(false);
      break;
    default:
      return;
  }
  // Removing an opponent shifts the ones after it, so the old index would name another orc or
  // none.
  s.selected = {};
}

namespace {

// The level as the game will play it: the same text a saved file holds, parsed the same way.
std::shared_ptr<const LevelFile> playable(const EditDoc& d, std::string& error) {
  // Going through the text lets the file parser refuse a level here, with its message in error,
  // before a scene is opened for it.
  auto lv = parseLevelFile(levelFileText(d), "edited level");
  if (!lv) {
    error = lv.error().message();
    return nullptr;
  }
  return std::make_shared<const LevelFile>(std::move(*lv));
}

}  // namespace

// Hands the level over through the session, since the scene change takes this component away. A
// level that does not parse leaves the editor open with the parser's message.
void EditorCS::DoTestPlay() {
  EditorSession& s = editorSession();
  std::string error;
  s.playLevel = playable(s.level.doc(), error);
  if (!s.playLevel) {
    s.message = error;
    return;
  }
  s.testPlaying = true;
  s.playName = s.name;
  // An empty script makes this a play by hand; one left from DoShowPlay() would otherwise still be
  // there.
  s.playbackScript.clear();
  LoadingCS::GoToScene(kCustomLevelScene);
}

void EditorCS::DoShowPlay() {
  EditorSession& s = editorSession();
  if (!s.report || s.report->outcome != level_check::Report::Outcome::Clearable) return;
  std::string error;
  // The play was found for the text that was checked, which may since have changed.
  auto lv = parseLevelFile(s.reportText, "checked level");
  if (!lv) return;
  s.playLevel = std::make_shared<const LevelFile>(std::move(*lv));
  s.testPlaying = true;
  s.playName = s.checkingName;
  // Script and seed come from the same report and belong together: the play was found with that
  // seed.
  s.playbackScript = s.report->script;
  s.playbackSeed = static_cast<uint32_t>(s.report->seed);
  LoadingCS::GoToScene(kCustomLevelScene);
}

// A non-empty checkingText is the sign of a running check, so a second request is ignored until
// finishCheck() or DoHome() clears it.
void EditorCS::DoCheck() {
  EditorSession& s = editorSession();
  if (!s.checkingText.empty()) return;
  const std::string text = levelFileText(s.level.doc());
  if (!s.worker.start(text)) return;
  // Set only after the worker has started; otherwise update() would find a text with an idle
  // worker and try to finish a check that never began.
  s.checkingText = text;
  s.checkingName.clear();
  // The name is noted only if the saved file holds exactly this text, so unsaved edits do not lend
  // their verdict to the older file.
  if (!s.name.empty() && !s.dataDir.empty())
    if (auto saved = my_levels::loadText(s.dataDir, s.name); saved && *saved == text) s.checkingName = s.name;
  _shownProgress = -1.0f;
  s.message = "Checking...";
}

// Only asks the worker to stop. The check counts as running until the worker has ended and
// update() calls finishCheck().
void EditorCS::DoCancelCheck() { editorSession().worker.cancel(); }

void EditorCS::DoCloseCheck() {
  EditorSession& s = editorSession();
  if (!s.checkingText.empty()) return;
  show(checkPanel.get(), false);
}

// Shared by saving and exporting. On failure it leaves the reason in the message and returns
// false; on success the message is the caller's to write. A level without a name gets a free one,
// which it keeps, so later saves go to the same name.
bool EditorCS::saveQuietly() {
  EditorSession& s = editorSession();
  if (s.dataDir.empty()) {
    s.message = "No data folder to save in";
    return false;
  }
  if (s.name.empty()) s.name = my_levels::freeName(s.dataDir, "My level");
  const std::string text = levelFileText(s.level.doc());
  if (engine::Status st = my_levels::save(s.dataDir, s.name, text); !st) {
    s.message = st.error().message();
    return false;
  }
  // A check of exactly this text stays good for the saved file.
  if (s.report && s.reportText == text &&
      (s.report->outcome == level_check::Report::Outcome::Clearable ||
       s.report->outcome == level_check::Report::Outcome::NotClearable))
    my_levels::writeCheck(
        s.dataDir, s.name, text,
        {s.report->outcome == level_check::Report::Outcome::Clearable ? my_levels::CheckState::Clearable
                                                                      : my_levels::CheckState::NotClearable,
         s.report->playsFound});
  // A check of this same text may still be running; giving it the name lets finishCheck() write
  // its mark to the file just saved.
  if (!s.checkingText.empty() && s.checkingText == text) s.checkingName = s.name;
  return true;
}

void EditorCS::DoSave() {
  EditorSession& s = editorSession();
  if (!saveQuietly()) return;
  s.message = "Saved as \"" + s.name + "\" in My levels";
  GameEvents::emit("editor_saved", {{"name", std::string_view(s.name)},
                                    {"opponents", static_cast<int>(s.level.doc().opponents.size())}});
}

void EditorCS::DoExport() {
  EditorSession& s = editorSession();
  if (!saveQuietly()) return;
  // The export takes the level by its saved name, so the save above has to come first to include
  // the latest edits.
  auto out = my_levels::exportLevel(s.dataDir, s.name);
  s.message = out ? "Exported to " + out->string() : out.error().message();
}

// Builds the code from the document as it stands, without saving, so it works with no data folder
// too. A level the parser refuses gets no code, only the message.
void EditorCS::DoShare() {
  EditorSession& s = editorSession();
  auto lv = parseLevelFile(levelFileText(s.level.doc()), s.name.empty() ? "edited level" : s.name);
  if (!lv) {
    s.message = lv.error().message();
    return;
  }
  if (SharePanelCS* panel = share.get())
    panel->Show(s.name.empty() ? "Share this level" : "Share \"" + s.name + "\"", levelCode(*lv), "level");
}

// Clearing checkingText along with the cancel drops the check: finishCheck() is then not called
// for it, and no verdict is shown or stored.
void EditorCS::DoHome() {
  EditorSession& s = editorSession();
  s.worker.cancel();
  s.checkingText.clear();
  s.testPlaying = false;
  s.openMyLevels = true;
  LoadingCS::LoadHomeScene();
}
