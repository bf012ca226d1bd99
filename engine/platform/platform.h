#pragma once
// What the operating system offers the game: web links and the system language.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/world_service.h"

namespace engine {

class Platform : public WorldService {
 public:
  // Opens a web address in the user's browser. Only http(s) addresses are opened. False when
  // the address is refused or there is no program to open it with (SDL would report success
  // even then: it only starts the opener).
  virtual bool openUrl(const std::string& url);
  // Whether `webOpener` can be found on PATH (always true where the system opens links itself).
  bool hasWebOpener() const;
  // The system language as an English name ("English", "Korean", ...).
  virtual std::string systemLanguage() const;
  // The clipboard's text. Here a clipboard of the run's own (headless runs, tests); a window's
  // platform shares the system's. False when the text could not be put there.
  virtual bool setClipboardText(const std::string& text);
  virtual std::string clipboardText() const;
  // The same as the player's Copy and Paste ask for them: `done` hears whether the text got there,
  // or gets the clipboard's text, or why not. At once where the clipboard answers at once; in a
  // browser, which may ask the player first, in a later frame.
  virtual void copyText(const std::string& text, std::function<void(Status)> done);
  virtual void pasteText(std::function<void(Result<std::string>)> done);
  // The address of the browser page that plays the game, which shared links open: the page
  // itself in a browser, the configured one elsewhere ("" when there is none).
  std::string pageAddress;
  // Every address asked for (tests read it).
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // Headless runs record addresses without launching a browser.
  bool launchBrowser = false;
  std::string languageOverride;
  // The desktop's link opener, as SDL starts it on Linux.
  std::string webOpener = "xdg-open";

 protected:
  // What the system itself does, filled in by the platform backend (engine/backend/): starts the
  // opener with the address (true when it could be started; without a backend nothing opens),
  // and the user's first preferred locale ("ko_KR"; empty when none), here read from the
  // environment as SDL reads it on a desktop.
  virtual bool launchUrl(const std::string& url) {
    (void)url;
    return false;
  }
  virtual std::string preferredLocale() const;

  std::vector<std::string> opened_;
  std::string clipboard_;
};

// True for a plain http:// or https:// address without spaces or control characters.
bool isSafeWebAddress(const std::string& url);
// "ko_KR.UTF-8" -> "Korean"; unknown or empty -> "English".
std::string languageNameFromLocale(const std::string& locale);
// The first preferred locale of a desktop, from the values SDL would read for it: the
// SDL_PREFERRED_LOCALES list (comma separated) when set (even empty), else LANG then the LANGUAGE list
// (colon separated), each entry without its encoding or modifier and "C" passed over. Null
// pointers are unset variables; "" when none names a language.
std::string preferredLocaleFromEnvironment(const char* preferredLocales, const char* lang,
                                           const char* language);

}  // namespace engine
