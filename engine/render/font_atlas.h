#pragma once
// Text for the screen and the world: DejaVu Sans (regular, bold) and Nanum Gothic for Korean,
// chosen per glyph by which font has it. Glyphs are rasterised with stb_truetype on first use,
// at whole pixel sizes, into one cached two-channel atlas that the GL backend uploads: the
// glyph's coverage, and the coverage of its outline (the glyph grown by outlineRadius), so an
// outlined glyph is drawn as one quad.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/render_components.h"

namespace engine {

// One glyph to draw: a rectangle in pixels (origin bottom-left, y up) and the atlas UVs of its
// corners (x0, y0) and (x1, y1). Its outline reaches `pad` pixels further on every side; the
// outlined quad is the rectangle grown by `pad`, with the atlas UVs ou0..ov1.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  float pad = 0.0f;
  float ou0 = 0.0f, ov0 = 0.0f, ou1 = 0.0f, ov1 = 0.0f;
};

// Decodes one UTF-8 code point at `i` and advances `i`; bad bytes give U+FFFD.
char32_t nextCodepoint(std::string_view s, size_t& i);

class FontLibrary {
 public:
  enum Face { Regular = 0, Bold = 1, Korean = 2, FaceCount = 3 };
  static constexpr int kAtlasSize = 2048;

  // The shared library, with the system fonts loaded on first use.
  static FontLibrary& shared();

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Loads a face from a TrueType file; false (and a log line) when it cannot be read.
  bool loadFace(Face face, const std::string& file);
  bool hasFace(Face face) const;
  // Loads DejaVu Sans, DejaVu Sans Bold and Nanum Gothic from the Debian font folders.
  void loadSystemFonts();

  // The face that draws this code point: the Latin face (bold or not) when it has the glyph,
  // else Nanum Gothic when it has it, else the Latin face's missing-glyph box.
  Face faceFor(char32_t cp, bool bold) const;

  // Width in pixels of the widest line at this pixel size (font size = em height).
  float measure(std::string_view text, float px, bool bold) const;
  float lineHeight(float px) const;
  float ascent(float px) const;

  // Lays the text out in a box (pixels, origin bottom-left, y up): lines are aligned
  // horizontally by `align` and the block is centred vertically. Appends to `out`.
  void layout(std::string_view text, float px, bool bold, const Rect& box, TextAlign align,
              std::vector<GlyphQuad>& out);
  // Where layout() puts the text in that box, from the fonts' metrics alone (not the atlas's
  // bitmaps, which may carry outlines): across, from the first pen position to the last advance
  // of the widest line; up and down, the glyphs' outline boxes. Empty (zero size) for no glyphs.
  Rect inkBox(std::string_view text, float px, bool bold, const Rect& box, TextAlign align) const;

  // The whole pixel size the glyphs of text at this size are rasterised at.
  static int rasterSizeFor(float px);
  // How far a glyph's outline reaches at this pixel size, in pixels.
  static float outlineRadius(float px);

  // The atlas: kAtlasSize² texels of two bytes, the glyph's coverage then its outline's.
  // `version` changes whenever pixels change; when it fills up it is cleared and glyphs are
  // made again.
  const std::vector<uint8_t>& atlasPixels() const { return atlas_; }
  uint64_t atlasVersion() const { return version_; }
  // The rows [top, bottom) changed since the last call (top == bottom: none); a backend that has
  // uploaded the atlas once sends only these.
  void takeChangedRows(int& top, int& bottom);

 private:
  struct FaceData;
  struct Glyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box from the pen, y down (stb's)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int pad = 0;  // texels of outline around the box
    float ou0 = 0, ov0 = 0, ou1 = 0, ov1 = 0;
  };
  const Glyph& glyph(Face face, int glyphIndex, int rasterPx);
  float lineWidth(std::string_view line, float px, bool bold) const;
  bool pack(int w, int h, int& x, int& y);

  std::unique_ptr<FaceData> faces_[FaceCount];
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<uint8_t> atlas_;
  std::vector<uint8_t> scratch_;  // one glyph's coverage while its outline is made
  std::vector<uint8_t> rowMax_, forward_, backward_;
  void runningMax(const uint8_t* in, int n, int half, uint8_t* out);
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  uint64_t version_ = 1;
  int changedTop_ = 0, changedBottom_ = kAtlasSize;
};

}  // namespace engine
