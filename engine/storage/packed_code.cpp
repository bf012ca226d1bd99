/*
 * Packs a byte string into a text code and unpacks it again. A code is a tag, a dot, then
 * base64url text holding a CRC-32, the unpacked size as a varint and a zlib stream. ByteWriter and
 * ByteReader encode the single values and must mirror each other. Unpacking goes from cheap checks
 * to dear ones, and the checksum, taken over the unpacked bytes, comes last.
 */
#include "engine/storage/packed_code.h"

#include <stb_image.h>

// stb_image_write's deflate, which its header declares only beside its implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Table-driven CRC-32, lowest bit first. The table is built once, on the first call; empty input
// gives 0.
uint32_t crc32(std::string_view s) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace

// Writes no padding: one left-over byte becomes two characters and two become three, so the single
// byte "M" (0x4D) gives "TQ".
std::string base64url(std::string_view in) {
  std::string out;
  out.reserve((in.size() * 4 + 2) / 3);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i + 1 == in.size()) {
    const uint32_t v = uint8_t(in[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (i + 2 == in.size()) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    for (int s = 18; s >= 6; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  return out;
}

namespace {

// The inverse of kAlphabet, so the two must change together; -1 marks a character outside it.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Appends to `out` as it goes, so on failure `out` may already hold part of the bytes.
bool unbase64url(std::string_view in, std::string& out) {
  if (in.size() % 4 == 1) return false;  // no whole byte ends there
  uint32_t acc = 0;
  int bits = 0;
  for (char c : in) {
    const int v = sextet(c);
    if (v < 0) return false;
    // Older bits fall off the top of acc harmlessly, as at most 12 low bits are still wanted here.
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((acc >> bits) & 0xFF);
    }
  }
  // Leftover bits must be zero, so every byte string has exactly one text.
  return (acc & ((1u << bits) - 1)) == 0;
}

}  // namespace

// Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes AC 02,
// and 0 still takes one byte.
void ByteWriter::varint(uint64_t v) {
  while (v >= 0x80) {
    out_ += char((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out_ += char(v);
}

// Zigzag folds the sign into the lowest bit so small negatives stay short: 0, -1, 1, -2 become 0,
// 1, 2, 3.
void ByteWriter::signedVarint(int64_t v) {
  varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void ByteWriter::f32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  // Shifting fixes the order at lowest byte first, whatever the machine's own order.
  for (int i = 0; i < 4; ++i) out_ += char((u >> (8 * i)) & 0xFF);
}

void ByteWriter::text(std::string_view s) {
  varint(s.size());
  out_.append(s);
}

// Reads at most ten bytes, enough for 64 bits. Running out of input or a tenth byte that still
// asks for more clears ok_, after which every read gives zero or empty; a caller can read several
// values and test ok() once.
uint64_t ByteReader::varint() {
  uint64_t v = 0;
  for (int shift = 0; shift < 70; shift += 7) {
    if (!ok_ || pos_ >= in_.size()) break;
    const uint8_t b = uint8_t(in_[pos_++]);
    v |= uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return v;
  }
  ok_ = false;
  return 0;
}

int64_t ByteReader::signedVarint() {
  const uint64_t u = varint();
  return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
}

float ByteReader::f32() {
  if (!ok_ || in_.size() - pos_ < 4) {
    ok_ = false;
    return 0.0f;
  }
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(in_[pos_ + i])) << (8 * i);
  pos_ += 4;
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

std::string ByteReader::text(std::size_t maxLen) {
  const uint64_t n = varint();
  // Comparing n with what remains, rather than pos_ + n with the size, cannot overflow on a huge
  // declared length.
  if (!ok_ || n > maxLen || n > in_.size() - pos_) {
    ok_ = false;
    return {};
  }
  std::string s(in_.substr(pos_, n));
  pos_ += n;
  return s;
}

std::string packCode(std::string_view tag, const std::string& bytes) {
  int zlen = 0;
  unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                                        static_cast<int>(bytes.size()), &zlen, 8);
  ByteWriter head;
  const uint32_t crc = crc32(bytes);
  std::string payload;
  // The checksum goes highest byte first, unlike f32; unpackCode rebuilds it in that same order.
  for (int s = 24; s >= 0; s -= 8) payload += char((crc >> s) & 0xFF);
  head.varint(bytes.size());
  payload += head.bytes();
  if (z) payload.append(reinterpret_cast<const char*>(z), static_cast<std::size_t>(zlen));
  std::free(z);
  return std::string(tag) + "." + base64url(payload);
}

// Every failure returns an Error naming `source`, and the tag must match exactly.
Result<std::string> unpackCode(std::string_view code, std::string_view tag, std::size_t maxBytes,
                               const std::string& source) {
  auto fail = [&](std::string what) -> Result<std::string> { return Error{source, "", std::move(what)}; };
  if (code.empty()) return fail("empty");
  if (code.size() > kMaxPackedCodeChars)
    return fail("longer than " + std::to_string(kMaxPackedCodeChars) + " characters");
  const std::size_t dot = code.find('.');
  if (dot == std::string_view::npos) return fail("not a code (no \".\" after its kind)");
  const std::string_view given = code.substr(0, dot);
  if (given != tag) {
    // Same kind, another version: say so, a newer game made it.
    if (!given.empty() && !tag.empty() && given[0] == tag[0])
      return fail("made by another version of the game (" + printable(given, 16) + ", this one reads " +
                  std::string(tag) + ")");
    return fail("not this kind of code (it starts \"" + printable(given, 16) + "\", expected \"" +
                std::string(tag) + "\")");
  }
  std::string payload;
  const std::string_view text = code.substr(dot + 1);
  // Tested ahead of the decoder, which would also refuse this length, so that a truncated code is
  // not reported as a bad character.
  if (text.size() % 4 == 1) return fail("cut short");
  if (!unbase64url(text, payload)) return fail("damaged (a character that cannot be in a code)");
  // Four checksum bytes and at least one byte of size.
  if (payload.size() < 5) return fail("cut short");
  uint32_t crc = 0;
  for (int i = 0; i < 4; ++i) crc = (crc << 8) | uint8_t(payload[i]);
  ByteReader head(std::string_view(payload).substr(4));
  const uint64_t size = head.varint();
  if (!head.ok()) return fail("cut short");
  // Must come before the buffers below, since the declared size decides how much they allocate.
  if (size > maxBytes) return fail("declares " + std::to_string(size) + " bytes, more than a code may hold");
  // Counts the size's varint bytes again to find where the stream starts: a size of 300 takes two,
  // so the stream begins at byte 6.
  std::size_t headLen = 4 + 1;
  for (uint64_t v = size; v >= 0x80; v >>= 7) ++headLen;
  const std::string_view z = std::string_view(payload).substr(headLen);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // One byte of room past the declared size tells a stream that inflates to more from one that fits.
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
  const int got = stbi_zlib_decode_buffer(buffer.data(), static_cast<int>(buffer.size()), z.data(),
                                          static_cast<int>(z.size()));
  // With a declared size of 5 the buffer holds 6: a stream of 6 bytes returns 6 and a longer one
  // fails with -1, so both are refused.
  if (got < 0 || static_cast<uint64_t>(got) != size) return fail("damaged (it does not unpack whole)");
  bytes.assign(buffer.data(), static_cast<std::size_t>(size));
  if (crc32(bytes) != crc) return fail("damaged (its checksum does not match)");
  return bytes;
}

}  // namespace engine
