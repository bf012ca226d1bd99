#include "engine/core/error.h"

#include <cstdio>

namespace engine {

namespace {

// The length of the well-formed UTF-8 character at s[i] (2 to 4), or 0 when the bytes there are
// not one (a stray continuation byte, a sequence cut short, an overlong form, a surrogate).
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
  }
  return n;
}

}  // namespace

std::string printable(std::string_view s, std::size_t maxBytes) {
  std::string out;
  out.reserve(s.size() < maxBytes ? s.size() : maxBytes + 4);
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    if (out.size() >= maxBytes) break;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c >= 0x80) {
          // Text from a file may be in another encoding: a byte that is not part of a UTF-8
          // character is shown as \xNN, so the line stays valid UTF-8.
          if (const std::size_t n = utf8Length(s, i)) {
            out.append(s.substr(i, n));
            i += n - 1;
            break;
          }
        }
        if (c < 0x20 || c >= 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  if (i < s.size()) {
    // Back off to the start of a UTF-8 sequence so the cut never splits a character.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0xC0) out.pop_back();
    out += "\xE2\x80\xA6";  // …
  }
  return out;
}

std::string Error::message() const {
  std::string m;
  for (const std::string* part : {&file, &place, &what}) {
    if (part->empty()) continue;
    if (!m.empty()) m += ": ";
    m += printable(*part, part == &what ? 400 : 160);
  }
  return m;
}

}  // namespace engine
