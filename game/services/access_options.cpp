/*
 * Keeps two on/off switches in the current world's settings and turns the large-text one into a
 * scale for the UI.
 */
#include "game/services/access_options.h"

#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"

namespace access_options {

namespace {
bool read(const char* key) { return engine::World::current().storage().settingInt(key, 0) != 0; }

void write(const char* key, bool on) {
  engine::Storage& s = engine::World::current().storage();
  // Both sides are compared as on or off, so a stored 5 already counts as on and stays 5.
  if ((s.settingInt(key, 0) != 0) != on) s.setSettingInt(key, on ? 1 : 0);
}
}  // namespace

bool IsColourSafe() { return read(KEY_ColourSafe); }
bool IsLargeText() { return read(KEY_LargeText); }

void SetColourSafe(bool on) { write(KEY_ColourSafe, on); }

void SetLargeText(bool on) {
  write(KEY_LargeText, on);
  Apply();
}

void Apply() { engine::UiSystem::setTextScale(IsLargeText() ? LARGE_TEXT_SCALE : 1.0f); }

}  // namespace access_options
