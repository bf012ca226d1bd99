#pragma once
// What the level editor keeps for the whole run, across scene loads: the level being edited
// with its undo steps and selection, the name it is saved under, the level a test play or a
// "My levels" play builds, the check worker and its last report, and files dropped on the window.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/editor_level.h"
#include "game/editor/my_levels.h"
#include "game/levels/level_file.h"
#include "game/proof/level_check.h"
#include "game/services/scene_numbers.h"

struct EditorSession {
  std::filesystem::path dataDir;  // the run's data folder ("My levels" live under it)
  EditorLevel level;
  std::string name;  // its name in "My levels"; "" until it is saved
  EditTarget selected;
  std::string message;  // the editor's status line

  // The level scene kCustomLevelScene builds, and whether leaving it returns to the editor.
  std::shared_ptr<const LevelFile> playLevel;
  bool testPlaying = false;
  std::string playName;  // the level's name in "My levels", or "" (a level not saved yet)
  // A check's first clearing play, replayed in the custom level scene.
  std::string playbackScript;
  uint32_t playbackSeed = 0;

  level_check::Worker worker;
  std::string checkingText;                   // the level text the running check is for
  std::string checkingName;                   // and its name in "My levels", if saved
  std::optional<level_check::Report> report;  // the last check's, while the text is unchanged
  std::string reportText;

  my_levels::Index levelIndex;            // "My levels" as last listed, read off the frame
  std::vector<std::string> droppedFiles;  // to import on the next home or editor frame
  std::string homeNotice;                 // the "My levels" panel's line (an import refused)
  bool openMyLevels = false;              // the next home screen opens on "My levels"
};

EditorSession& editorSession();
