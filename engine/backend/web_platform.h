#pragma once
// The browser's platform: SDL's, with the page's clipboard (the browser's clipboard API) in place
// of SDL's, which in a browser reaches only the page's own memory. The API answers later (the
// browser may ask the player first) or refuses (no permission, a page that is not secure): the
// answer reaches the game's callback at the start of a later frame. Browser build only.
#ifdef __EMSCRIPTEN__
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/sdl_system.h"

namespace engine {

class WebPlatform : public SdlPlatform {
 public:
  WebPlatform();
  ~WebPlatform() override;

  void copyText(const std::string& text, std::function<void(Status)> done) override;
  void pasteText(std::function<void(Result<std::string>)> done) override;
  void beginFrame() override;

  // From the page: request `id` is answered, `ok` with `text` (a paste's text) or not with why.
  void answered(int id, bool ok, std::string text);

 private:
  struct Waiting {
    std::function<void(Status)> copied;
    std::function<void(Result<std::string>)> pasted;
  };
  struct Answer {
    int id;
    bool ok;
    std::string text;
  };
  int nextId_ = 1;
  std::map<int, Waiting> waiting_;
  std::vector<Answer> answers_;
};

}  // namespace engine
#endif
