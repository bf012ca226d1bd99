// The system language is read from the environment as SDL reads it on a desktop, without
// opening SDL: for each environment our first locale is SDL's first, and the name follows it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/platform.h"

using namespace engine;

namespace {

// Sets or clears the three variables for one case and puts them back afterwards.
class Environment {
 public:
  Environment(const char* hint, const char* lang, const char* language) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    set(kNames[0], hint);
    set(kNames[1], lang);
    set(kNames[2], language);
  }
  ~Environment() {
    for (int i = 0; i < 3; ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  static constexpr const char* kNames[3] = {"SDL_PREFERRED_LOCALES", "LANG", "LANGUAGE"};
  std::optional<std::string> saved_[3];
};

std::string sdlFirstLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string lang;
  if (locales) {
    if (locales[0].language) lang = locales[0].language;
    SDL_free(locales);
  }
  return lang;
}

}  // namespace

TEST(SystemLanguage, ReadLikeSdlWithoutOpeningIt) {
  struct Case {
    const char *hint, *lang, *language;
    const char* name;
  };
  const Case cases[] = {
      {nullptr, "ko_KR.UTF-8", nullptr, "Korean"},
      {nullptr, "fr_FR@euro", nullptr, "French"},
      {nullptr, "C.UTF-8", nullptr, "English"},  // no language at all
      {nullptr, "C.UTF-8", "ja_JP:en_US", "Japanese"},
      {nullptr, "", "de_DE", "German"},
      {nullptr, "es_ES.UTF-8", "ko_KR", "Spanish"},  // LANG comes first
      {nullptr, "C", "C:zh_CN.UTF-8", "Chinese"},
      {nullptr, nullptr, nullptr, "English"},
      {"ko_KR,en_US", "fr_FR.UTF-8", nullptr, "Korean"},  // the hint overrides the rest
      {"de", nullptr, nullptr, "German"},
      {"", "ja_JP.UTF-8", nullptr, "English"},  // an empty list set: no language, as in SDL
  };
  Platform platform;
  for (const Case& c : cases) {
    Environment env(c.hint, c.lang, c.language);
    const std::string ours = preferredLocaleFromEnvironment(c.hint, c.lang, c.language);
    const std::string label = std::string("hint ") + (c.hint ? c.hint : "-") + ", LANG " +
                              (c.lang ? c.lang : "-") + ", LANGUAGE " + (c.language ? c.language : "-");
    // SDL splits a locale into language and country; the language is what the game reads.
    EXPECT_EQ(ours.substr(0, ours.find('_')), sdlFirstLanguage()) << label;
    EXPECT_EQ(platform.systemLanguage(), c.name) << label;
  }
}

TEST(SystemLanguage, AnOverrideWins) {
  Environment env(nullptr, "ko_KR.UTF-8", nullptr);
  Platform platform;
  platform.languageOverride = "English";
  EXPECT_EQ(platform.systemLanguage(), "English");
}
