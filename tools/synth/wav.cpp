/*
 * Builds a mono 16-bit WAV image byte by byte, and writes any finished image to disk through a
 * temporary file. encodeWav and the put helpers only append to a vector; file access happens in
 * writeFileInPlace, after encoding has succeeded.
 */
#include "tools/synth/wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace synth {

namespace {
// Low byte first, as WAV requires, whatever the byte order of the host.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

// The array type accepts only four-character literals; the fifth element is the terminating null,
// which is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int sampleRate) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBits = 16;
  constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
  // Checked before the cast below, as the sizes in the header are 32-bit and would wrap. The 44 is
  // the header length.
  if (samples.size() > (std::numeric_limits<std::uint32_t>::max() - 44) / kBlockAlign) {
    throw std::runtime_error("clip too long for a WAV file");
  }
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 + dataBytes - 8.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // integer PCM
  put16(out, kChannels);
  put32(out, static_cast<std::uint32_t>(sampleRate));
  put32(out, static_cast<std::uint32_t>(sampleRate) * kBlockAlign);
  put16(out, kBlockAlign);
  put16(out, kBits);
  putTag(out, "data");
  put32(out, dataBytes);
  for (float s : samples) {
    const float clamped = std::clamp(s, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
    const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    put16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

void writeWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate) {
  writeFileInPlace(path, encodeWav(samples, sampleRate));
}

void writeFileInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> image) {
  // Staying in the target's directory keeps the rename within one file system.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    if (!file) {
      throw std::runtime_error("cannot create " + tmp.string() + ": " + std::strerror(errno));
    }
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closed before the check because buffered bytes may reach the disk only now, and a full disk
    // would show up here.
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      throw std::runtime_error("cannot write " + tmp.string());
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    throw std::runtime_error("cannot rename " + tmp.string() + " to " + path.string() + ": " + ec.message());
  }
}

}  // namespace synth
