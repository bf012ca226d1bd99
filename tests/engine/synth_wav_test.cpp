// The clips the build synthesises: every path the sound manager loads exists, parses as the
// format the audio layer expects (WAV effects, Ogg Vorbis music), holds sound, and plays without
// clicks (loops without seams).
#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LoadedClip {
  std::vector<float> samples;
  int rate = 0;
  int channels = 0;
  SDL_AudioFormat format = 0;  // WAV only
  bool ogg = false;
};

std::filesystem::path clipFile(const std::string& resourcePath, const char* extension) {
  return std::filesystem::path(ORC_GEN_CONTENT_DIR) / (resourcePath + extension);
}

// Every sample of an Ogg Vorbis file, through libvorbisfile (the decoder SDL_mixer uses on the
// desktop): exactly what the stream's last granule position says, no more.
::testing::AssertionResult loadOgg(const std::filesystem::path& file, LoadedClip& out) {
  OggVorbis_File vf;
  if (ov_fopen(file.string().c_str(), &vf) != 0)
    return ::testing::AssertionFailure() << "not Ogg Vorbis: " << file;
  const vorbis_info* info = ov_info(&vf, -1);
  out.rate = static_cast<int>(info->rate);
  out.channels = info->channels;
  out.ogg = true;
  out.samples.clear();
  float** pcm = nullptr;
  int section = 0;
  for (;;) {
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return ::testing::AssertionFailure() << "decoding " << file << " failed (" << n << ")";
    }
    if (n == 0) break;
    out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&vf);
  return ::testing::AssertionSuccess();
}

// Loads through SDL, the same parser the audio layer uses, so a header SDL rejects fails here;
// music through libvorbisfile.
::testing::AssertionResult load(const std::string& resourcePath, LoadedClip& out) {
  if (const auto ogg = clipFile(resourcePath, ".ogg"); std::filesystem::exists(ogg)) return loadOgg(ogg, out);
  const std::filesystem::path file = clipFile(resourcePath, ".wav");
  if (!std::filesystem::exists(file)) {
    return ::testing::AssertionFailure() << "missing " << file << " (build the orc_sounds target)";
  }
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(file.string().c_str(), &wav, &data, &bytes) == nullptr) {
    return ::testing::AssertionFailure() << "SDL cannot parse " << file << ": " << SDL_GetError();
  }
  out.rate = wav.freq;
  out.channels = wav.channels;
  out.format = wav.format;
  out.ogg = false;
  out.samples.clear();
  if (wav.format == AUDIO_S16LSB) {
    out.samples.resize(bytes / 2);
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
      std::int16_t v;
      std::memcpy(&v, data + 2 * i, 2);
      out.samples[i] = static_cast<float>(v) / 32768.0f;
    }
  }
  SDL_FreeWAV(data);
  return ::testing::AssertionSuccess();
}

double seconds(const LoadedClip& c) { return static_cast<double>(c.samples.size()) / c.rate; }

double peakDb(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
  return 20.0 * std::log10(std::max(peak, 1e-9f));
}

double rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double energy(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return sum;
}

// Strongest frequency between lo and hi (Goertzel scan): enough to tell a whistle from a thud.
double dominantHz(const std::vector<float>& s, int rate, double lo, double hi, double step) {
  double best = lo, bestPower = -1.0;
  for (double hz = lo; hz <= hi; hz += step) {
    const double w = 2.0 * M_PI * hz / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float x : s) {
      const double s0 = x + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    if (power > bestPower) {
      bestPower = power;
      best = hz;
    }
  }
  return best;
}

struct ClipCase {
  const char* path;
  double minSeconds, maxSeconds;
  bool music = false;  // an Ogg Vorbis loop
};

// Every clip the sound manager loads, effects first, then the two music loops.
const ClipCase kClips[] = {
    {"SOUND/COMMON_Click", 0.1, 1.5},
    {"SOUND/BallPW01", 0.1, 1.5},
    {"SOUND/BallPW02", 0.1, 1.5},
    {"SOUND/BallPW03", 0.1, 1.5},
    {"SOUND/Kick1w", 0.1, 1.5},
    {"SOUND/Kick2w", 0.1, 1.5},
    {"SOUND/Kick3w", 0.1, 1.5},
    {"SOUND/Sliding", 0.1, 1.5},
    {"SOUND/Sliding2", 0.1, 1.5},
    {"SOUND/Ref_Whistle_01", 0.1, 1.5},
    {"SOUND/EventMiss", 0.1, 1.5},
    {"SOUND/CatchBall", 0.1, 1.5},
    {"SOUND/UnitDisappear", 0.1, 1.5},
    {"SOUND/Pang0w", 0.1, 1.5},
    {"SOUND/Tackle0", 0.1, 1.5},
    {"SOUND/EventWin", 0.1, 1.5},
    {"SOUND/Choose your Team", 8.0, 16.0, true},
    {"SOUND/LvMusic1", 8.0, 16.0, true},
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class SynthClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SynthClip, IsAnAudibleMonoPcmClipOfItsLength) {
  const ClipCase& c = GetParam();
  LoadedClip clip;
  ASSERT_TRUE(load(c.path, clip));
  EXPECT_EQ(clip.ogg, c.music) << "effects are WAV, music Ogg Vorbis";
  EXPECT_EQ(clip.rate, 44100);
  EXPECT_EQ(clip.channels, 1);
  if (!c.music) ASSERT_EQ(clip.format, AUDIO_S16LSB);
  ASSERT_FALSE(clip.samples.empty());

  EXPECT_GE(seconds(clip), c.minSeconds);
  EXPECT_LE(seconds(clip), c.maxSeconds);
  // Loud enough to hear, never at full scale (the softest kick sits lowest).
  EXPECT_LE(peakDb(clip.samples), -1.0);
  EXPECT_GE(peakDb(clip.samples), -9.0);
  EXPECT_GT(rms(clip.samples), 0.01);
}

TEST_P(SynthClip, StartsAndEndsWithoutAClick) {
  const ClipCase& c = GetParam();
  LoadedClip clip;
  ASSERT_TRUE(load(c.path, clip));
  ASSERT_GE(clip.samples.size(), 2u);
  const float first = clip.samples.front();
  const float last = clip.samples.back();
  // For a loop this is also the join: played again from the top, the wave goes on from near zero
  // to near zero instead of jumping.
  EXPECT_LT(std::abs(first), 0.01f);
  EXPECT_LT(std::abs(last), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(AllClips, SynthClip, ::testing::ValuesIn(kClips), [](const auto& info) {
  std::string name = info.param.path + 6;  // after "SOUND/"
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

TEST(SynthMusic, EachLoopDecodesToExactlyItsBarsNoPaddingAtEitherEnd) {
  // Eight bars of sixteen steps at the tune's tempo: a sample more or less is a gap or a jump
  // at every pass of the loop (an encoder pads its last block unless the stream says the length).
  struct Loop {
    const char* path;
    int bpm;
  };
  for (const Loop& loop : {Loop{"SOUND/Choose your Team", 140}, Loop{"SOUND/LvMusic1", 150}}) {
    SCOPED_TRACE(loop.path);
    LoadedClip clip;
    ASSERT_TRUE(load(loop.path, clip));
    const std::size_t perStep =
        static_cast<std::size_t>(clip.rate) * 60 / (static_cast<std::size_t>(loop.bpm) * 4);
    EXPECT_EQ(clip.samples.size(), 8u * 16u * perStep);
  }
}

TEST(SynthMusic, LoopsKeepPlayingRightUpToTheLoopPoint) {
  // A fade-out at the end would make every pass of the loop dip; the last second must be about
  // as full as the rest.
  for (const char* path : {"SOUND/Choose your Team", "SOUND/LvMusic1"}) {
    SCOPED_TRACE(path);
    LoadedClip clip;
    ASSERT_TRUE(load(path, clip));
    const std::size_t second = static_cast<std::size_t>(clip.rate);
    ASSERT_GT(clip.samples.size(), 4 * second);
    const double whole = rms(clip.samples);
    EXPECT_GT(rms(clip.samples, clip.samples.size() - second), 0.5 * whole);
    EXPECT_GT(rms(clip.samples, 0, second), 0.5 * whole);
  }
}

TEST(SynthEffects, KicksGetSofterFromKick1ToKick3) {
  LoadedClip k1, k2, k3;
  ASSERT_TRUE(load("SOUND/Kick1w", k1));
  ASSERT_TRUE(load("SOUND/Kick2w", k2));
  ASSERT_TRUE(load("SOUND/Kick3w", k3));
  EXPECT_GT(energy(k1.samples), energy(k2.samples));
  EXPECT_GT(energy(k2.samples), energy(k3.samples));
  EXPECT_GT(peakDb(k1.samples), peakDb(k3.samples));
  // A kick is a low thump, whatever its strength.
  for (const LoadedClip* k : {&k1, &k2, &k3}) EXPECT_LT(dominantHz(k->samples, k->rate, 30, 2000, 5), 200.0);
}

TEST(SynthEffects, BallBouncesAreLowThudsOfDifferentPitch) {
  std::vector<double> pitches;
  for (const char* path : {"SOUND/BallPW01", "SOUND/BallPW02", "SOUND/BallPW03"}) {
    LoadedClip clip;
    ASSERT_TRUE(load(path, clip)) << path;
    const double hz = dominantHz(clip.samples, clip.rate, 30, 2000, 2);
    EXPECT_LT(hz, 400.0) << path;
    pitches.push_back(hz);
  }
  for (std::size_t a = 0; a < pitches.size(); ++a) {
    for (std::size_t b = a + 1; b < pitches.size(); ++b) {
      EXPECT_GT(std::abs(pitches[a] - pitches[b]), 0.1 * std::min(pitches[a], pitches[b]))
          << "bounce " << a + 1 << " at " << pitches[a] << " Hz, bounce " << b + 1 << " at " << pitches[b]
          << " Hz";
    }
  }
}

TEST(SynthEffects, WhistleIsAHighTrilledTone) {
  LoadedClip clip;
  ASSERT_TRUE(load("SOUND/Ref_Whistle_01", clip));
  const double hz = dominantHz(clip.samples, clip.rate, 200, 8000, 25);
  EXPECT_GE(hz, 2000.0);
  EXPECT_LE(hz, 4000.0);

  // The trill: over the held middle of the blast, loudness in 5 ms windows rises and falls.
  const std::size_t window = static_cast<std::size_t>(clip.rate / 200);
  const std::size_t from = clip.samples.size() / 4, to = 3 * clip.samples.size() / 4;
  double loudest = 0.0, quietest = 1e9;
  for (std::size_t i = from; i + window <= to; i += window) {
    const double r = rms(clip.samples, i, i + window);
    loudest = std::max(loudest, r);
    quietest = std::min(quietest, r);
  }
  EXPECT_GT(loudest, 1.5 * quietest);
}

TEST(SynthEffects, EventMissFallsInPitch) {
  LoadedClip clip;
  ASSERT_TRUE(load("SOUND/EventMiss", clip));
  const std::size_t quarter = clip.samples.size() / 4;
  const std::vector<float> opening(clip.samples.begin(), clip.samples.begin() + static_cast<long>(quarter));
  const std::vector<float> ending(clip.samples.end() - static_cast<long>(quarter), clip.samples.end());
  EXPECT_GT(dominantHz(opening, clip.rate, 150, 1000, 1), dominantHz(ending, clip.rate, 150, 1000, 1));
}

}  // namespace
