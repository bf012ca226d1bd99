#pragma once
// What the operating system offers the game: web links and the system language.
#include <string>
#include <vector>

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;
  // Opens a web address in the user's browser. Only http(s) addresses are opened.
  virtual bool openUrl(const std::string& url);
  // The system language as an English name ("English", "Korean", ...).
  virtual std::string systemLanguage() const;
  // Every address asked for (tests read it).
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // Headless runs record addresses without launching a browser.
  bool launchBrowser = false;
  std::string languageOverride;

 protected:
  std::vector<std::string> opened_;
};

// True for a plain http:// or https:// address without spaces or control characters.
bool isSafeWebAddress(const std::string& url);
// "ko_KR.UTF-8" -> "Korean"; unknown or empty -> "English".
std::string languageNameFromLocale(const std::string& locale);

}  // namespace engine
