/*
 * Builds the one-line text of an Error: message() joins its non-empty parts, each first passed
 * through printable(), which escapes control bytes and shortens long text.
 */
#include "engine/core/error.h"

#include <cstdio>

namespace engine {

std::string printable(std::string_view s, std::size_t maxBytes) {
  std::string out;
  out.reserve(s.size() < maxBytes ? s.size() : maxBytes + 4);
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    // The limit counts escaped output, not input. An escape is never split, so "\x1b" begun one
    // byte below the limit ends three past it.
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
        if (c < 0x20 || c == 0x7f) {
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
    // Removes the lead byte whose continuation bytes were just popped: for C3 A9, A9 goes above
    // and C3 here.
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
