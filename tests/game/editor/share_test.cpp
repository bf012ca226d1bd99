// Sharing from "My levels" and the editor: Share shows the level's code, its link and a QR code;
// Copy puts them on the clipboard; Paste code brings a code (or a whole link) back as a level of
// its own, without a check mark, and a bad code is refused without a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/app/game_app.h"
#include "game/editor/editor.h"
#include "game/editor/editor_session.h"
#include "game/editor/my_levels.h"
#include "game/editor/my_levels_panel.h"
#include "game/levels/level_code.h"
#include "game/scenes/share_panel.h"

namespace fs = std::filesystem;

namespace {

// The field length, the fractional position and the keeper's own move speed are there so that a
// code which drops or rounds one of them shows up when it is read back.
const char* kLevel = R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] }, "fieldLength": 105,
  "opponents": [ { "kind": "OppUnit1CS", "position": [3.5, 0.05, 30] },
                 { "kind": "GoalKeeperCS", "position": [0, 0.05, 80], "fields": { "itsMoveSpeed": 8 } } ] })";

// Gives each test an empty data folder and a world without a window. The tests call the panels' Do
// methods directly, so no mouse or key events are fed.
class ShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orcpass-share-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    EditorSession& s = editorSession();
    // The session is shared by the whole process, so the folder and the notice are set again for
    // each test, before a scene is loaded that uses them.
    s.dataDir = dir;
    s.homeNotice.clear();
    GameOptions o;
    o.headless = true;
    setUpGameWorld(world, o);
  }
  void TearDown() override {
    // Otherwise the session would go on pointing at the folder deleted on the next line.
    editorSession().dataDir.clear();
    fs::remove_all(dir);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f, [] { engine::UiSystem::processInput(); });
  }
  // Opening lists the folder, so a level saved straight to disk has to be there before this call.
  // The null check is an EXPECT because a gtest ASSERT returns void and cannot be used in a
  // function that returns a reference. The panel belongs to the world's loaded scene, so the
  // reference must not be used after another scene is loaded.
  MyLevelsCS& openMyLevels() {
    world.loadScene(kHomeSceneNum);
    frames(2);
    MyLevelsCS* my = world.findObjectOfType<MyLevelsCS>(true);
    EXPECT_NE(my, nullptr);
    my->DoOpen();
    frames(1);
    return *my;
  }
  fs::path dir;
  engine::World world;
};

}  // namespace

TEST_F(ShareTest, ShareShowsTheLevelsCodeLinkAndQrAndCopyPutsThemOnTheClipboard) {
  ASSERT_TRUE(my_levels::save(dir, "corner", kLevel));
  MyLevelsCS& my = openMyLevels();
  ASSERT_EQ(my.entries().size(), 1u);
  my.DoShare(0);
  frames(1);
  SharePanelCS* share = my.share.get();
  ASSERT_NE(share, nullptr);
  ASSERT_TRUE(share->isOpen());
  // The code is checked by reading it back into a level, not against a fixed string, so the test
  // holds whatever the encoding looks like.
  engine::Result<LevelFile> back = parseLevelCode(share->code());
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(back->fieldLength, 105.0f);
  ASSERT_EQ(back->opponents.size(), 2u);
  EXPECT_EQ(back->opponents[0].position.x, 3.5f);
  // The configured page with the code after "#level=", drawn as a QR code.
  EXPECT_EQ(share->link().rfind("https://", 0), 0u) << share->link();
  EXPECT_NE(share->link().find("#level=" + share->code()), std::string::npos) << share->link();
  ASSERT_NE(share->qr.get(), nullptr);
  EXPECT_TRUE(share->qr->gameObject().activeSelf());
  // rfind from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(share->qr->picture.rfind("share-qr:", 0), 0u);

  share->DoCopyCode();
  // Both copies go to the same clipboard, so each is checked before the next one replaces it.
  EXPECT_EQ(world.platform().clipboardText(), share->code());
  share->DoCopyLink();
  EXPECT_EQ(world.platform().clipboardText(), share->link());
  share->DoClose();
  EXPECT_FALSE(share->isOpen());
}

TEST_F(ShareTest, PasteCodeKeepsALevelOfItsOwnWithoutACheckAndRefusesABadOne) {
  engine::Result<LevelFile> lv = parseLevelFile(kLevel, "made");
  ASSERT_TRUE(lv);
  // The reference for the whole test: the accepted pastes must encode to exactly this again.
  const std::string code = levelCode(*lv);
  MyLevelsCS& my = openMyLevels();
  ASSERT_TRUE(my.entries().empty());

  struct Case {
    const char* name;
    std::string clipboard;
    bool kept;
    const char* notice;
  };
  std::string damaged = code;
  // Replaces one character and keeps the length. An 'A' becomes 'B' and anything else becomes 'A',
  // so the code differs from the good one in every case.
  damaged[20] = damaged[20] == 'A' ? 'B' : 'A';
  // The order matters, as all cases paste into the same folder. The refused ones come first and
  // leave the list at 0; the code then makes it 1 and the link 2. By then "Shared level" is taken,
  // hence the " 2". The link also shows that the text up to "#level=" and the line break and space
  // inside the code are ignored.
  const Case cases[] = {
      {"nothing copied", "", false, "Copy a level code first"},
      {"a damaged code", damaged, false, "Refused: pasted code: damaged"},
      {"a play code", "P1.abcd", false, "Refused: pasted code: not this kind of code"},
      {"the code", code, true, "Added \"Shared level\""},
      {"a whole link, broken over lines",
       "https://x.invalid/#level=" + code.substr(0, 50) + "\n " + code.substr(50), true,
       "Added \"Shared level 2\""},
  };
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.platform().setClipboardText(c.clipboard);
    my.DoPasteCode();
    // A running total, so a refused paste must leave the count where the case before it put it.
    expected += c.kept ? 1 : 0;
    EXPECT_EQ(my.entries().size(), expected);
    EXPECT_NE(editorSession().homeNotice.find(c.notice), std::string::npos) << editorSession().homeNotice;
  }
  for (const my_levels::Entry& e : my.entries()) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(e.error.empty()) << e.error;
    EXPECT_EQ(e.check.state, my_levels::CheckState::Unchecked);
    engine::Result<LevelFile> kept = my_levels::load(dir, e.name);
    ASSERT_TRUE(kept);
    // Loading the stored file and encoding it again gives the original code, so pasting lost
    // nothing, and the bare code and the broken link gave the same level.
    EXPECT_EQ(levelCode(*kept), code);
  }
}

TEST_F(ShareTest, TheEditorSharesTheLevelAsItStands) {
  EditorSession& s = editorSession();
  engine::Result<LevelFile> lv = parseLevelFile(kLevel, "made");
  ASSERT_TRUE(lv);
  // The level goes into the session only and is never saved, so the shared code has to come from
  // the document being edited. It is set before the scene loads, so the editor starts with it.
  s.level = EditorLevel(docFromLevel(*lv));
  s.name = "corner";
  world.loadScene(kEditorScene);
  frames(2);
  EditorCS* ed = world.findObjectOfType<EditorCS>();
  ASSERT_NE(ed, nullptr);
  ed->DoShare();
  SharePanelCS* share = ed->share.get();
  ASSERT_NE(share, nullptr);
  ASSERT_TRUE(share->isOpen());
  engine::Result<LevelFile> back = parseLevelCode(share->code());
  ASSERT_TRUE(back) << back.error().message();
  ASSERT_EQ(back->opponents.size(), 2u);
  // Opponents keep their order through the document and the code, so the keeper is still the
  // second.
  EXPECT_EQ(back->opponents[1].kind->name, "GoalKeeperCS");
  EXPECT_NE(share->title->text.find("corner"), std::string::npos);
}
