#include "engine/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"

namespace engine {

struct FontLibrary::FaceData {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

char32_t nextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = (c >= 0xF0 && c < 0xF8) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

FontLibrary& FontLibrary::shared() {
  static FontLibrary lib;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    lib.loadSystemFonts();
  }
  return lib;
}

FontLibrary::FontLibrary() : atlas_(static_cast<size_t>(kAtlasSize) * kAtlasSize * 2, 0) {
  glyphs_.reserve(512);
}

// Up to 32 px every whole size has glyphs of its own; above, sizes step by an eighth of an octave
// and the glyphs are scaled the last few per cent. A banner that grows across the screen would
// otherwise make a set of glyphs (and their outlines) for every pixel size it passes, filling the
// atlas and starting it over on every play.
int FontLibrary::rasterSizeFor(float px) {
  constexpr int kExactUpTo = 32;
  const int whole = std::clamp(static_cast<int>(std::lround(px)), 4, 200);
  if (whole <= kExactUpTo) return whole;
  const double steps = std::round(std::log2(static_cast<double>(px) / kExactUpTo) * 8.0);
  return std::clamp(static_cast<int>(std::lround(kExactUpTo * std::exp2(steps / 8.0))), kExactUpTo, 200);
}

// out[x] = the largest of in[x - half .. x + half] (nothing past the ends): the running maximum
// of van Herk and Gil and Werman, blocks of the window's length scanned forward and back.
void FontLibrary::runningMax(const uint8_t* in, int n, int half, uint8_t* out) {
  if (half == 0) {
    std::copy(in, in + n, out);
    return;
  }
  const int k = 2 * half + 1, m = n + 2 * half;  // the row with `half` clear texels either side
  forward_.resize(static_cast<size_t>(m));
  backward_.resize(static_cast<size_t>(m));
  const auto at = [&](int i) -> uint8_t { return i >= half && i < half + n ? in[i - half] : 0; };
  for (int i = 0; i < m; ++i)
    forward_[static_cast<size_t>(i)] =
        i % k == 0 ? at(i) : std::max(forward_[static_cast<size_t>(i - 1)], at(i));
  for (int i = m - 1; i >= 0; --i)
    backward_[static_cast<size_t>(i)] =
        i == m - 1 || (i + 1) % k == 0 ? at(i) : std::max(backward_[static_cast<size_t>(i + 1)], at(i));
  // The window of out[x] is [x, x + 2 half] in the widened row.
  for (int x = 0; x < n; ++x)
    out[x] = std::max(backward_[static_cast<size_t>(x)], forward_[static_cast<size_t>(x + 2 * half)]);
}

void FontLibrary::takeChangedRows(int& top, int& bottom) {
  top = changedTop_;
  bottom = std::max(changedTop_, changedBottom_);
  changedTop_ = kAtlasSize;
  changedBottom_ = 0;
}

// The outline's width: a pixel at small sizes, growing with the text.
float FontLibrary::outlineRadius(float px) { return std::max(1.0f, px / 18.0f); }
FontLibrary::~FontLibrary() = default;

bool FontLibrary::loadFace(Face face, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    logWarning("fonts: cannot open " + file);
    return false;
  }
  auto data = std::make_unique<FaceData>();
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  data->bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
  in.read(reinterpret_cast<char*>(data->bytes.data()), static_cast<std::streamsize>(data->bytes.size()));
  int offset = stbtt_GetFontOffsetForIndex(data->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&data->info, data->bytes.data(), offset)) {
    logWarning("fonts: " + file + " is not a TrueType font");
    return false;
  }
  stbtt_GetFontVMetrics(&data->info, &data->ascent, &data->descent, &data->lineGap);
  faces_[face] = std::move(data);
  return true;
}

bool FontLibrary::hasFace(Face face) const { return faces_[face] != nullptr; }

void FontLibrary::loadSystemFonts() {
  loadFace(Regular, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  loadFace(Bold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  loadFace(Korean, "/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
}

FontLibrary::Face FontLibrary::faceFor(char32_t cp, bool bold) const {
  Face latin = bold && faces_[Bold] ? Bold : Regular;
  if (!faces_[latin]) latin = faces_[Bold] ? Bold : Regular;
  if (faces_[latin] && stbtt_FindGlyphIndex(&faces_[latin]->info, static_cast<int>(cp)) != 0) return latin;
  if (faces_[Korean] && stbtt_FindGlyphIndex(&faces_[Korean]->info, static_cast<int>(cp)) != 0) return Korean;
  return faces_[latin] ? latin : Korean;
}

// Every face is scaled so its em is `px` high; line metrics come from the Latin face so mixed
// lines keep one baseline.
float FontLibrary::ascent(float px) const {
  const FaceData* f = faces_[Regular] ? faces_[Regular].get() : faces_[Korean].get();
  if (!f) return 0.0f;
  return static_cast<float>(f->ascent) * stbtt_ScaleForMappingEmToPixels(&f->info, px);
}

float FontLibrary::lineHeight(float px) const {
  const FaceData* f = faces_[Regular] ? faces_[Regular].get() : faces_[Korean].get();
  if (!f) return px;
  return static_cast<float>(f->ascent - f->descent + f->lineGap) *
         stbtt_ScaleForMappingEmToPixels(&f->info, px);
}

float FontLibrary::lineWidth(std::string_view line, float px, bool bold) const {
  float width = 0.0f;
  int prevGlyph = 0;
  Face prevFace = FaceCount;
  for (size_t i = 0; i < line.size();) {
    char32_t cp = nextCodepoint(line, i);
    Face face = faceFor(cp, bold);
    const FaceData* f = faces_[face].get();
    if (!f) continue;
    float scale = stbtt_ScaleForMappingEmToPixels(&f->info, px);
    int g = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
    if (face == prevFace && prevGlyph)
      width += static_cast<float>(stbtt_GetGlyphKernAdvance(&f->info, prevGlyph, g)) * scale;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f->info, g, &advance, &bearing);
    width += static_cast<float>(advance) * scale;
    prevGlyph = g;
    prevFace = face;
  }
  return width;
}

float FontLibrary::measure(std::string_view text, float px, bool bold) const {
  float widest = 0.0f;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    widest = std::max(widest, lineWidth(text.substr(start, end - start), px, bold));
    start = end + 1;
  }
  return widest;
}

bool FontLibrary::pack(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

const FontLibrary::Glyph& FontLibrary::glyph(Face face, int glyphIndex, int rasterPx) {
  uint64_t key = (static_cast<uint64_t>(face) << 48) | (static_cast<uint64_t>(rasterPx) << 32) |
                 static_cast<uint32_t>(glyphIndex);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  const FaceData* f = faces_[face].get();
  float scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(rasterPx));
  Glyph g;
  stbtt_GetGlyphBitmapBox(&f->info, glyphIndex, scale, scale, &g.x0, &g.y0, &g.x1, &g.y1);
  int w = g.x1 - g.x0, h = g.y1 - g.y0;
  if (w > 0 && h > 0) {
    // The glyph's cell: its box and a border as wide as its outline reaches, plus a texel clear
    // of it so neighbours never bleed in.
    const float radius = outlineRadius(static_cast<float>(rasterPx));
    const int pad = static_cast<int>(std::ceil(radius)) + 1;
    const int cw = w + 2 * pad, ch = h + 2 * pad;
    int ax = 0, ay = 0;
    if (!pack(cw, ch, ax, ay)) {
      // Full: start over. Text laid out earlier this frame may show blank for one frame.
      std::fill(atlas_.begin(), atlas_.end(), 0);
      glyphs_.clear();
      changedTop_ = 0;
      changedBottom_ = kAtlasSize;
      shelfX_ = shelfY_ = 1;
      shelfH_ = 0;
      if (!pack(cw, ch, ax, ay)) return glyphs_[key];
    }
    scratch_.assign(static_cast<size_t>(cw) * static_cast<size_t>(ch), 0);
    stbtt_MakeGlyphBitmap(&f->info, &scratch_[static_cast<size_t>(pad) * cw + static_cast<size_t>(pad)], w, h,
                          cw, scale, scale, glyphIndex);
    // The outline: the coverage grown by a disc of the radius (its edge as soft as the glyph's),
    // and steepened, so it reads as dark and crisp as eight dark copies of the glyph laid round it
    // did. The disc is taken a row at a time: each of its rows is a running maximum along the
    // glyph's rows, so a big glyph costs its area times the disc's height, not its area.
    const int reach = std::min(static_cast<int>(std::floor(radius + 0.5f)), pad - 1);
    const float r2 = (radius + 0.5f) * (radius + 0.5f);
    int span[64];
    for (int dy = -reach; dy <= reach; ++dy)
      span[dy + reach] =
          static_cast<int>(std::floor(std::sqrt(std::max(0.0f, r2 - static_cast<float>(dy * dy)))));
    const size_t cells = static_cast<size_t>(cw) * static_cast<size_t>(ch);
    rowMax_.assign(cells * static_cast<size_t>(reach + 1), 0);
    for (int half = 0; half <= reach; ++half)
      for (int y = 0; y < ch; ++y)
        runningMax(&scratch_[static_cast<size_t>(y) * cw], cw, half,
                   &rowMax_[cells * static_cast<size_t>(half) + static_cast<size_t>(y) * cw]);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        int grown = 0;
        for (int dy = std::max(-reach, -y); dy <= std::min(reach, ch - 1 - y); ++dy)
          grown = std::max<int>(grown, rowMax_[cells * static_cast<size_t>(span[dy + reach]) +
                                               static_cast<size_t>(y + dy) * cw + static_cast<size_t>(x)]);
        uint8_t* texel =
            &atlas_[(static_cast<size_t>(ay + y) * kAtlasSize + static_cast<size_t>(ax + x)) * 2];
        texel[0] = scratch_[static_cast<size_t>(y) * cw + static_cast<size_t>(x)];
        texel[1] = static_cast<uint8_t>(std::min(255, grown * 3 / 2));
      }
    const float inv = 1.0f / kAtlasSize;
    g.u0 = static_cast<float>(ax + pad) * inv;
    g.v0 = static_cast<float>(ay + pad) * inv;
    g.u1 = static_cast<float>(ax + pad + w) * inv;
    g.v1 = static_cast<float>(ay + pad + h) * inv;
    g.pad = pad;
    changedTop_ = std::min(changedTop_, ay);
    changedBottom_ = std::max(changedBottom_, ay + ch);
    g.ou0 = static_cast<float>(ax) * inv;
    g.ov0 = static_cast<float>(ay) * inv;
    g.ou1 = static_cast<float>(ax + cw) * inv;
    g.ov1 = static_cast<float>(ay + ch) * inv;
    ++version_;
  }
  return glyphs_[key] = g;
}

void FontLibrary::layout(std::string_view text, float px, bool bold, const Rect& box, TextAlign align,
                         std::vector<GlyphQuad>& out) {
  if (px <= 0.0f) return;
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  float lh = lineHeight(px);
  // Centre the block: the first baseline sits one ascent below the block's top.
  float blockTop = box.y + box.height * 0.5f + lh * static_cast<float>(lines) * 0.5f;
  float baseline = blockTop - ascent(px);
  // Glyphs are rasterised at a whole pixel size and scaled to the exact one.
  int rasterPx = rasterSizeFor(px);
  float k = px / static_cast<float>(rasterPx);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    float w = lineWidth(line, px, bold);
    float pen = align == TextAlign::Left    ? box.x
                : align == TextAlign::Right ? box.x + box.width - w
                                            : box.x + (box.width - w) * 0.5f;
    int prevGlyph = 0;
    Face prevFace = FaceCount;
    for (size_t i = 0; i < line.size();) {
      char32_t cp = nextCodepoint(line, i);
      Face face = faceFor(cp, bold);
      const FaceData* f = faces_[face].get();
      if (!f) continue;
      float scale = stbtt_ScaleForMappingEmToPixels(&f->info, px);
      int gi = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
      if (face == prevFace && prevGlyph)
        pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&f->info, prevGlyph, gi)) * scale;
      const Glyph& g = glyph(face, gi, rasterPx);
      if (g.x1 > g.x0) {
        float x0 = std::round(pen) + static_cast<float>(g.x0) * k;
        out.push_back({x0, baseline - static_cast<float>(g.y1) * k, x0 + static_cast<float>(g.x1 - g.x0) * k,
                       baseline - static_cast<float>(g.y0) * k, g.u0, g.v1, g.u1, g.v0,
                       static_cast<float>(g.pad) * k, g.ou0, g.ov1, g.ou1, g.ov0});
      }
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&f->info, gi, &advance, &bearing);
      pen += static_cast<float>(advance) * scale;
      prevGlyph = gi;
      prevFace = face;
    }
    baseline -= lh;
    start = end + 1;
  }
}

}  // namespace engine

namespace engine {

Rect FontLibrary::inkBox(std::string_view text, float px, bool bold, const Rect& box, TextAlign align) const {
  if (px <= 0.0f) return {box.x, box.y, 0.0f, 0.0f};
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  const float lh = lineHeight(px);
  // The same block placement as layout().
  const float blockTop = box.y + box.height * 0.5f + lh * static_cast<float>(lines) * 0.5f;
  float baseline = blockTop - ascent(px);
  float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
  bool any = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const float w = lineWidth(line, px, bold);
    const float pen = align == TextAlign::Left    ? box.x
                      : align == TextAlign::Right ? box.x + box.width - w
                                                  : box.x + (box.width - w) * 0.5f;
    for (size_t i = 0; i < line.size();) {
      const char32_t cp = nextCodepoint(line, i);
      const FaceData* f = faces_[faceFor(cp, bold)].get();
      if (!f) continue;
      const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, px);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // A space has no outline box: it widens the line (the advance) but not the ink's height.
      if (!stbtt_GetGlyphBox(&f->info, stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp)), &x0, &y0, &x1,
                             &y1))
        continue;
      const float lo = baseline + static_cast<float>(y0) * scale,
                  hi = baseline + static_cast<float>(y1) * scale;
      if (!any) {
        left = pen;
        right = pen + w;
        bottom = lo;
        top = hi;
        any = true;
      }
      left = std::min(left, pen);
      right = std::max(right, pen + w);
      bottom = std::min(bottom, lo);
      top = std::max(top, hi);
    }
    baseline -= lh;
    start = end + 1;
  }
  if (!any) return {box.x, box.y, 0.0f, 0.0f};
  return {left, bottom, right - left, top - bottom};
}

}  // namespace engine
