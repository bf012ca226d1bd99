#pragma once
// "My levels" on the home screen: a page of the player's own levels with their check status,
// each to play or to edit, a new level, and the line that says what became of a file dropped on
// the window. Files dropped while the home screen or the editor is up are imported here.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "game/editor/my_levels.h"
#include "game/scenes/share_panel.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

class MyLevelsCS : public engine::Behaviour {
 public:
  static constexpr int kRows = 5;

  engine::Ref<engine::GameObject> panel;      // shown in place of the main group
  engine::Ref<engine::GameObject> mainGroup;  // the home screen's main group
  std::array<engine::Ref<engine::GameObject>, kRows> rows;
  std::array<engine::Ref<engine::UiText>, kRows> names, states;
  engine::Ref<engine::UiText> notice, pageText;

  void update() override;
  void onDestroy() override;

  void DoOpen();
  void DoBack();
  void DoPage(int by);
  void DoPlay(int row);
  void DoEdit(int row);
  void DoNew();
  void DoShare(int row);
  // Imports the level code on the clipboard as a level of its own.
  void DoPasteCode();

  engine::Ref<SharePanelCS> share;

  const std::vector<my_levels::Entry>& entries() const { return _entries; }

 private:
  void refresh();
  void show();  // the rows of the page, from _entries
  const my_levels::Entry* entryOf(int row) const;
  // The row's level, or nothing with the home notice saying why.
  std::optional<LevelFile> loadRow(const my_levels::Entry* e);

  std::vector<my_levels::Entry> _entries;
  int _page = 0;
  bool _emitted = false;  // the "my_levels" event of this listing
};

// Imports every file dropped since the last call into "My levels"; the lines say what became of
// each (the name it got, or why it was refused).
std::vector<std::string> importDroppedFiles();

// Builds the panel (hidden) and its "My levels" button on the main menu.
void buildMyLevelsPanel(engine::World& w, engine::Transform* canvas, engine::GameObject& mainGroup,
                        engine::Transform* mainMenu);
