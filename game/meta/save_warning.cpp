/*
 * Polls the storage for a save problem and rewrites the line when that problem changes.
 */
#include "game/meta/save_warning.h"

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"

void SaveWarningCS::Refresh() {
  engine::UiText* text = ui_text.get();
  if (!text) return;
  const engine::Error* problem = engine::World::current().storage().saveProblem();
  // Compared first, so a steady frame builds no string.
  const std::string_view now = problem ? std::string_view(problem->what) : std::string_view();
  // The second test catches what equal strings miss: leftover text with no problem, or an empty
  // line while a problem has no description.
  if (now == _shown && (problem != nullptr) == !text->text.empty()) return;
  _shown = std::string(now);
  text->text = problem ? kPrefix + problem->message() : std::string();
}
