#pragma once
// Bytes packed into a short text that survives a link, a chat or a QR code: a tag naming what it
// holds and its version ("L1"), a dot, then base64url (no padding) of
//   [crc32 of the bytes, 4 bytes big-endian] [their length, varint] [the bytes, zlib-compressed].
// Unpacking refuses anything it cannot prove whole: another tag or version, a character outside
// base64url, a declared length above the caller's limit, a stream that does not inflate to that
// length, a checksum that does not match. ByteWriter and ByteReader lay out what goes inside.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace engine {

// Longest code unpackCode looks at; a longer text is refused before any decoding.
inline constexpr std::size_t kMaxPackedCodeChars = 16 * 1024;

std::string packCode(std::string_view tag, const std::string& bytes);
// `source` names the code in messages ("level code"); `maxBytes` bounds the unpacked length.
Result<std::string> unpackCode(std::string_view code, std::string_view tag, std::size_t maxBytes,
                               const std::string& source);

// URL-safe base64 without padding (RFC 4648 section 5), the text of every code.
std::string base64url(std::string_view bytes);

class ByteWriter {
 public:
  void varint(uint64_t v);
  void signedVarint(int64_t v);   // zigzag, so small negatives stay short
  void f32(float v);              // the float's four bytes, little-endian
  void text(std::string_view s);  // length, then the bytes
  const std::string& bytes() const { return out_; }

 private:
  std::string out_;
};

// Reads what a ByteWriter wrote. A read past the end or a varint longer than ten bytes sets the
// reader failed and returns 0 / ""; callers check ok() once at the end (and before using a count).
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : in_(bytes) {}
  uint64_t varint();
  int64_t signedVarint();
  float f32();
  std::string text(std::size_t maxLen);
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == in_.size(); }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace engine
