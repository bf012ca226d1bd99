// The silent backend reads a clip's length from the WAV header alone; it must be the length SDL's
// own loader gives (sources "play" for exactly that long), for the shipped clips and for the
// odd files a header reader gets wrong.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// SDL's answer: the decoded bytes over bytes per second, as the silent backend used to compute it.
bool sdlSeconds(const std::string& file, float& seconds) {
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) return false;
  const int bytesPerFrame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  seconds = bytesPerFrame > 0 && wav.freq > 0
                ? static_cast<float>(len) / static_cast<float>(bytesPerFrame * wav.freq)
                : 0.0f;
  SDL_FreeWAV(buf);
  return true;
}

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}

struct WavCase {
  const char* name;
  int format, channels, bits;
  uint32_t rate, dataBytes;
  uint32_t claimedBytes;  // what the data chunk's header says (0: the real size)
  bool oddChunkFirst;     // an odd-sized chunk (with its pad byte) before "fmt "
};

std::string makeWav(const WavCase& c) {
  std::string body = "WAVE";
  if (c.oddChunkFirst) {
    body += "LIST";
    put32(body, 3);
    body += "abc";
    body += '\0';  // pad to even
  }
  body += "fmt ";
  put32(body, 16);
  put16(body, static_cast<uint16_t>(c.format));
  put16(body, static_cast<uint16_t>(c.channels));
  put32(body, c.rate);
  const int block = c.bits / 8 * c.channels;
  put32(body, c.rate * static_cast<uint32_t>(block));
  put16(body, static_cast<uint16_t>(block));
  put16(body, static_cast<uint16_t>(c.bits));
  body += "data";
  put32(body, c.claimedBytes ? c.claimedBytes : c.dataBytes);
  body += std::string(c.dataBytes, '\0');
  std::string out = "RIFF";
  put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

const WavCase kCases[] = {
    {"pcm16_mono", 1, 1, 16, 22050, 22050 * 2, 0, false},
    {"pcm16_stereo_ragged_end", 1, 2, 16, 44100, 44100 * 4 + 3, 0, false},
    {"pcm8_stereo_after_odd_chunk", 1, 2, 8, 11025, 5000, 0, true},
    {"pcm24_mono", 1, 1, 24, 48000, 48000 * 3, 0, false},
    {"float32_stereo", 3, 2, 32, 44100, 8 * 1000, 0, false},
    {"data_claims_more_than_the_file", 1, 1, 16, 22050, 2000, 50000, false},
};

class ClipLength : public ::testing::TestWithParam<WavCase> {};

TEST_P(ClipLength, IsWhatSdlDecodes) {
  const fs::path dir = fs::temp_directory_path() / ("orc_cliplen_" + std::to_string(::getpid()));
  fs::create_directories(dir / "SOUND");
  const std::string name = GetParam().name;
  { std::ofstream(dir / "SOUND" / (name + ".wav"), std::ios::binary) << makeWav(GetParam()); }
  Resources::addSearchDir(dir.string());
  SilentAudio audio;
  const auto clip = audio.loadClip("SOUND/" + name);
  float expected = 0.0f;
  const bool sdlLoads = sdlSeconds((dir / "SOUND" / (name + ".wav")).string(), expected);
  fs::remove_all(dir);
  ASSERT_EQ(clip != nullptr, sdlLoads) << "loads exactly when SDL's loader does";
  if (clip) {
    EXPECT_EQ(clip->seconds, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ClipLength, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLengthShipped, EveryShippedClipIsAsLongAsSdlSays) {
  const std::string kick = Resources::find("SOUND/Kick1w.wav");
  ASSERT_FALSE(kick.empty()) << "the sounds are made at build time";
  int checked = 0;
  SilentAudio audio;
  for (const auto& e : fs::directory_iterator(fs::path(kick).parent_path())) {
    if (e.path().extension() != ".wav") continue;
    const auto clip = audio.loadClip("SOUND/" + e.path().stem().string());
    ASSERT_NE(clip, nullptr) << e.path();
    float expected = 0.0f;
    ASSERT_TRUE(sdlSeconds(e.path().string(), expected)) << e.path();
    EXPECT_EQ(clip->seconds, expected) << e.path();
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
