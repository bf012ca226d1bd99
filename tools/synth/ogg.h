#pragma once
// Ogg Vorbis output for the music loops: a tenth of the WAV's size, and SDL_mixer decodes it
// itself (libvorbisfile on the desktop, its own stb_vorbis in the browser).
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace synth {

// The complete file of one mono Vorbis stream at `quality` (libvorbisenc's VBR scale, -0.1 to 1).
// Its last page's granule position is the exact sample count, so a decoder gives back exactly
// `samples.size()` samples: a loop stays seamless, with no padding at either end. The stream's
// serial number is fixed, so the same samples always make the same file.
std::vector<std::uint8_t> encodeOgg(std::span<const float> samples, int sampleRate, float quality);

// Writes the file next to `path` and renames it into place (as writeWav). Throws
// std::runtime_error naming the path on any failure.
void writeOgg(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
              float quality);

}  // namespace synth
