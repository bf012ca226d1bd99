/*
 * Builds two scenes around one shared editor session: the editor itself, and the scene that plays
 * a level the player made. The editor scene creates its pitch marks, columns and panels once and
 * hands them to the EditorCS component, whose Do... methods are what the buttons call. The play
 * scene builds an ordinary level from the session's playLevel, then adjusts it: flow flag, result
 * wording, home buttons, no next button. When the session also holds a playback script, the random
 * seed is set before the level is built and a playback component is added after it. Leaving the
 * play scene clears that script and returns to the editor or to the home screen, depending on
 * testPlaying.
 */
#include "game/menus/editor_scene.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/app/input_script.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_parts.h"
#include "engine/ui/layout_check.h"
#include "game/editor/editor.h"
#include "game/editor/editor_session.h"
#include "game/levels/opponent_kinds.h"
#include "game/look/ui_build.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/play_flow.h"
#include "game/playscreen/result_dialog.h"
#include "game/proof/play_runner.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/share_panel.h"
#include "game/services/data_mr.h"
#include "game/services/loading.h"
#include "game/services/run_managers.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::World;
using namespace ui_build;

namespace {

// The first clearing play of a check, shown again: its input script fed in right after each
// frame's own input, at the checker's frame time, with the checker's seed (set when the scene
// was built) and no uniform bonuses, so the play runs as it ran when it was found.
class PlaybackCS : public engine::Behaviour {
 public:
  // Set after the component is added. The hook looks at it again each frame, so it does not matter
  // whether awake ran before it was filled; while it is empty, only the previous hook runs.
  std::optional<engine::InputScript> script;

  // Takes over the world's frame time, run-speed bonuses and input hook for as long as the
  // component lives; onDestroy gives them back. Anything else changed here needs its undoing
  // there, because the world's settings outlast this object.
  void awake() override {
    World& w = World::current();
    startedAt_ = w.time().unscaledTime;
    w.time().forcedFrameTime = play_search::kFrameTime;
    // Both bonuses are read before either is set to zero, since the same accessors read and write
    // them and the player's values would otherwise be lost.
    if (DataMr* data = DataMr::instance()) {
      savedTop_ = data->addRunSpeedFromTopU();
      savedBottom_ = data->addRunSpeedFromBottumU();
      data->addRunSpeedFromTopU(0.0f);
      data->addRunSpeedFromBottumU(0.0f);
    }
    previousHook_ = w.afterInputHook;
    engine::Ref<PlaybackCS> self(this);
    // The hook holds a Ref rather than this, so a call that comes after the component has gone
    // returns at once. The earlier hook runs first, which puts the script's input after whatever
    // that hook does.
    w.afterInputHook = [self] {
      PlaybackCS* p = self.get();
      if (!p) return;
      if (p->previousHook_) p->previousHook_();
      World& world = World::current();
      if (p->script) {
        // The ground height is taken from the ball anew each frame, so the script follows a ball
        // that appears late or whose field height changes. With no ball, the last height stays.
        if (BallCS* b = world.findObjectOfType<BallCS>(true)) p->script->groundY = b->fieldGroudPosY;
        // The script's clock starts at zero when awake ran: with startedAt_ at 12.0, a frame at
        // 12.5 feeds the input for 0.5. Unscaled time keeps that clock running when the game's
        // time scale changes.
        p->script->feed(world, world.time().unscaledTime - p->startedAt_);
      }
    };
  }

  // Sets the frame time back to 0 rather than to a saved value, then restores the hook and the
  // bonuses read in awake.
  void onDestroy() override {
    World& w = World::current();
    w.time().forcedFrameTime = 0.0f;
    w.afterInputHook = previousHook_;
    if (DataMr* data = DataMr::instance()) {
      data->addRunSpeedFromTopU(savedTop_);
      data->addRunSpeedFromBottumU(savedBottom_);
    }
  }

 private:
  // Measured in unscaled time, like the time it is subtracted from in the hook; mixing in scaled
  // time would shift the whole script.
  float startedAt_ = 0.0f;
  float savedTop_ = 0.0f, savedBottom_ = 0.0f;
  // May be empty, so it is tested before each call, yet it is put back as it was either way.
  std::function<void()> previousHook_;
};

// Returns the first object with that name in the world's own order, or null. The walk cannot be
// cut short, so the test on found is what keeps a later object of the same name from replacing it.
GameObject* findAnyByName(World& w, std::string_view name) {
  GameObject* found = nullptr;
  w.forEachObject([&](GameObject& g) {
    if (!found && g.name() == name) found = &g;
  });
  return found;
}

}  // namespace

// Creates each object and stores it in the EditorCS field that drives it, so a widget added here
// without its field being set stays out of the editor's reach. Parts that depend on a selection or
// a running check start hidden.
void buildEditorScene(World& w) {
  placeRunManagers(w);
  EditorSession& session = editorSession();

  engine::Camera& cam = engine::addMainCamera(w);
  cam.background = colour::outside;

  GameObject& editorGo = w.createObject(editor_scene::kEditor);
  auto& ed = editorGo.addComponent<EditorCS>();
  ed.cam = &cam;
  ed.pitch = &engine::addMesh(engine::part(w, "EditPitch"), engine::MeshShape::Plane,
                              Vec3(60.0f, 1.0f, 100.0f), colour::grass, {.castShadow = false})
                  .gameObject();
  // The order matters, because each name's index is also its index in pitchLines: 0 left, 1 right,
  // 2 start, 3 end.
  const char* lineNames[4] = {"LeftLine", "RightLine", "StartLine", "EndLine"};
  for (size_t i = 0; i < 4; ++i)
    ed.pitchLines[i] = &engine::addMesh(engine::part(w, lineNames[i]), engine::MeshShape::Plane, Vec3(1.0f),
                                        colour::line, {.castShadow = false})
                            .gameObject();
  ed.goal = &engine::addMesh(engine::part(w, "EditGoal"), engine::MeshShape::Box, Vec3(14.0f, 1.0f, 3.0f),
                             colour::net, {.castShadow = false})
                 .gameObject();
  ed.ball = &engine::addMesh(engine::part(w, "EditBall"), engine::MeshShape::Sphere, Vec3(3.0f), colour::ball,
                             {.texture = "checker", .castShadow = false})
                 .gameObject();
  ed.holder = &engine::addMesh(engine::part(w, "EditHolder"), engine::MeshShape::Cylinder,
                               Vec3(3.6f, 1.0f, 3.6f), colour::kit, {.castShadow = false})
                   .gameObject();
  ed.leftMate = &engine::addMesh(engine::part(w, "EditLeftMate"), engine::MeshShape::Cylinder,
                                 Vec3(4.4f, 1.0f, 4.4f), colour::kit, {.castShadow = false})
                     .gameObject();
  ed.rightMate = &engine::addMesh(engine::part(w, "EditRightMate"), engine::MeshShape::Cylinder,
                                  Vec3(4.4f, 1.0f, 4.4f), colour::kit, {.castShadow = false})
                      .gameObject();
  ed.keyMark = &engine::addMesh(engine::part(w, "EditKeyPoint"), engine::MeshShape::Box,
                                Vec3(2.4f, 0.2f, 2.4f), colour::aim, {.castShadow = false})
                    .gameObject();
  ed.keyMark->setActive(false);
  ed.selectRing =
      &engine::addMesh(engine::part(w, "EditRing"), engine::MeshShape::Cylinder, Vec3(7.6f, 0.1f, 7.6f),
                       Vec4(1.0f, 0.95f, 0.3f, 1.0f), {.castShadow = false})
           .gameObject();
  // The marks are a fixed pool, made hidden up front, one for each opponent a level may hold.
  // Placing an opponent therefore needs no new object, and raising the limit enlarges the pool by
  // itself.
  for (size_t i = 0; i < kEditMaxOpponents; ++i) {
    GameObject& o = engine::addMesh(engine::part(w, "EditOrc"), engine::MeshShape::Cylinder,
                                    Vec3(5.0f, 1.2f, 5.0f), colour::fieldShirt, {.castShadow = false})
                        .gameObject();
    o.setActive(false);
    ed.opponentMarks.emplace_back(&o);
  }

  GameObject& canvasGo = w.createObject(editor_scene::kCanvas);
  canvasGo.addComponent<engine::Canvas>();
  Transform* root = &canvasGo.transform();
  Ref<EditorCS> edRef(&ed);
  // Turns a function on the editor into a click handler. The handler keeps a Ref and looks it up
  // at each click, so it does nothing once the editor is gone.
  auto call = [edRef](auto fn) {
    return [edRef, fn] {
      if (EditorCS* e = edRef.get()) fn(*e);
    };
  };
  const Vec2 wide(150.0f, 48.0f), half(72.0f, 48.0f);
  constexpr int kFont = 16;

  // Left column: undo, redo and what can be placed.
  GameObject& left = uiNode(w, "EditLeftColumn", root, Vec2(0.0f, 0.5f), Vec2(85.0f, 0.0f),
                            Vec2(160.0f, EditorCS::kColumnH));
  ed.leftColumn = &left;
  zoomable(left);
  Transform* lc = &left.transform();
  // y is the centre of the current row, measured down from the column's top. Buttons are 48 high
  // and rows 56 apart, which leaves gaps of 8. The two half buttons, 72 wide at -39 and 39, span
  // -75 to 75, the same as one wide button.
  float y = -28.0f;
  ed.undoBtn = &uiButton(w, "UndoBtn", lc, Vec2(0.5f, 1.0f), Vec2(-39.0f, y), "Undo",
                         call([](EditorCS& e) { e.DoUndo(); }), half, kFont);
  ed.redoBtn = &uiButton(w, "RedoBtn", lc, Vec2(0.5f, 1.0f), Vec2(39.0f, y), "Redo",
                         call([](EditorCS& e) { e.DoRedo(); }), half, kFont);
  // One button for each entry of the kinds table, the first at y = -84. The entry's index is what
  // DoAddOpponent receives, so it must match the table's order. Each further kind pushes the mate
  // buttons down by 56, while the column's height stays kColumnH.
  for (size_t k = 0; k < opponentKinds().size(); ++k) {
    y -= 56.0f;
    const std::string name = "Add" + std::string(opponentKinds()[k].name);
    const int kind = static_cast<int>(k);
    auto& b = uiButton(w, name.c_str(), lc, Vec2(0.5f, 1.0f), Vec2(0.0f, y),
                       ("+ " + std::string(opponentKinds()[k].label)).c_str(),
                       call([kind](EditorCS& e) { e.DoAddOpponent(kind); }), wide, kFont, colour::button);
    ed.addButtons.emplace_back(&b);
  }
  y -= 56.0f;
  uiButton(w, "AddLeftMateBtn", lc, Vec2(0.5f, 1.0f), Vec2(0.0f, y), "+ Left mate",
           call([](EditorCS& e) { e.DoAddMate(true); }), wide, kFont);
  y -= 56.0f;
  uiButton(w, "AddRightMateBtn", lc, Vec2(0.5f, 1.0f), Vec2(0.0f, y), "+ Right mate",
           call([](EditorCS& e) { e.DoAddMate(false); }), wide, kFont);

  // Right column: the pitch's size and what to do with the level.
  GameObject& right = uiNode(w, "EditRightColumn", root, Vec2(1.0f, 0.5f), Vec2(-85.0f, 0.0f),
                             Vec2(160.0f, EditorCS::kColumnH));
  ed.rightColumn = &right;
  zoomable(right);
  Transform* rc = &right.transform();
  struct SizeRow {
    const char* label;
    const char* down;
    const char* up;
    float step;
    bool length;
  };
  // Starts again at the top for the right column. The size rows stand at -28 and -84, and the six
  // actions follow on the same cursor from -140 down to -420.
  y = -28.0f;
  for (const SizeRow& r : {SizeRow{"Length", "LengthDownBtn", "LengthUpBtn", 10.0f, true},
                           SizeRow{"Width", "WidthDownBtn", "WidthUpBtn", 5.0f, false}}) {
    GameObject& row = uiNode(w, r.label, rc, Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(156.0f, 48.0f));
    uiImage(row, "panel", colour::panel);
    auto& t = uiText(uiNode(w, "Value", &row.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(68.0f, 40.0f)),
                     r.label, 12);
    (r.length ? ed.lengthText : ed.widthText) = &t;
    // Copied out because r refers to a temporary list that is gone after the loop, while the click
    // handlers live on. One tap changes the length by 10 or the width by 5.
    const float step = r.step;
    const bool length = r.length;
    uiButton(w, r.down, &row.transform(), Vec2(0.0f, 0.5f), Vec2(20.0f, 0.0f), "-",
             call([step, length](EditorCS& e) { length ? e.DoChangeLength(-step) : e.DoChangeWidth(-step); }),
             Vec2(42.0f, 42.0f), 24);
    uiButton(w, r.up, &row.transform(), Vec2(1.0f, 0.5f), Vec2(-20.0f, 0.0f), "+",
             call([step, length](EditorCS& e) { length ? e.DoChangeLength(step) : e.DoChangeWidth(step); }),
             Vec2(42.0f, 42.0f), 24);
    y -= 56.0f;
  }
  struct Action {
    const char* name;
    const char* label;
    void (EditorCS::*fn)();
    Vec4 colour;
  };
  for (const Action& a : {Action{"TestPlayBtn", "Test play", &EditorCS::DoTestPlay, colour::go},
                          Action{"CheckBtn", "Check", &EditorCS::DoCheck, colour::button},
                          Action{"SaveBtn", "Save", &EditorCS::DoSave, colour::button},
                          Action{"ExportBtn", "Export", &EditorCS::DoExport, colour::button},
                          Action{"EditShareBtn", "Share", &EditorCS::DoShare, colour::button},
                          Action{"EditHomeBtn", "Home", &EditorCS::DoHome, colour::button}}) {
    // A copy for the same reason as in the size rows: the handler outlives the list that a refers
    // to.
    auto fn = a.fn;
    uiButton(w, a.name, rc, Vec2(0.5f, 1.0f), Vec2(0.0f, y), a.label, call([fn](EditorCS& e) { (e.*fn)(); }),
             wide, kFont, a.colour);
    y -= 56.0f;
  }

  // The status line along the top.
  GameObject& status =
      uiNode(w, "EditStatus", root, Vec2(0.5f, 1.0f), Vec2(0.0f, -18.0f), Vec2(470.0f, 30.0f));
  // Starts with the session's message, so one that was left there before this scene was built is
  // on show from the first frame.
  ed.statusText = &uiText(status, session.message, 16, colour::gold);
  ed.statusText->fitBox = true;

  // The chosen thing's panel, under the pitch.
  GameObject& panel =
      uiNode(w, "SelectPanel", root, Vec2(0.5f, 0.0f), Vec2(0.0f, 94.0f), Vec2(460.0f, 180.0f));
  uiImage(panel, "panel", colour::panel);
  zoomable(panel);
  ed.selectPanel = &panel;
  Transform* pt = &panel.transform();
  ed.selectTitle = &uiText(
      uiNode(w, "SelectTitle", pt, Vec2(0.5f, 1.0f), Vec2(-52.0f, -20.0f), Vec2(184.0f, 30.0f)), "", 15);
  ed.selectTitle->fitBox = true;
  uiButton(w, "KeysBtn", pt, Vec2(0.0f, 1.0f), Vec2(46.0f, -24.0f), "Keys",
           call([](EditorCS& e) { e.DoKeyCursor(); }), Vec2(76.0f, 40.0f), 16);
  GameObject& kindBtn = uiButton(w, "KindBtn", pt, Vec2(1.0f, 1.0f), Vec2(-150.0f, -24.0f), "Kind",
                                 call([](EditorCS& e) { e.DoNextKind(); }), Vec2(76.0f, 40.0f), 16)
                            .gameObject();
  ed.kindBtn = &kindBtn;
  ed.removeBtn =
      &uiButton(w, "RemoveBtn", pt, Vec2(1.0f, 1.0f), Vec2(-55.0f, -24.0f), "Remove",
                call([](EditorCS& e) { e.DoRemoveSelected(); }), Vec2(96.0f, 40.0f), 16, colour::stop)
           .gameObject();
  // Rows fill a two-by-two grid: 0 at (-115, -80), 1 at (115, -80), 2 at (-115, -140), 3 at (115,
  // -140). Later indexes would reuse the lower places, a fifth row landing on row 2, so raising
  // kMaxFieldRows needs a new layout here.
  for (int r = 0; r < EditorCS::kMaxFieldRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    const std::string name = "FieldRow" + std::to_string(r);
    const Vec2 at((r % 2 == 0) ? -115.0f : 115.0f, (r < 2) ? -80.0f : -140.0f);
    GameObject& row = uiNode(w, name.c_str(), pt, Vec2(0.5f, 1.0f), at, Vec2(222.0f, 58.0f));
    ed.fieldRows[i] = &row;
    auto& fieldName =
        uiText(uiNode(w, "Name", &row.transform(), Vec2(0.0f, 1.0f), Vec2(70.0f, -9.0f), Vec2(140.0f, 18.0f)),
               "", 13);
    fieldName.align = engine::TextAlign::Left;
    ed.fieldNames[i] = &fieldName;
    ed.fieldValues[i] = &uiText(
        uiNode(w, "Value", &row.transform(), Vec2(1.0f, 1.0f), Vec2(-34.0f, -9.0f), Vec2(68.0f, 18.0f)), "",
        13, colour::gold);
    // The track takes the press (a button without a click), so dragging along it is the slider's.
    const std::string trackName = "FieldTrack" + std::to_string(r);
    // The track is 12 wider than the bar at each end. A knob 18 wide, centred on the bar's end,
    // reaches 9 past it and so can still be pressed.
    GameObject& track = uiNode(w, trackName.c_str(), &row.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 20.0f),
                               Vec2(150.0f + 24.0f, 40.0f));
    // Almost clear: it is there to give the track an area to press, not to be seen. The bar and
    // knob turn their own raycasts off so that they do not take the press from it.
    uiImage(track, "", Vec4(0.0f, 0.0f, 0.0f, 0.01f));
    track.addComponent<engine::UiButton>();
    GameObject& bar = uiNode(w, "Bar", &track.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(150.0f, 6.0f));
    uiImage(bar, "", Vec4(1.0f, 1.0f, 1.0f, 0.6f)).raycastTarget = false;
    GameObject& knob =
        uiNode(w, "Knob", &track.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(18.0f, 22.0f));
    uiImage(knob, "round", colour::gold).raycastTarget = false;
    knob.addComponent<engine::UiOverlap>().with = {"Bar"};  // the knob rides on its bar
    ed.fieldTracks[i] = track.getComponent<engine::RectTransform>();
    ed.fieldKnobs[i] = knob.getComponent<engine::RectTransform>();
    // Hidden until the chosen thing has a field for this row.
    row.setActive(false);
  }

  // The check's panel, over everything while it runs and until it is closed.
  GameObject& check = uiNode(w, "CheckPanel", root, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(480.0f, 230.0f));
  uiImage(check, "panel", Vec4(0.08f, 0.12f, 0.24f, 0.96f));
  check.addComponent<engine::FitToScreen>().maxZoom = 1.25f;
  check.addComponent<engine::UiLayer>();  // a dialog over the editor
  ed.checkPanel = &check;
  Transform* cp = &check.transform();
  uiText(uiNode(w, "CheckTitle", cp, Vec2(0.5f, 1.0f), Vec2(0.0f, -26.0f), Vec2(400.0f, 36.0f)), "Check", 28)
      .bold = true;
  GameObject& barBack = uiNode(w, "CheckBar", cp, Vec2(0.5f, 1.0f), Vec2(0.0f, -70.0f), Vec2(404.0f, 20.0f));
  uiImage(barBack, "", Vec4(0.0f, 0.0f, 0.0f, 0.5f));
  GameObject& fill =
      uiNode(w, "CheckFill", &barBack.transform(), Vec2(0.0f, 0.5f), Vec2(2.0f, 0.0f), Vec2(2.0f, 14.0f));
  auto& fillRect = *fill.getComponent<engine::RectTransform>();
  // With the pivot on its left edge, the fill grows only to the right as its width is set. It
  // starts 2 inside a bar 404 wide, so 400 is full with an even margin, and 200 is half.
  fillRect.pivot = Vec2(0.0f, 0.5f);
  uiImage(fill, "", colour::go);
  ed.checkFill = &fillRect;
  ed.checkText =
      &uiText(uiNode(w, "CheckText", cp, Vec2(0.5f, 0.5f), Vec2(0.0f, -12.0f), Vec2(440.0f, 60.0f)), "", 18);
  // Cancel spans -80 to 80, across both Show play (-170 to -10) and OK (10 to 170) at the same
  // height. It must therefore never be active together with either of them. None is hidden here;
  // only the panel around them is.
  ed.cancelBtn =
      &uiButton(w, "CancelCheckBtn", cp, Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f), "Cancel",
                call([](EditorCS& e) { e.DoCancelCheck(); }), Vec2(160.0f, 54.0f), 22, colour::stop)
           .gameObject();
  ed.showPlayBtn = &uiButton(w, "ShowPlayBtn", cp, Vec2(0.5f, 0.0f), Vec2(-90.0f, 40.0f), "Show play",
                             call([](EditorCS& e) { e.DoShowPlay(); }), Vec2(160.0f, 54.0f), 22, colour::go)
                        .gameObject();
  ed.closeCheckBtn = &uiButton(w, "CloseCheckBtn", cp, Vec2(0.5f, 0.0f), Vec2(90.0f, 40.0f), "OK",
                               call([](EditorCS& e) { e.DoCloseCheck(); }), Vec2(160.0f, 54.0f), 22)
                          .gameObject();
  check.setActive(false);
  ed.share = &buildSharePanel(w, root);

  // Sent last, so a listener that looks for the editor's objects finds the whole scene.
  GameEvents::emit("scene_loaded", {{"scene", kEditorScene}, {"level", 0}});
}

// Relies on the session having been filled before the scene is loaded: playLevel is required, and
// an empty playbackScript means the player plays by hand. The changes to buttons and dialog come
// after buildLevelScene because they look up objects that it makes.
void buildCustomLevelScene(World& w) {
  EditorSession& s = editorSession();
  if (!s.playLevel) {
    // Nothing chosen to play (a scene number reached by hand): home.
    engine::addMainCamera(w);
    LoadingCS::LoadHomeScene();
    return;
  }
  // A check's play is shown with the seed it was found with, set before the level draws any.
  if (!s.playbackScript.empty()) w.random().seed(s.playbackSeed);
  // A failed build is logged and the function carries on, which is why each lookup below tests for
  // null before using what it finds.
  if (engine::Status built = buildLevelScene(w, *s.playLevel); !built)
    engine::logError(built.error().message());
  if (PlayFlowCS* flow = w.findObjectOfType<PlayFlowCS>(true)) flow->customLevel = true;
  GameEvents::emit("custom_level", {{"scene", kCustomLevelScene},
                                    {"test_play", s.testPlaying},
                                    {"playback", !s.playbackScript.empty()},
                                    {"opponents", static_cast<int>(s.playLevel->opponents.size())}});
  // The result says what was played, and its gold is not kept (the flow stores nothing).
  if (auto* dialog = w.findObjectOfType<ResultDialogCS>(true)) {
    // An unnamed level adds nothing, giving "My level"; one named Cup gives "My level: Cup".
    const std::string named = s.playName.empty() ? "" : ": " + s.playName;
    // Playback is tested before testPlaying, so a check's play is named as such even when both are
    // set.
    dialog->playedText = !s.playbackScript.empty() ? "The check's play" + named
                         : s.testPlaying           ? "Test play" + named
                                                   : "My level" + named;
  }
  // Home from the pause panel or the result goes back where the player came from, and says so.
  const char* back = s.testPlaying ? "Editor" : "My levels";
  for (const char* name : {level_scene::kHomeButton, "ResultHomeBtn"}) {
    GameObject* g = findAnyByName(w, name);
    engine::UiButton* b = g ? g->getComponent<engine::UiButton>() : nullptr;
    if (!b) continue;
    // The text to change belongs to a direct child called Label; other children keep theirs.
    for (engine::Transform* c : g->transform().children())
      if (auto* label = c->gameObject().getComponent<engine::UiText>();
          label && c->gameObject().name() == "Label") {
        label->text = back;
        // Only ever shrinks the text: a size of 30 becomes 24, and 20 stays 20.
        if (!s.testPlaying) label->fontSize = std::min(label->fontSize, 24);  // the longer word
      }
    // Replaces the button's handler instead of wrapping it, so the click sound and the time scale
    // have to be dealt with here. It captures nothing and reads the session when pressed. The
    // scale goes back to 1 so that a pause does not carry over into the next scene.
    b->onClick = [] {
      clickSound();
      engine::Time::setTimeScale(1.0f);
      EditorSession& session = editorSession();
      // Left in place, the script would make the next custom level start as a playback, with the
      // old seed, wording and input.
      session.playbackScript.clear();
      if (session.testPlaying) {
        LoadingCS::GoToScene(kEditorScene);
      } else {
        session.openMyLevels = true;
        LoadingCS::LoadHomeScene();
      }
    };
  }
  // A custom level has no next level: replay and home only.
  if (GameObject* next = findAnyByName(w, "NextBtn")) next->setActive(false);
  // Added once the level stands. A script that does not parse adds no playback, and the level then
  // takes the player's own input.
  if (!s.playbackScript.empty()) {
    auto script = engine::InputScript::parse(s.playbackScript, "the check's play");
    if (script) {
      auto& pb = w.createObject("Playback").addComponent<PlaybackCS>();
      pb.script = std::move(*script);
    }
  }
}
