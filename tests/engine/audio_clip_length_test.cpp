// The silent backend reads a clip's length from the WAV header alone (an Ogg Vorbis file's pages
// alone); it must be the length SDL's own loader (libvorbisfile) gives (sources "play" for
// exactly that long), for the shipped clips and for the odd files a header reader gets wrong.
#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  // On failure seconds is left as it was and there is no buffer to free; the callers start it at
  // 0.
  if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) return false;
  // The format and len both describe the decoded buffer, not the file, so 24-bit samples, which
  // SDL widens to 32 bits, count as 4 bytes each. 16-bit stereo gives 16 / 8 * 2 = 4 bytes per
  // frame.
  const int bytesPerFrame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  seconds = bytesPerFrame > 0 && wav.freq > 0
                ? static_cast<float>(len) / static_cast<float>(bytesPerFrame * wav.freq)
                : 0.0f;
  SDL_FreeWAV(buf);
  return true;
}

void put32(std::string& s, uint32_t v) {
  // Lowest byte first, as WAV fields need, whatever the host's byte order: 16 becomes 10 00 00 00
  // in hex.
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
    // The size field leaves out the pad byte, so a reader must skip 4 bytes, not 3, to land on
    // "fmt ".
    put32(body, 3);
    body += "abc";
    body += '\0';  // pad to even
  }
  body += "fmt ";
  put32(body, 16);
  put16(body, static_cast<uint16_t>(c.format));
  put16(body, static_cast<uint16_t>(c.channels));
  put32(body, c.rate);
  // Bytes in one frame across all channels: 3 for 24-bit mono, 8 for 32-bit stereo.
  const int block = c.bits / 8 * c.channels;
  put32(body, c.rate * static_cast<uint32_t>(block));
  put16(body, static_cast<uint16_t>(block));
  put16(body, static_cast<uint16_t>(c.bits));
  body += "data";
  // Only this field carries the false claim; the RIFF size below is still counted from the real
  // bytes.
  put32(body, c.claimedBytes ? c.claimedBytes : c.dataBytes);
  body += std::string(c.dataBytes, '\0');
  std::string out = "RIFF";
  // The RIFF size counts everything after itself, from "WAVE" on: for pcm16_mono that is 4 + 24 +
  // 8 + 44100 = 44136.
  put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// Format 1 is integer PCM and 3 is float. The ragged case holds 44100 whole frames of 4 bytes plus
// 3 stray bytes, so it shows how a partial last frame is counted.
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
  // The stream that writes the file is a temporary, closed at the end of its statement, so the
  // whole file is on disk before either loader opens it.
  const std::string name = GetParam().name;
  { std::ofstream(dir / "SOUND" / (name + ".wav"), std::ios::binary) << makeWav(GetParam()); }
  Resources::addSearchDir(dir.string());
  SilentAudio audio;
  const auto clip = audio.loadClip("SOUND/" + name);
  float expected = 0.0f;
  const bool sdlLoads = sdlSeconds((dir / "SOUND" / (name + ".wav")).string(), expected);
  // Removed before the checks, because a failing ASSERT returns at once and would leave the
  // directory behind.
  fs::remove_all(dir);
  ASSERT_EQ(clip != nullptr, sdlLoads) << "loads exactly when SDL's loader does";
  if (clip) {
    // Compared exactly, with no tolerance: a different rounding in the division is enough to fail.
    EXPECT_EQ(clip->seconds, expected);
  }
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, ClipLength, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLengthShipped, EveryShippedClipIsAsLongAsSdlSays) {
  // One known clip locates the sound directory; the loop then takes whatever WAV files lie beside
  // it.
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
  // Without this floor a nearly empty directory would pass, having compared almost nothing.
  EXPECT_GT(checked, 10);
}

// libvorbisfile's answer for an Ogg Vorbis file: its samples per channel over its rate.
bool vorbisfileSeconds(const std::string& file, float& seconds) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) return false;
  // -1 asks for the total over the whole file; a negative result means an error and is refused
  // below.
  const ogg_int64_t samples = ov_pcm_total(&vf, -1);
  const long rate = ov_info(&vf, -1)->rate;
  // Also closes the file. The rate is read before this, since ov_info points into vf's own data.
  ov_clear(&vf);
  if (samples <= 0 || rate <= 0) return false;
  // Divided in double and narrowed once, because the caller compares the float exactly.
  seconds = static_cast<float>(static_cast<double>(samples) / static_cast<double>(rate));
  return true;
}

fs::path shippedMusic() { return fs::path(ORC_GEN_CONTENT_DIR) / "SOUND" / "LvMusic1.ogg"; }

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ClipLengthShipped, EachMusicLoopIsAsLongAsLibvorbisfileSays) {
  int checked = 0;
  SilentAudio audio;
  for (const char* name : {"Choose your Team", "LvMusic1"}) {
    const fs::path file = fs::path(ORC_GEN_CONTENT_DIR) / "SOUND" / (std::string(name) + ".ogg");
    ASSERT_TRUE(fs::exists(file)) << file << " (the music is made at build time)";
    const auto clip = audio.loadClip(std::string("SOUND/") + name);
    ASSERT_NE(clip, nullptr) << file;
    // Shows which file was measured; a clip found elsewhere under the same name could have another
    // length.
    EXPECT_EQ(clip->file, file.string()) << "the Ogg file is the clip";
    float expected = 0.0f;
    ASSERT_TRUE(vorbisfileSeconds(file.string(), expected)) << file;
    EXPECT_EQ(clip->seconds, expected) << file;
    EXPECT_GT(clip->seconds, 8.0f);
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

// Damaged music: every one is refused (no clip, so the sound manager logs it once and plays on
// without it), never given a made-up length.
struct BrokenOgg {
  const char* name;
  // A plain function pointer, so the lambdas below can capture nothing; each works on its own copy
  // of the bytes.
  std::string (*damage)(std::string);
};

// Where the n-th page starts.
size_t pageStart(const std::string& b, int n) {
  // Page 0 is taken to start at offset 0 without a search. Each round looks from at + 1 so it
  // can't find the same page again; n = 2 gives the third page's start, or the file's size if
  // there are fewer pages.
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = b.find("OggS", at + 1);
    if (at == std::string::npos) return b.size();
  }
  return at;
}

const BrokenOgg kBroken[] = {
    {"cut_in_the_middle_of_a_page", [](std::string b) { return b.substr(0, b.size() - 1000); }},
    {"headers_only", [](std::string b) { return b.substr(0, pageStart(b, 2)); }},
    {"garbage_after_the_last_page", [](std::string b) { return b + "not a page"; }},
    {"another_stream_joined_on",
     [](std::string b) {
       std::string other = b;
       // Bytes 14 to 17 of an Ogg page header hold the serial number. Flipping one bit always
       // changes it; only the copy's first page is touched.
       other[14] ^= 1;  // its serial number differs
       return b + other;
     }},
    {"rate_zero",
     [](std::string b) {
       // From the packet's start, 1 type byte, 6 for "vorbis", 4 for the version and 1 for the
       // channel count put the 4-byte sample rate at offset 12.
       const size_t id = b.find("\x01vorbis");
       for (int i = 0; i < 4; ++i) b[id + 12 + static_cast<size_t>(i)] = 0;
       return b;
     }},
    {"not_vorbis",
     [](std::string b) {
       // The + 1 steps over the type byte to the "v"; the Ogg page around it keeps its layout.
       b[b.find("\x01vorbis") + 1] = 'V';
       return b;
     }},
    {"empty", [](std::string) { return std::string(); }},
};

class BrokenMusic : public ::testing::TestWithParam<BrokenOgg> {};

TEST_P(BrokenMusic, IsRefused) {
  ASSERT_TRUE(fs::exists(shippedMusic())) << "the music is made at build time";
  const fs::path dir = fs::temp_directory_path() / ("orc_brokenogg_" + std::to_string(::getpid()));
  fs::create_directories(dir / "SOUND");
  const std::string name = GetParam().name;
  {
    std::ofstream(dir / "SOUND" / (name + ".ogg"), std::ios::binary)
        << GetParam().damage(bytesOf(shippedMusic()));
  }
  Resources::addSearchDir(dir.string());
  SilentAudio audio;
  const auto clip = audio.loadClip("SOUND/" + name);
  fs::remove_all(dir);
  // The music loop test above loads the same source file undamaged, so the refusal here comes from
  // the damage.
  EXPECT_EQ(clip, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenMusic, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
