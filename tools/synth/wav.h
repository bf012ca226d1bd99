#pragma once
// 16-bit mono PCM WAV output, for the short effects: every audio backend we use reads it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace synth {

// The complete file image: RIFF header, "fmt " chunk, "data" chunk. Samples are clamped to
// [-1, 1] and rounded to 16 bits.
std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int sampleRate);

// Writes the image next to `path` and renames it into place, so a failed run never leaves a
// half-written clip that the build would take for finished. Throws std::runtime_error naming
// the path on any failure.
void writeWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);

// The same for any file image (writeWav and writeOgg use it).
void writeFileInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> image);

}  // namespace synth
