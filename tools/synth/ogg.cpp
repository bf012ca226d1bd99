/*
 * Turns float samples into a complete Ogg Vorbis file in memory and hands it to writeFileInPlace.
 * encodeOgg sets up libvorbis, writes the three header packets, then feeds the samples in chunks,
 * and drain moves finished packets into pages after each one. The setup order matters, since each
 * libvorbis state is built on the one before it. Encoder owns those states and frees them on every
 * way out, exceptions included.
 */
#include "tools/synth/ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

#include "tools/synth/wav.h"

namespace synth {

namespace {

constexpr int kSerial = 0x6f726370;  // "orcp"
constexpr long kChunk = 4096;        // samples handed to the encoder at a time

void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// libvorbis's states, cleared in reverse order whatever happens.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // Becomes true only once dsp, block and stream are all set up. If the encoder refuses the
  // settings, the destructor then clears just info and comment, the two the constructor
  // initialised.
  bool analysing = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (analysing) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // The states hold raw pointers that the destructor frees, so a copy would free them twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Every block the encoder has ready, as packets into pages.
  void drain(std::vector<std::uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    // Runs until libvorbis needs more input. A block can yield no packet yet, and a packet need
    // not fill a page, so each level loops on its own.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) append(out, page);
      }
    }
  }
};

}  // namespace

std::vector<std::uint8_t> encodeOgg(std::span<const float> samples, int sampleRate, float quality) {
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, quality) != 0)
    throw std::runtime_error("libvorbisenc refused mono at " + std::to_string(sampleRate) + " Hz");
  vorbis_comment_add_tag(&e.comment, "ENCODER", "orcpass synth");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  ogg_stream_init(&e.stream, kSerial);
  e.analysing = true;

  std::vector<std::uint8_t> out;
  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&e.stream, &id);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  ogg_page page;
  // The headers on pages of their own: audio starts on a fresh page, as decoders expect.
  while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);

  for (std::size_t at = 0; at < samples.size(); at += kChunk) {
    // The last chunk may be shorter: 10000 samples go in as 4096, 4096 and 1808.
    const long n = static_cast<long>(std::min<std::size_t>(kChunk, samples.size() - at));
    float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
    for (long i = 0; i < n; ++i)
      buffer[0][i] = std::clamp(samples[at + static_cast<std::size_t>(i)], -1.0f, 1.0f);
    vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
    e.drain(out);
  }
  // A count of zero marks the end of the stream, so the drain after it releases the blocks still
  // held back, and the final flush writes out a partly filled page.
  vorbis_analysis_wrote(&e.dsp, 0);  // the end: the last page carries the exact length
  e.drain(out);
  while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);
  return out;
}

void writeOgg(const std::filesystem::path& path, std::span<const float> samples, int sampleRate,
              float quality) {
  writeFileInPlace(path, encodeOgg(samples, sampleRate, quality));
}

}  // namespace synth
