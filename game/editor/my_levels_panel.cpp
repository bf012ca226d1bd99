/*
 * Shows the player's levels on the home screen in pages of rows and acts on them. refresh has the
 * session's index scan the folder and show draws what is known so far; update then calls collect
 * each frame and redraws as the worker's results arrive. Play, Edit and New fill the session
 * before they call GoToScene, so the next scene finds its level there. Messages go through
 * homeNotice, which update copies to the screen. buildMyLevelsPanel makes the widgets and sets the
 * links through which the component reaches them.
 */
#include "game/editor/my_levels_panel.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/editor/editor_level.h"
#include "game/editor/editor_session.h"
#include "game/levels/level_code.h"
#include "game/look/ui_build.h"
#include "game/match/game_events.h"
#include "game/services/loading.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using namespace ui_build;

// Gives one line for each file tried, added or refused, and leaves the showing to the caller. With
// no data folder nothing is imported, yet the dropped list is still emptied, so the same paths do
// not come back on the next frame.
std::vector<std::string> importDroppedFiles() {
  EditorSession& s = editorSession();
  std::vector<std::string> lines;
  for (const std::string& path : s.droppedFiles) {
    if (s.dataDir.empty()) break;
    auto name = my_levels::importFile(s.dataDir, path);
    lines.push_back(name ? "Added \"" + *name + "\" to My levels" : "Refused: " + name.error().message());
  }
  s.droppedFiles.clear();
  return lines;
}

// The order matters: drops are imported first and set openMyLevels, so the same frame opens the
// panel and its refresh lists the new files. Of several drops only the last line is shown.
void MyLevelsCS::update() {
  EditorSession& s = editorSession();
  if (!s.droppedFiles.empty()) {
    std::vector<std::string> lines = importDroppedFiles();
    if (!lines.empty()) s.homeNotice = lines.back();
    s.openMyLevels = true;
  }
  if (s.openMyLevels) {
    s.openMyLevels = false;
    DoOpen();
  }
  if (engine::UiText* t = notice.get(); t && t->text != s.homeNotice) t->text = s.homeNotice;
  // What the index's worker has read since: shown as it comes, the frame never waits for it.
  if (s.levelIndex.collect(_entries)) show();
}

// The index belongs to the session, not to this component, so its thread would otherwise run on
// after the panel is gone.
void MyLevelsCS::onDestroy() {
  // The worker reads only while the list can show it; the next refresh reads the rest.
  editorSession().levelIndex.stop();
}

void MyLevelsCS::DoOpen() {
  if (GameObject* g = mainGroup.get()) g->setActive(false);
  if (GameObject* g = panel.get()) g->setActive(true);
  refresh();
}

void MyLevelsCS::DoBack() {
  if (GameObject* g = panel.get()) g->setActive(false);
  if (GameObject* g = mainGroup.get()) g->setActive(true);
  editorSession().homeNotice.clear();
}

void MyLevelsCS::DoPage(int by) {
  // Rounded up, and at least 1 so that clamp has a valid range for an empty list. If kRows were 5,
  // 11 entries would give (11 + 4) / 5 = 3 pages.
  const int pages = std::max(1, (static_cast<int>(_entries.size()) + kRows - 1) / kRows);
  _page = std::clamp(_page + by, 0, pages - 1);
  refresh();
}

// The pointer goes into _entries and must not be kept past the next refresh, which replaces the
// vector. Null stands for a row past the end, as on a part-filled last page.
const my_levels::Entry* MyLevelsCS::entryOf(int row) const {
  const size_t i = static_cast<size_t>(_page * kRows + row);
  return i < _entries.size() ? &_entries[i] : nullptr;
}

void MyLevelsCS::refresh() {
  EditorSession& s = editorSession();
  _entries = s.dataDir.empty() ? std::vector<my_levels::Entry>{} : s.levelIndex.refresh(s.dataDir);
  _emitted = false;
  show();
}

void MyLevelsCS::show() {
  const int pages = std::max(1, (static_cast<int>(_entries.size()) + kRows - 1) / kRows);
  _page = std::clamp(_page, 0, pages - 1);
  for (int r = 0; r < kRows; ++r) {
    const my_levels::Entry* e = entryOf(r);
    if (GameObject* g = rows[static_cast<size_t>(r)].get()) g->setActive(e != nullptr);
    if (!e) continue;
    if (engine::UiText* t = names[static_cast<size_t>(r)].get()) t->text = e->name;
    if (engine::UiText* t = states[static_cast<size_t>(r)].get()) {
      t->text = e->pending         ? "Reading\xE2\x80\xA6"
                : e->error.empty() ? my_levels::checkText(e->check)
                                   : "Cannot be read";
      // The verdict and its count on two lines: one would have to shrink to fit the row.
      const std::string dash = " \xE2\x80\x94 ";
      // Turns the text from checkText into "Clearable" above "3 plays found"; texts without the
      // dash stay as they are.
      if (const size_t at = t->text.find(dash); at != std::string::npos)
        t->text.replace(at, dash.size(), "\n");
    }
  }
  // Said once the list is whole (every file read).
  const bool whole = std::none_of(_entries.begin(), _entries.end(), [](const auto& e) { return e.pending; });
  // show runs again whenever collect changes the entries, so the flag keeps this to one event per
  // refresh. An empty list counts as whole and reports 0 levels.
  if (whole && !_emitted) {
    _emitted = true;
    int checked = 0;
    for (const my_levels::Entry& e : _entries) checked += e.check.state == my_levels::CheckState::Clearable;
    GameEvents::emit("my_levels", {{"levels", static_cast<int>(_entries.size())}, {"clearable", checked}});
  }
  if (engine::UiText* t = pageText.get())
    t->text = _entries.empty() ? "No levels yet: make one, or drop a level file here"
                               : "Page " + std::to_string(_page + 1) + " of " + std::to_string(pages);
}

std::optional<LevelFile> MyLevelsCS::loadRow(const my_levels::Entry* e) {
  if (!e) return std::nullopt;
  EditorSession& s = editorSession();
  // Read from disk again, since an entry holds only the outcome of the last read. A file that has
  // gone or no longer parses is caught here, and its message goes to the notice.
  auto lv = my_levels::load(s.dataDir, e->name);
  if (!lv) {
    s.homeNotice = lv.error().message();
    return std::nullopt;
  }
  return std::move(*lv);
}

void MyLevelsCS::DoPlay(int row) {
  EditorSession& s = editorSession();
  const my_levels::Entry* e = entryOf(row);
  std::optional<LevelFile> lv = loadRow(e);
  // A row without an entry ends here too, so e is not null below.
  if (!lv) return;
  s.playLevel = std::make_shared<const LevelFile>(std::move(*lv));
  s.testPlaying = false;
  s.playName = e->name;
  // A script left over from a check would be replayed in the custom level scene.
  s.playbackScript.clear();
  LoadingCS::GoToScene(kCustomLevelScene, LoadingCS::Route::ThroughLoading);
}

void MyLevelsCS::DoEdit(int row) {
  EditorSession& s = editorSession();
  const my_levels::Entry* e = entryOf(row);
  std::optional<LevelFile> lv = loadRow(e);
  if (!lv) return;
  s.level = EditorLevel(docFromLevel(*lv));
  s.name = e->name;
  s.selected = {};
  s.report.reset();
  s.message = "Editing \"" + e->name + "\"";
  // For "Maze" the new name is "Maze copy", or "Maze copy 2" if that is taken. Nothing is written
  // at this point, so the original file stays as it was.
  if (const std::string beyond = beyondTheEditor(*lv); !beyond.empty()) {
    // Cut down to what the editor holds: saved over the file, it would lose the rest.
    s.name = my_levels::freeName(s.dataDir, e->name + " copy");
    s.message = "\"" + e->name + "\": " + beyond + ". Editing a copy; Save keeps it as \"" + s.name + "\"";
  }
  LoadingCS::GoToScene(kEditorScene);
}

void MyLevelsCS::DoShare(int row) {
  const my_levels::Entry* e = entryOf(row);
  std::optional<LevelFile> lv = loadRow(e);
  if (!lv) return;
  if (SharePanelCS* panel = share.get()) panel->Show("Share \"" + e->name + "\"", levelCode(*lv), "level");
}

void MyLevelsCS::DoPasteCode() {
  if (editorSession().dataDir.empty()) return;
  // The answer may come after this component is gone, so the callback holds a Ref and gives up
  // when it is empty; a captured this could dangle.
  engine::Ref<MyLevelsCS> self(this);
  // The browser may ask the player first and answer in a later frame, or refuse: said, not lost.
  engine::World::current().platform().pasteText([self](const engine::Result<std::string>& text) {
    MyLevelsCS* my = self.get();
    if (!my) return;
    EditorSession& s = editorSession();
    if (!text) {
      s.homeNotice = "Could not read the clipboard: " + text.error().what;
      return;
    }
    // Blank clipboard text, or a link that ends at "#level=", gets a hint in place of a parser's
    // refusal.
    if (my_levels::codeInText(*text).empty()) {
      s.homeNotice = "Copy a level code first, then press Paste code";
      return;
    }
    auto name = my_levels::importCode(s.dataDir, *text);
    s.homeNotice = name ? "Added \"" + *name + "\" to My levels" : "Refused: " + name.error().message();
    my->refresh();
  });
}

void MyLevelsCS::DoNew() {
  EditorSession& s = editorSession();
  s.level = EditorLevel();
  // Without a name the new level is not tied to the file that was edited before it.
  s.name.clear();
  s.selected = {};
  s.report.reset();
  s.message = "A new level: place the orcs, then Check and Save";
  LoadingCS::GoToScene(kEditorScene);
}

void buildMyLevelsPanel(engine::World& w, engine::Transform* canvas, GameObject& mainGroup,
                        engine::Transform* mainMenu) {
  // The component sits on an object of its own, not on the panel, because its update has to open
  // the panel while that is hidden.
  GameObject& holder = w.createObject("MyLevels");
  auto& my = holder.addComponent<MyLevelsCS>();
  engine::Ref<MyLevelsCS> ref(&my);
  // Wraps each button's action so that a press after the component is gone does nothing.
  auto call = [ref](auto fn) {
    return [ref, fn] {
      if (MyLevelsCS* m = ref.get()) fn(*m);
    };
  };
  GameObject& open = uiButton(w, "MyLevelsBtn", mainMenu, Vec2(1.0f, 1.0f), Vec2(-100.0f, -40.0f),
                              "My levels", call([](MyLevelsCS& m) { m.DoOpen(); }), Vec2(170.0f, 56.0f), 24)
                         .gameObject();
  zoomable(open);
  // Tall screens make every home target larger; this one too.
  open.addComponent<engine::ShapeWatch>().onShape = [btn = engine::Ref<GameObject>(&open)](bool portrait) {
    if (GameObject* g = btn.get())
      arrange(*g, Vec2(1.0f, 1.0f), portrait ? Vec2(-150.0f, -70.0f) : Vec2(-100.0f, -40.0f),
              portrait ? 1.6f : 1.0f);
  };

  GameObject& panel = uiNode(w, "MyLevelsPanel", canvas, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(620.0f, 520.0f));
  uiImage(panel, "panel", colour::panel);
  panel.addComponent<engine::FitToScreen>().maxZoom = 1.6f;
  engine::Transform* p = &panel.transform();
  uiText(uiNode(w, "MyLevelsTitle", p, Vec2(0.5f, 1.0f), Vec2(0.0f, -32.0f), Vec2(280.0f, 44.0f)),
         "My levels", 34)
      .bold = true;
  // Rows are 58 apart and 54 high, which leaves 4 between them: row 0 sits at -92, row 1 at -150.
  // The widgets are made once, and show fills them again for each page.
  for (int r = 0; r < MyLevelsCS::kRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    const std::string name = "MyLevelRow" + std::to_string(r);
    GameObject& row = uiNode(w, name.c_str(), p, Vec2(0.5f, 1.0f),
                             Vec2(0.0f, -92.0f - 58.0f * static_cast<float>(r)), Vec2(580.0f, 54.0f));
    uiImage(row, "panel", colour::inset);
    auto& n =
        uiText(uiNode(w, "Name", &row.transform(), Vec2(0.0f, 0.5f), Vec2(85.0f, 0.0f), Vec2(150.0f, 40.0f)),
               "", 20);
    n.align = engine::TextAlign::Left;
    auto& st = uiText(
        uiNode(w, "State", &row.transform(), Vec2(0.5f, 0.5f), Vec2(-47.0f, 0.0f), Vec2(164.0f, 40.0f)), "",
        12, colour::gold);
    st.fitBox = true;  // a check's verdict may be long
    my.names[i] = &n;
    my.states[i] = &st;
    const std::string play = "MyLevelPlay" + std::to_string(r), edit = "MyLevelEdit" + std::to_string(r);
    const std::string shareName = "MyLevelShare" + std::to_string(r);
    // r is captured by value, so each button keeps its own row number, and entryOf adds the page
    // at the time of the press.
    uiButton(w, shareName.c_str(), &row.transform(), Vec2(1.0f, 0.5f), Vec2(-213.0f, 0.0f), "Share",
             call([r](MyLevelsCS& m) { m.DoShare(r); }), Vec2(80.0f, 52.0f), 18);
    uiButton(w, play.c_str(), &row.transform(), Vec2(1.0f, 0.5f), Vec2(-125.0f, 0.0f), "Play",
             call([r](MyLevelsCS& m) { m.DoPlay(r); }), Vec2(80.0f, 52.0f), 18, colour::go);
    uiButton(w, edit.c_str(), &row.transform(), Vec2(1.0f, 0.5f), Vec2(-42.0f, 0.0f), "Edit",
             call([r](MyLevelsCS& m) { m.DoEdit(r); }), Vec2(76.0f, 52.0f), 18);
    my.rows[i] = &row;
  }
  my.pageText = &uiText(
      uiNode(w, "MyLevelsPage", p, Vec2(0.5f, 0.0f), Vec2(0.0f, 126.0f), Vec2(560.0f, 26.0f)), "", 16);
  my.notice =
      &uiText(uiNode(w, "MyLevelsNotice", p, Vec2(0.5f, 0.0f), Vec2(0.0f, 100.0f), Vec2(580.0f, 26.0f)), "",
              14, Vec4(1.0f, 0.7f, 0.45f, 1.0f));
  uiButton(w, "MyLevelsPrevBtn", p, Vec2(0.5f, 0.0f), Vec2(-240.0f, 44.0f), "<",
           call([](MyLevelsCS& m) { m.DoPage(-1); }), Vec2(60.0f, 54.0f), 26);
  uiButton(w, "NewLevelBtn", p, Vec2(0.5f, 0.0f), Vec2(-90.0f, 44.0f), "New level",
           call([](MyLevelsCS& m) { m.DoNew(); }), Vec2(180.0f, 54.0f), 22, colour::go);
  uiButton(w, "MyLevelsBackBtn", p, Vec2(0.5f, 0.0f), Vec2(100.0f, 44.0f), "Back",
           call([](MyLevelsCS& m) { m.DoBack(); }), Vec2(160.0f, 54.0f), 22);
  uiButton(w, "MyLevelsNextBtn", p, Vec2(0.5f, 0.0f), Vec2(240.0f, 44.0f), ">",
           call([](MyLevelsCS& m) { m.DoPage(1); }), Vec2(60.0f, 54.0f), 26);
  uiButton(w, "MyLevelsPasteBtn", p, Vec2(1.0f, 1.0f), Vec2(-90.0f, -34.0f), "Paste code",
           call([](MyLevelsCS& m) { m.DoPasteCode(); }), Vec2(150.0f, 54.0f), 18);
  // The panel starts hidden; DoOpen and DoBack then swap it with mainGroup.
  panel.setActive(false);
  my.panel = &panel;
  my.mainGroup = &mainGroup;
  my.share = &buildSharePanel(w, canvas);
}
