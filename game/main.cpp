// orcpass: the game. See `orcpass --help`.
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/game_options.h"
#include "game/app/web_game.h"
#include "game/proof/level_check.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The editor's check runs the search in a child copy of the game (see level_check.h).
  if (!args.empty() && args[0] == "--check-level") return level_check::runCheckChild(args, stdout, stderr);
  engine::Result<GameOptions> options = parseGameOptions(args);
  if (!options) {
    std::fprintf(stderr, "%s\n", options.error().message().c_str());
    return 2;
  }
#ifdef __EMSCRIPTEN__
  if (!options->help) return runWebGame(*options);  // returns at once; the page drives the frames
#endif
  return runGame(*options, stdout, stderr);
}
