#include "engine/audio/audio.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace engine {

std::shared_ptr<AudioClip> AudioSystem::loadClip(std::string_view path) {
  for (auto& c : cache_)
    if (c->path == path) return c;
  // Music comes as Ogg Vorbis, effects as WAV; a clip is whichever of the two there is.
  std::string file = Resources::find(std::string(path) + ".ogg");
  if (file.empty()) file = Resources::find(std::string(path) + ".wav");
  if (file.empty()) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->path = std::string(path);
  clip->file = file;
  if (!decode(*clip)) {
    logWarning("audio: cannot read " + file);
    return nullptr;
  }
  cache_.push_back(clip);
  return clip;
}

void AudioSystem::setGlobalVolume(float v) {
  globalVolume_ = std::clamp(v, 0.0f, 1.0f);
  globalVolumeChanged();
}

// ---- silent backend

namespace {

// Assembled byte by byte, so the result depends neither on the host's byte order nor on alignment.
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// The length of a plain PCM or float WAV from its header alone, as SDL would decode it (24-bit
// samples widened to 32, the data cut to whole frames); false for any other file.
bool wavSecondsFromHeader(const std::string& file, float& seconds) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return false;
  int format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
    const uint32_t size = le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return false;
      format = le16(fmt);
      channels = le16(fmt + 2);
      rate = le32(fmt + 4);
      blockAlign = le16(fmt + 12);
      bits = le16(fmt + 14);
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
      continue;
    }
    if (std::memcmp(head, "data", 4) == 0) {
      const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool ieee = format == 3 && bits == 32;
      if ((!pcm && !ieee) || channels <= 0 || rate == 0 || blockAlign != bits / 8 * channels) return false;
      // A data chunk longer than the file holds only what is there.
      const std::streamoff at = in.tellg();
      in.seekg(0, std::ios::end);
      const std::streamoff left = in.tellg() - at;
      const uint64_t bytes = std::min<uint64_t>(size, left > 0 ? static_cast<uint64_t>(left) : 0);
      const int outBytes = (bits == 24 ? 32 : bits) / 8;
      const uint64_t len =
          bytes / static_cast<uint64_t>(blockAlign) * static_cast<uint64_t>(outBytes * channels);
      const int bytesPerFrame = outBytes * channels;
      seconds = static_cast<float>(static_cast<uint32_t>(len)) /
                static_cast<float>(bytesPerFrame * static_cast<int>(rate));
      return true;
    }
    in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
  }
  return false;
}

// One Ogg page at a byte offset: its flags, granule position and stream serial, where its body
// starts and how long the whole page is; false when no whole page starts there.
struct OggPage {
  unsigned char flags = 0;  // 2: first page of the stream, 4: its last
  uint64_t granule = 0;
  uint32_t serial = 0;
  size_t bodyAt = 0, bodySize = 0, size = 0;
};
// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, unreflected, the checksum field as zeros.
uint32_t oggCrc(const unsigned char* p, size_t n) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = r & 0x80000000U ? (r << 1) ^ 0x04c11db7U : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char byte = i >= 22 && i < 26 ? 0 : p[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
  }
  return crc;
}

bool oggPageAt(const std::vector<unsigned char>& b, size_t at, OggPage& page, bool checkCrc) {
  if (at + 27 > b.size() || std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0) return false;
  page.flags = b[at + 5];
  page.granule = uint64_t(le32(&b[at + 6])) | uint64_t(le32(&b[at + 10])) << 32;
  page.serial = le32(&b[at + 14]);
  const size_t segments = b[at + 26];
  if (at + 27 + segments > b.size()) return false;
  page.bodySize = 0;
  for (size_t i = 0; i < segments; ++i) page.bodySize += b[at + 27 + i];
  page.bodyAt = at + 27 + segments;
  page.size = 27 + segments + page.bodySize;
  // A damaged page is one a decoder skips: refuse it rather than guess.
  return at + page.size <= b.size() && (!checkCrc || oggCrc(&b[at], page.size) == le32(&b[at + 22]));
}

// The length of an Ogg Vorbis file from its pages alone: the identification header (the first
// page) gives the rate, the last page's granule position the samples per channel, which is what
// a decoder gives back. False for anything but one whole Vorbis stream: a cut or joined file, or
// one holding nothing but its headers.
bool oggVorbisSecondsFromPages(const std::string& file, float& seconds) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  std::vector<unsigned char> b(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(b.data()), size)) return false;
  OggPage first;
  if (!oggPageAt(b, 0, first, true) || !(first.flags & 2) || first.bodySize < 30) return false;
  const unsigned char* id = &b[first.bodyAt];
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || le32(id + 7) != 0 || id[11] == 0) return false;
  const uint32_t rate = le32(id + 12);
  if (rate == 0) return false;
  // Every page whole and of the same stream; the checksums of the two that tell the length (a
  // start-up reads the music's length, and the pages between say nothing of it).
  OggPage page = first;
  size_t pages = 1, lastAt = 0;
  for (size_t at = first.size; at < b.size(); at += page.size, ++pages) {
    if (!oggPageAt(b, at, page, false) || page.serial != first.serial) return false;
    lastAt = at;
  }
  if (pages < 2 || !oggPageAt(b, lastAt, page, true)) return false;
  if (!(page.flags & 4) || page.granule == 0 || page.granule == ~uint64_t(0)) return false;
  seconds = static_cast<float>(static_cast<double>(page.granule) / rate);
  return true;
}

}  // namespace

// Only the length is needed: read from the header (the pages of an Ogg file), so a silent run
// neither decodes every clip nor loads SDL. Anything unusual goes through the backend's own
// loader, when there is one.
bool SilentAudio::decode(AudioClip& clip) {
  if (wavSecondsFromHeader(clip.file, clip.seconds)) return true;
  if (oggVorbisSecondsFromPages(clip.file, clip.seconds)) return true;
  return fallback_ && fallback_(clip.file, &clip.seconds);
}

// Channel 0 only marks the source as started; any number of sources can hold it at once. A 2.5 s
// clip started when the clock reads 10 ends at 12.5.
void SilentAudio::play(AudioSource& src, const AudioClip& clip, float volume, bool loop) {
  src.looping = loop;
  src.paused = false;
  src.playingVolume = volume;
  src.endsAt = now_ + clip.seconds;
  src.channel = 0;
  record(clip, volume * globalVolume_, loop);
}

void SilentAudio::stop(AudioSource& src) {
  src.channel = -1;
  src.paused = false;
}

void SilentAudio::pause(AudioSource& src) {
  if (src.channel >= 0) src.paused = true;
}

// The channel is not reset when a clip runs out, so the end time decides. A looping source ignores
// it and plays until stopped or paused.
bool SilentAudio::isPlaying(const AudioSource& src) const {
  if (src.channel < 0 || src.paused) return false;
  return src.looping || now_ < src.endsAt;
}

// ---- sources

static AudioSystem& sys() { return World::current().audio(); }

void AudioSource::play() {
  if (!clip) return;
  sys().stop(*this);
  sys().play(*this, *clip, effectiveVolume(volume), loop);
  playingVolume = volume;  // unmuting restores this, so keep it unmuted
}

// A one-shot uses the source's own voice, so it replaces what that source was playing. With volume
// 0.8 and scale 0.5 it plays at 0.4, which is also what unmuting restores.
void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  sys().play(*this, *c, effectiveVolume(volume * volumeScale), false);
  playingVolume = volume * volumeScale;
}

void AudioSource::stop() { sys().stop(*this); }
void AudioSource::pause() { sys().pause(*this); }
bool AudioSource::isPlaying() const { return sys().isPlaying(*this); }

// Muting sets the voice to volume 0 but leaves it running, so unmuting resumes at the current
// position.
void AudioSource::setMute(bool m) {
  mute_ = m;
  if (channel >= 0) sys().setVolume(*this, effectiveVolume(playingVolume));
}

// A backend may hold a raw pointer to this source, so it must drop it before the object goes away.
void AudioSource::onDestroy() { sys().sourceRemoved(*this); }

}  // namespace engine
