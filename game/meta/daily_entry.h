#pragma once
// The home screen's daily entry: "checking…" while the day's level is being proven, the day
// once it is ready, and a press then starts it. What proving and starting mean is given by the
// scene builder (game/menus/daily_entry.h), which this folder cannot reach.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class DailyEntryCS : public engine::Behaviour {
 public:
  static constexpr const char* CHECKING_TEXT = "checking…";

  engine::Ref<engine::UiText> ui_status;
  engine::Ref<engine::UiButton> ui_button;
  std::function<bool()> isReady;         // the day's level is proven
  std::function<std::string()> dayText;  // "2026-12-25"
  std::function<void()> startDaily;      // plays it

  void start() override;
  void update() override;
  void DoBtnDaily();

 private:
  void Show(bool ready);
  bool _isBtned = false;
  int _shown = -1;  // what the status line says: -1 nothing yet, 0 checking, 1 the day
};
