#include "engine/platform/platform.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/log.h"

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
  opened_.push_back(url);
  if (!launchBrowser) return true;
  // SDL execs the opener with the address as one argument; no shell is involved.
  return SDL_OpenURL(url.c_str()) == 0;
}

std::string Platform::systemLanguage() const {
  if (!languageOverride.empty()) return languageOverride;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string lang;
  if (locales) {
    if (locales[0].language) lang = locales[0].language;
    SDL_free(locales);
  }
  return languageNameFromLocale(lang);
}

}  // namespace engine
