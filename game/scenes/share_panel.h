#pragma once
// "Share": a level's or a play's code, the link that opens it in the browser (the page's address
// and "#level=" or "#play=" with the code) and that link as a QR code, with Copy for the code
// and for the link. One panel per screen that shares; it lies over the rest of the screen.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

class SharePanelCS : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::UiText> title, codeText, linkText, status;
  engine::Ref<engine::UiImage> qr;

  // `fragment` is "level" or "play": the name the page reads the code under.
  void Show(const std::string& heading, const std::string& code, const std::string& fragment);
  void DoCopyCode();
  void DoCopyLink();
  void DoClose();

  bool isOpen() const;
  const std::string& code() const { return _code; }
  const std::string& link() const { return _link; }

 private:
  void Copy(const std::string& text, const char* done);
  std::string _code, _link;
};

// The link that opens `code` in the browser page ("" when there is no page address to use).
std::string shareLink(engine::World& w, const std::string& fragment, const std::string& code);
// The code split into lines short enough for the panel.
std::string wrapCode(const std::string& code, size_t perLine = 56);

// Builds the panel (hidden) on `canvas`; build it after the screen's other controls so it lies
// over them.
SharePanelCS& buildSharePanel(engine::World& w, engine::Transform* canvas);
