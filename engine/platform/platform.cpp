/*
 * Opens web links and names the system language, using SDL loaded on demand. openUrl filters the
 * address, records it, and starts the browser only when launchBrowser is set and an opener exists.
 * systemLanguage takes the override first, then SDL's first preferred locale, and falls back to
 * English.
 */
#include "engine/platform/platform.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/sdl_library.h"

namespace engine {

bool isSafeWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return url.size() < 2048;
}

std::string languageNameFromLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    // Only the leading letters count, so "zh-Hant" gives "zh", and "C" gives "c", which ends as
    // English.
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
  // Recorded before any launch, so headless runs and failed launches are listed too, while refused
  // addresses are not.
  opened_.push_back(url);
  if (!launchBrowser) return true;
  if (!hasWebOpener()) {
    logWarning("openUrl: no \"" + webOpener + "\" to open web addresses with");
    return false;
  }
  // SDL execs the opener with the address as one argument; no shell is involved.
  return openSdl() && sdl().OpenURL(url.c_str()) == 0;
}

bool Platform::hasWebOpener() const {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (webOpener.empty()) return false;
  if (webOpener.find('/') != std::string::npos) return access(webOpener.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  // The <= lets a trailing colon yield one last empty entry, which means the current directory.
  // With "/usr/bin:" the second round starts at 9, the string's length, and tries ".".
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

std::string Platform::systemLanguage() const {
  if (!languageOverride.empty()) return languageOverride;
  SDL_Locale* locales = openSdl() ? sdl().GetPreferredLocales() : nullptr;
  std::string lang;
  if (locales) {
    if (locales[0].language) lang = locales[0].language;
    // The name was copied into lang above, so the array can go; SDL allocated it and SDL must free
    // it.
    sdl().free(locales);
  }
  return languageNameFromLocale(lang);
}

}  // namespace engine
