// The editor scene driven through the pointer stream as the windowed game feeds it: presses on
// controls belong to them, presses on the pitch pick and drag; a test play goes back to the
// editor with the level as it was.
#include "game/menus/editor_scene.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"
#include "game/app/game_app.h"
#include "game/editor/editor.h"
#include "game/editor/editor_session.h"
#include "game/editor/my_levels_panel.h"
#include "game/match/play_flow.h"

namespace {

class EditorSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorSession& s = editorSession();
    s.level = EditorLevel();
    s.name.clear();
    s.selected = {};
    s.testPlaying = false;
    s.playbackScript.clear();
    GameOptions o;
    o.headless = true;
    setUpGameWorld(world, o);
    world.loadScene(kEditorScene);
    frames(3);
  }

  // Frames whose input is the mouse at `at`, held or not, and the keys held, fed where the
  // window's events are.
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      world.frame(1.0f / 60.0f, [this] {
        engine::Input& in = world.input();
        // Only what changed, as a window reports it: a mouse that lies still sends nothing.
        if (mouseAt != fedAt) in.mouseMove(fedAt = mouseAt);
        if (mouseDown != fedDown) in.mouseButton(fedDown = mouseDown);
        for (engine::Key k : {engine::Key::Right, engine::Key::Up, engine::Key::Space, engine::Key::Escape}) {
          const bool held = keys.count(k) > 0;
          if (held != in.keyHeld(k)) in.keyEvent(k, held);
        }
        engine::UiSystem::processInput();
      });
  }
  // Window pixels (top-left origin) of a pitch point, through the editor's camera.
  engine::Vec2 pixelOf(engine::Vec2 pitch) {
    const auto* cam = world.findObjectOfType<engine::Camera>();
    const engine::Input& in = world.input();
    const engine::Vec3 p =
        cam->worldToScreenPoint(engine::Vec3(pitch.x, 0.0f, pitch.y), in.screenWidth(), in.screenHeight());
    return engine::Vec2(p.x, static_cast<float>(in.screenHeight()) - p.y);
  }
  engine::Vec2 pixelOfControl(const char* name) {
    engine::GameObject* g = world.findByName(name);
    EXPECT_NE(g, nullptr) << name;
    const engine::Input& in = world.input();
    const engine::Rect r =
        g->getComponent<engine::RectTransform>()->screenRect(in.screenWidth(), in.screenHeight());
    return engine::Vec2(r.x + r.width * 0.5f,
                        static_cast<float>(in.screenHeight()) - (r.y + r.height * 0.5f));
  }
  void drag(engine::Vec2 from, engine::Vec2 to) {
    mouseAt = from;
    mouseDown = true;
    frames(2);
    for (int i = 1; i <= 5; ++i) {
      mouseAt = from + (to - from) * (static_cast<float>(i) / 5.0f);
      frames(1);
    }
    mouseDown = false;
    frames(2);
  }
  void click(engine::Vec2 at) { drag(at, at); }

  engine::World world;
  engine::Vec2 mouseAt{0.0f};
  bool mouseDown = false;
  engine::Vec2 fedAt{-1.0f};
  bool fedDown = false;
  std::set<engine::Key> keys;
};

TEST_F(EditorSceneTest, AKindDraggedOntoThePitchIsPlacedWhereItIsLetGo) {
  const EditorLevel& lv = editorSession().level;
  ASSERT_EQ(lv.doc().opponents.size(), 1u);
  drag(pixelOfControl("AddLineKeepOppCS"), pixelOf({-10.0f, 40.0f}));
  ASSERT_EQ(lv.doc().opponents.size(), 2u);
  EXPECT_EQ(lv.doc().opponents[1].kind->type, UnitCharType::LineKeeperOrc);
  EXPECT_NEAR(lv.doc().opponents[1].spot.x, -10.0f, 0.5f);
  EXPECT_NEAR(lv.doc().opponents[1].spot.y, 40.0f, 0.5f);
  EXPECT_EQ(editorSession().selected, (EditTarget{EditTarget::Kind::Opponent, 1}));

  // Let go over the button itself, it is a tap: one more, in the middle of the pitch.
  click(pixelOfControl("AddOppUnit1CS"));
  ASSERT_EQ(lv.doc().opponents.size(), 3u);
  EXPECT_EQ(lv.doc().opponents[2].kind->type, UnitCharType::Opp1);
}

TEST_F(EditorSceneTest, DraggingOffThePitchLeavesTheOrcOnItAndUndoPutsItBack) {
  const EditorLevel& lv = editorSession().level;
  const engine::Vec2 keeper = lv.doc().opponents[0].spot;
  // Far past the right line and the end line, still on the ground in view.
  drag(pixelOf(keeper), pixelOf({45.0f, 95.0f}));
  const engine::Vec2 moved = lv.doc().opponents[0].spot;
  EXPECT_LT(moved.x, lv.doc().right());
  EXPECT_GT(moved.x, lv.doc().right() - 0.1f);
  EXPECT_LT(moved.y, lv.doc().end());
  EXPECT_TRUE(parseLevelFile(levelFileText(lv.doc()), "edited.json").ok());

  click(pixelOfControl("UndoBtn"));
  EXPECT_EQ(lv.doc().opponents[0].spot, keeper);
  click(pixelOfControl("RedoBtn"));
  EXPECT_EQ(lv.doc().opponents[0].spot, moved);
}

TEST_F(EditorSceneTest, AFieldSliderSetsTheValueWithinTheKindsRange) {
  const EditorLevel& lv = editorSession().level;
  click(pixelOf(lv.doc().opponents[0].spot));  // choose the goalkeeper
  ASSERT_EQ(editorSession().selected.kind, EditTarget::Kind::Opponent);
  const engine::Vec2 track = pixelOfControl("FieldTrack0");
  const OpponentField& f = lv.doc().opponents[0].kind->fields[0];
  drag(track, track + engine::Vec2(2000.0f, 0.0f));  // dragged far past the end of the track
  ASSERT_TRUE(lv.doc().opponents[0].values[0].has_value());
  EXPECT_FLOAT_EQ(*lv.doc().opponents[0].values[0], f.hi);
  click(pixelOfControl("UndoBtn"));  // the whole slide was one step
  EXPECT_FALSE(lv.doc().opponents[0].values[0].has_value());
}

TEST_F(EditorSceneTest, TheChosenOrcIsShownByItsKindsHumanNamesAndTheFileKeepsItsOwn) {
  struct Case {
    UnitCharType type;
    const char* kind;  // as the file names it
    const char* title;
    std::vector<std::string> fields;
  } cases[] = {
      {UnitCharType::Opp1, "OppUnit1CS", "Field orc", {"Catch radius", "Catch reach", "Slide speed"}},
      {UnitCharType::LineKeeperOrc,
       "LineKeepOppCS",
       "Line keeper",
       {"Catch radius", "Catch reach", "Leap speed", "Blocks ahead"}},
      {UnitCharType::RoundKeeperOrc,
       "RoundKeepOppCS",
       "Round keeper",
       {"Catch radius", "Catch reach", "Leap speed", "Guarded circle"}},
      {UnitCharType::GoalKeeper, "GoalKeeperCS", "Goalkeeper", {"Catch radius", "Move speed", "Catch reach"}},
  };
  EditorSession& s = editorSession();
  auto textOf = [this](engine::GameObject* g) {
    EXPECT_NE(g, nullptr);
    const engine::UiText* t = g ? g->getComponent<engine::UiText>() : nullptr;
    return t ? t->text : std::string("(no text)");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int i = s.level.addOpponent(*findOpponentKind(c.type), {4.0f, 40.0f});
    ASSERT_GE(i, 0);
    s.level.setField(i, 0, 1.0f);
    s.selected = {EditTarget::Kind::Opponent, i};
    frames(2);
    EXPECT_EQ(textOf(world.findByName("SelectTitle")).rfind(std::string(c.title) + " (", 0), 0u)
        << textOf(world.findByName("SelectTitle"));
    for (size_t r = 0; r < c.fields.size(); ++r) {
      engine::GameObject* row = world.findByName(("FieldRow" + std::to_string(r)).c_str());
      ASSERT_NE(row, nullptr);
      engine::GameObject* name = nullptr;
      for (engine::Transform* child : row->transform().children())
        if (child->gameObject().name() == "Name") name = &child->gameObject();
      EXPECT_EQ(textOf(name), c.fields[r]);
    }
    // The file is the game's: the kind and the field by their own names.
    const std::string file = levelFileText(s.level.doc());
    EXPECT_NE(file.find(std::string("\"kind\": \"") + c.kind + "\""), std::string::npos);
    EXPECT_NE(file.find("\"" + std::string(findOpponentKind(c.type)->fields[0].name) + "\": 1"),
              std::string::npos);
  }
}

TEST_F(EditorSceneTest, TheKeysMoveAPointOnThePitchAndSpaceDragsWhatIsUnderIt) {
  EditorSession& s = editorSession();
  auto* editor = world.findObjectOfType<EditorCS>();
  ASSERT_NE(editor, nullptr);
  click(pixelOfControl("KeysBtn"));
  ASSERT_TRUE(editor->keyCursorOn());
  const engine::Vec2 start = editor->keyCursor();
  const int orc = s.level.addOpponent(*findOpponentKind(UnitCharType::Opp1), start);

  keys = {engine::Key::Space};  // pressed on the orc under the point
  frames(3);
  keys = {engine::Key::Space, engine::Key::Right};
  frames(30);  // half a second
  keys = {};
  frames(3);
  const engine::Vec2 moved = s.level.doc().opponents[static_cast<size_t>(orc)].spot;
  EXPECT_NEAR(moved.x - start.x, EditorCS::KEY_CURSOR_SPEED * 0.5f, 1.5f);
  EXPECT_NEAR(moved.y, start.y, 0.5f);
  EXPECT_NEAR(editor->keyCursor().x, moved.x, 0.5f);

  keys = {engine::Key::Escape};  // the keys go back to the buttons
  frames(2);
  keys = {};
  frames(1);
  EXPECT_FALSE(editor->keyCursorOn());
  EXPECT_FALSE(world.input().keyPointerOn());
}

TEST_F(EditorSceneTest, ATestPlayStoresNothingAndHomeReturnsToTheEditorAsItWas) {
  EditorSession& s = editorSession();
  s.level.addOpponent(*findOpponentKind(UnitCharType::Opp1), {5.0f, 30.0f});
  const std::string before = levelFileText(s.level.doc());
  click(pixelOfControl("TestPlayBtn"));
  ASSERT_EQ(world.currentScene(), kCustomLevelScene);
  const PlayFlowCS* flow = world.findObjectOfType<PlayFlowCS>(true);
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->customLevel);
  EXPECT_EQ(world.findWithTag("Enemy").size(), 2u);

  engine::GameObject* home = nullptr;
  world.forEachObject([&](engine::GameObject& g) {
    if (g.name() == "ResultHomeBtn") home = &g;
  });
  ASSERT_NE(home, nullptr);
  home->getComponent<engine::UiButton>()->onClick();
  frames(1);
  EXPECT_EQ(world.currentScene(), kEditorScene);
  EXPECT_EQ(levelFileText(s.level.doc()), before);
}

}  // namespace

namespace {

// On a phone held upright every target of the editor and of "My levels" is a thumb wide, and
// nothing leaves the screen.
TEST(EditorLayoutTest, TargetsAreThumbSizedOnATallScreen) {
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::World world;
    GameOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    setUpGameWorld(world, o);
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f, [] { engine::UiSystem::processInput(); });
    };
    auto expectThumbs = [&](const char* what) {
      int seen = 0;
      for (auto* b : world.findObjectsOfType<engine::UiButton>()) {
        engine::GameObject& g = b->gameObject();
        const engine::Rect r = g.getComponent<engine::RectTransform>()->screenRect(w, h);
        if (r.width >= static_cast<float>(w) - 1.0f) continue;  // a full-screen catcher
        ++seen;
        EXPECT_GE(r.height, 56.0f) << what << " " << g.name();
        EXPECT_GE(r.width, 56.0f) << what << " " << g.name();
        EXPECT_GE(r.x, -0.5f) << what << " " << g.name();
        EXPECT_GE(r.y, -0.5f) << what << " " << g.name();
        EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << what << " " << g.name();
        EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << what << " " << g.name();
      }
      EXPECT_GT(seen, 0) << what;
    };
    EditorSession& s = editorSession();
    s.level = EditorLevel();
    s.selected = {EditTarget::Kind::Opponent, 0};  // the panel with its sliders shows
    world.loadScene(kEditorScene);
    frames(3);
    expectThumbs("editor");

    world.loadScene(kHomeSceneNum);
    frames(2);
    auto* my = world.findObjectOfType<MyLevelsCS>(true);
    ASSERT_NE(my, nullptr);
    my->DoOpen();
    frames(2);
    expectThumbs("my levels");
  }
}

}  // namespace
