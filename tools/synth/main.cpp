// synth <outdir>: writes every clip the sound manager loads to <outdir>/SOUND/: the effects as
// <name>.wav, the two music loops as <name>.ogg (Ogg Vorbis). Run by the build (target
// orc_sounds); deterministic, so the output only changes with this code.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "tools/synth/dsp.h"
#include "tools/synth/effects.h"
#include "tools/synth/music.h"
#include "tools/synth/ogg.h"
#include "tools/synth/showcase_effects.h"
#include "tools/synth/wav.h"

namespace {

struct Clip {
  const char* name;  // the resource path under "SOUND/", spaces and all
  std::function<synth::Buffer()> render;
};

// The music loops, written as Ogg Vorbis: at this quality (about 64 kbit/s) the two are a tenth
// of their WAVs, and the square waves keep their edge.
const Clip kMusic[] = {
    {"Choose your Team", synth::menuMusic},
    {"LvMusic1", synth::levelMusic},
};
constexpr float kMusicQuality = 0.2f;

// Keep in step with the list of outputs in CMakeLists.txt.
const Clip kClips[] = {
    {"COMMON_Click", synth::uiClick},
    {"BallPW01", [] { return synth::ballBounce(1); }},
    {"BallPW02", [] { return synth::ballBounce(2); }},
    {"BallPW03", [] { return synth::ballBounce(3); }},
    {"Kick1w", [] { return synth::ballKick(1); }},
    {"Kick2w", [] { return synth::ballKick(2); }},
    {"Kick3w", [] { return synth::ballKick(3); }},
    {"Sliding", [] { return synth::slide(1); }},
    {"Sliding2", [] { return synth::slide(2); }},
    {"Ref_Whistle_01", synth::refereeWhistle},
    {"EventMiss", synth::eventMiss},
    {"CatchBall", synth::catchBall},
    {"UnitDisappear", synth::unitDisappear},
    {"Pang0w", synth::pang},
    {"Tackle0", synth::tackle},
    {"EventWin", synth::eventWin},
    {"BannerOut", synth::bannerOut},
    {"BannerTackled", synth::bannerTackled},
    // The effects showcase's six (tools/effects_showcase); the game plays the coin with a
    // floating gold label.
    {"FxJump", synth::fxJump},
    {"FxExplosion", synth::fxExplosion},
    {"FxCoin", synth::fxCoin},
    {"FxPowerUp", synth::fxPowerUp},
    {"FxGameOver", synth::fxGameOver},
    {"FxLaser", synth::fxLaser},
};

void check(const char* name, const synth::Buffer& samples) {
  if (samples.empty()) throw std::runtime_error(std::string(name) + ": rendered no samples");
  for (float v : samples) {
    if (!std::isfinite(v)) throw std::runtime_error(std::string(name) + ": rendered a non-finite sample");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth <outdir>\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "SOUND";
    std::filesystem::create_directories(dir);
    for (const Clip& clip : kClips) {
      const synth::Buffer samples = clip.render();
      check(clip.name, samples);
      synth::writeWav(dir / (std::string(clip.name) + ".wav"), samples, synth::kSampleRate);
    }
    for (const Clip& clip : kMusic) {
      const synth::Buffer samples = clip.render();
      check(clip.name, samples);
      synth::writeOgg(dir / (std::string(clip.name) + ".ogg"), samples, synth::kSampleRate, kMusicQuality);
    }
    std::printf("synth: wrote %zu clips and %zu music loops to %s\n", std::size(kClips), std::size(kMusic),
                dir.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
