/*
 * Handles the clipboard, web addresses and the player's language. Copied text and accepted
 * addresses are kept in the Platform object; openUrl() checks an address, records it and launches
 * an opener only when launchBrowser is set. The language comes from environment variables, reduced
 * to a locale and then to a language name.
 */
#include "engine/platform/platform.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

bool Platform::setClipboardText(const std::string& text) {
  clipboard_ = text;
  return true;
}

std::string Platform::clipboardText() const { return clipboard_; }

// done runs before this returns. Without one the text is still copied.
void Platform::copyText(const std::string& text, std::function<void(Status)> done) {
  const bool ok = setClipboardText(text);
  if (!done) return;
  if (ok) {
    done(Status());
  } else {
    done(Error{"clipboard", "", "the system's clipboard took nothing"});
  }
}

void Platform::pasteText(std::function<void(Result<std::string>)> done) {
  if (done) done(clipboardText());
}

bool isSafeWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  // Refuses spaces, control bytes and DEL. The unsigned type matters: where char is signed, UTF-8
  // bytes above 0x7f would be negative and refused too.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return url.size() < 2048;
}

// Only the leading letters count: "ko_KR" gives "ko" and so Korean, while "pt_BR", "kor" or an
// empty locale fall through to English.
std::string languageNameFromLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (code == "ko") return "Korean";
  if (code == "ja") return "Japanese";
  if (code == "zh") return "Chinese";
  if (code == "fr") return "French";
  if (code == "de") return "German";
  if (code == "es") return "Spanish";
  return "English";
}

bool Platform::openUrl(const std::string& url) {
  if (!isSafeWebAddress(url)) {
    logWarning("openUrl: refused an address that is not a plain web address");
    return false;
  }
  // Recorded before any launch, so the list also holds addresses that then fail to open.
  opened_.push_back(url);
  if (!launchBrowser) return true;
  if (!hasWebOpener()) {
    logWarning("openUrl: no \"" + webOpener + "\" to open web addresses with");
    return false;
  }
  return launchUrl(url);
}

bool Platform::hasWebOpener() const {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (webOpener.empty()) return false;
  if (webOpener.find('/') != std::string::npos) return access(webOpener.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  // The <= lets a trailing empty entry count: "/bin:" yields "/bin" and then "", which stands for
  // the current directory. An empty or unset PATH is searched there as well.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (access((dir + "/" + webOpener).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
#else
  return true;
#endif
}

std::string preferredLocaleFromEnvironment(const char* preferredLocales, const char* lang,
                                           const char* language) {
  if (preferredLocales) {  // set, even to nothing: SDL then reads nothing else
    const std::string list = preferredLocales;
    const size_t end = list.find(',');
    return list.substr(0, end);
  }
  // LANG goes ahead of LANGUAGE and the first usable entry wins: "C.UTF-8" with "de_DE:en" makes
  // "C.UTF-8:de_DE:en", where the first is cut to "C" and skipped, giving "de_DE".
  std::string list = lang ? lang : "";
  if (language && *language) list += (list.empty() ? "" : ":") + std::string(language);
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(start, end - start);
    entry = entry.substr(0, entry.find_first_of(".@"));
    if (!entry.empty() && entry != "C") return entry;
    start = end + 1;
  }
  return "";
}

// Read as SDL reads it on a desktop, without opening SDL and its libraries for it: a headless run
// asks at every level's start.
std::string Platform::preferredLocale() const {
  return preferredLocaleFromEnvironment(std::getenv("SDL_PREFERRED_LOCALES"), std::getenv("LANG"),
                                        std::getenv("LANGUAGE"));
}

std::string Platform::systemLanguage() const {
  // The override is returned unconverted, so it must be a name such as "Korean", not a locale.
  if (!languageOverride.empty()) return languageOverride;
  return languageNameFromLocale(preferredLocale());
}

}  // namespace engine
