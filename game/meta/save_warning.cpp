#include "game/meta/save_warning.h"

#include <filesystem>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/font_atlas.h"
#include "engine/storage/storage.h"

void SaveWarningCS::Refresh() {
  engine::UiText* text = ui_text.get();
  if (!text) return;
  const engine::Status& saves = engine::World::current().storage().saveStatus();
  const engine::Error* problem = saves.ok() ? nullptr : &saves.error();
  // Compared first, so a steady frame builds no string.
  const std::string_view now = problem ? std::string_view(problem->what) : std::string_view();
  if (now == _shown && (problem != nullptr) == !text->text.empty()) return;
  _shown = std::string(now);
  text->text = problem ? Line(*problem, *text) : std::string();
}

std::string SaveWarningCS::Line(const engine::Error& problem, const engine::UiText& text) {
  // The file by its name (the folder is in the log): a whole path would not fit the line.
  const std::string head =
      kPrefix + engine::printable(std::filesystem::path(problem.file).filename().string(), 40);
  const engine::RectTransform* box = text.gameObject().getComponent<engine::RectTransform>();
  const float width = box ? box->sizeDelta.x : 0.0f;
  const auto fits = [&](const std::string& s) {
    return width <= 0.0f ||
           engine::FontLibrary::shared().measure(s, static_cast<float>(text.fontSize), text.bold) <= width;
  };
  std::string line = head + ": " + engine::printable(problem.what, 400);
  // Cut where it stops fitting, never past its box: a line wider than the screen shows neither end.
  for (size_t keep = problem.what.size(); keep > 0 && !fits(line); keep = keep * 7 / 8)
    line = head + ": " + engine::printable(problem.what, keep);
  return fits(line) ? line : head;
}
