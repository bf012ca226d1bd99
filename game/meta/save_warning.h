#pragma once
// The home screen's warning line: while progress cannot reach the save file, it says so and why;
// it is empty while saves work.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/error.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class SaveWarningCS : public engine::Behaviour {
 public:
  static constexpr const char* kPrefix = "Progress cannot be saved: ";

  engine::Ref<engine::UiText> ui_text;

  void start() override { Refresh(); }
  void update() override { Refresh(); }
  void Refresh();
  // "Progress cannot be saved: orcpass.sqlite: disk I/O error…", cut to fit the text's box.
  static std::string Line(const engine::Error& problem, const engine::UiText& text);

 private:
  std::string _shown;  // the problem the line shows ("" for none)
};
