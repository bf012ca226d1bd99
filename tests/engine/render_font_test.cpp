// Glyph layout with the system fonts: widths, per-glyph face choice, alignment, UTF-8.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/font_atlas.h"

using namespace engine;

namespace {
// The width and layout tests need real glyphs, so they skip unless both files exist: DejaVu covers
// the Latin text, NanumGothic the Hangul.
bool haveFonts() {
  return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") &&
         std::filesystem::exists("/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
}

// Needs at least one quad: an empty list leaves the start values in place and gives a width of
// -2e9.
Rect bounds(const std::vector<GlyphQuad>& q) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const GlyphQuad& g : q) {
    x0 = std::min(x0, g.x0);
    y0 = std::min(y0, g.y0);
    x1 = std::max(x1, g.x1);
    y1 = std::max(y1, g.y1);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

TEST(RenderFont, Utf8DecodesAndRejectsBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> cps;
  };
  // Two-byte example: 0xC3 carries the bits 3 and 0xA9 the bits 0x29, so 3 * 64 + 41 = 233 = 0xE9.
  const Case cases[] = {
      {"Ab", {U'A', U'b'}},         {"\xea\xb3\xa8\xeb\x93\x9c", {0xACE8, 0xB4DC}},  // a Korean word
      {"\xc3\xa9!", {0xE9, U'!'}},  {"\xf0\x9f\x8e\x89", {0x1F389}},
      {"\x80x", {0xFFFD, U'x'}},     // a stray continuation byte
      {"\xe0\x41", {0xFFFD, U'A'}},  // a cut-off sequence keeps the next character
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // The loop has no increment of its own; nextCodepoint moves i forward. It has to consume at
    // least one byte even on broken input, or this would not end.
    for (size_t i = 0; i < c.text.size();) got.push_back(nextCodepoint(c.text, i));
    EXPECT_EQ(got, c.cps) << c.text;
  }
}

TEST(RenderFont, FacesArePickedPerGlyphByCoverage) {
  if (!haveFonts()) GTEST_SKIP() << "system fonts missing";
  FontLibrary& f = FontLibrary::shared();
  EXPECT_EQ(f.faceFor(U'A', false), FontLibrary::Regular);
  EXPECT_EQ(f.faceFor(U'A', true), FontLibrary::Bold);
  EXPECT_EQ(f.faceFor(0xACE8, false), FontLibrary::Korean);  // DejaVu has no Hangul
  // Coverage goes before weight: asking for bold still lands on the Korean face.
  EXPECT_EQ(f.faceFor(0xACE8, true), FontLibrary::Korean);
  // A mixed line gets glyphs from both faces, each with real width.
  std::string mixed = "Gold \xea\xb3\xa8\xeb\x93\x9c";
  // The two Hangul syllables must add more than 24 px between them, so a missing glyph of zero
  // width would not pass.
  EXPECT_GT(f.measure(mixed, 24, false), f.measure("Gold ", 24, false) + 24.0f);
}

TEST(RenderFont, WidthsAddUpAndScaleWithSize) {
  if (!haveFonts()) GTEST_SKIP() << "system fonts missing";
  FontLibrary& f = FontLibrary::shared();
  float one = f.measure("H", 20, false);
  EXPECT_GT(one, 10.0f);
  EXPECT_LT(one, 20.0f);
  // The tolerance leaves room for float error only, so advances must add up and scale linearly:
  // twice the letters at twice the size is 8 times one H at size 20.
  EXPECT_NEAR(f.measure("HHHH", 20, false), 4.0f * one, 1e-3f);
  EXPECT_NEAR(f.measure("HHHH", 40, false), 8.0f * one, 1e-3f);
  EXPECT_GT(f.measure("HHHH", 20, true), f.measure("HHHH", 20, false));  // bold is wider
  EXPECT_FLOAT_EQ(f.measure("", 20, false), 0.0f);
  // The widest line counts.
  EXPECT_NEAR(f.measure("HH\nHHHH\nH", 20, false), 4.0f * one, 1e-3f);
}

TEST(RenderFont, LayoutAlignsInsideTheBox) {
  if (!haveFonts()) GTEST_SKIP() << "system fonts missing";
  FontLibrary& f = FontLibrary::shared();
  const Rect box{100, 50, 400, 80};
  std::vector<GlyphQuad> left, centre, right;
  f.layout("Pass!", 32, false, box, TextAlign::Left, left);
  f.layout("Pass!", 32, false, box, TextAlign::Center, centre);
  f.layout("Pass!", 32, false, box, TextAlign::Right, right);
  ASSERT_EQ(left.size(), 5u);
  ASSERT_EQ(centre.size(), 5u);
  float w = f.measure("Pass!", 32, false);
  Rect l = bounds(left), c = bounds(centre), r = bounds(right);
  EXPECT_NEAR(l.x, box.x, 3.0f);
  EXPECT_NEAR(r.x + r.width, box.x + box.width, 7.0f);  // less the "!"'s right bearing
  EXPECT_NEAR(c.x + c.width * 0.5f, box.x + box.width * 0.5f, 3.0f);
  EXPECT_NEAR(r.x - l.x, box.width - w, 1.5f);
  // Vertically centred: the ink sits around the box's middle.
  EXPECT_NEAR(c.y + c.height * 0.5f, box.y + box.height * 0.5f, 6.0f);
  // Two lines stack downward, one line height apart.
  std::vector<GlyphQuad> two;
  f.layout("H\nH", 32, false, box, TextAlign::Left, two);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[0].y0 - two[1].y0, f.lineHeight(32), 1e-3f);
  // Glyph UVs point at inked texels of the atlas.
  const GlyphQuad& g = two[0];
  int u = static_cast<int>((g.u0 + g.u1) * 0.5f * FontLibrary::kAtlasSize);
  int v = static_cast<int>((g.v0 + g.v1) * 0.5f * FontLibrary::kAtlasSize);
  int inked = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -6; dx <= 6; ++dx)
      inked += f.atlasPixels()[static_cast<size_t>((v + dy) * FontLibrary::kAtlasSize + u + dx) * 2] > 128;
  EXPECT_GT(inked, 0);
}

TEST(RenderFont, MissingFontFilesAreReportedNotFatal) {
  // A local library rather than shared(), so the failed load cannot disturb the faces other tests
  // use.
  FontLibrary f;
  EXPECT_FALSE(f.loadFace(FontLibrary::Regular, "/nonexistent/font.ttf"));
  EXPECT_FALSE(f.hasFace(FontLibrary::Regular));
  // Without a face, text measures as zero and lays out to no quads; callers get an empty result
  // instead of an error.
  EXPECT_FLOAT_EQ(f.measure("abc", 20, false), 0.0f);
  std::vector<GlyphQuad> q;
  f.layout("abc", 20, false, {0, 0, 100, 20}, TextAlign::Center, q);
  EXPECT_TRUE(q.empty());
}

// The outline lives in the atlas's second channel: round every glyph, as far as its radius at
// that size, inside the glyph's own cell and nowhere past it (no bleed into a neighbour).
TEST(RenderFont, EachGlyphCarriesItsOutlineInItsCell) {
  if (!haveFonts()) GTEST_SKIP() << "system fonts missing";
  FontLibrary f;
  f.loadSystemFonts();
  const auto texel = [&](int x, int y, int channel) {
    return f.atlasPixels()[static_cast<size_t>(y * FontLibrary::kAtlasSize + x) * 2 +
                           static_cast<size_t>(channel)];
  };
  for (float px : {12.0f, 36.0f, 90.0f}) {
    std::vector<GlyphQuad> q;
    f.layout("Ig", px, true, {0, 0, 400, 200}, TextAlign::Left, q);
    ASSERT_EQ(q.size(), 2u) << px;
    for (const GlyphQuad& g : q) {
      const float s = FontLibrary::kAtlasSize;
      const int ix0 = static_cast<int>(std::lround(g.u0 * s)), ix1 = static_cast<int>(std::lround(g.u1 * s));
      const int iy0 = static_cast<int>(std::lround(g.v1 * s)), iy1 = static_cast<int>(std::lround(g.v0 * s));
      const int cx0 = static_cast<int>(std::lround(g.ou0 * s)),
                cx1 = static_cast<int>(std::lround(g.ou1 * s));
      const int cy0 = static_cast<int>(std::lround(g.ov1 * s)),
                cy1 = static_cast<int>(std::lround(g.ov0 * s));
      // The cell holds the ink box with the outline's border round it, `pad` pixels wide.
      EXPECT_EQ(ix0 - cx0, cx1 - ix1) << px;
      EXPECT_NEAR(static_cast<float>(ix0 - cx0), g.pad, 0.5f) << px;
      EXPECT_GE(g.pad, FontLibrary::outlineRadius(px)) << px;
      int rimOnly = 0;
      for (int y = cy0; y < cy1; ++y)
        for (int x = cx0; x < cx1; ++x) {
          EXPECT_GE(texel(x, y, 1), texel(x, y, 0)) << "the outline covers the glyph, px " << px;
          const bool inInk = x >= ix0 && x < ix1 && y >= iy0 && y < iy1;
          if (!inInk && texel(x, y, 0) == 0 && texel(x, y, 1) > 128) ++rimOnly;
          if (x == cx0 || x == cx1 - 1 || y == cy0 || y == cy1 - 1) {
            EXPECT_EQ(texel(x, y, 1), 0) << "the cell's edge stays clear, px " << px;
          }
        }
      EXPECT_GT(rimOnly, 0) << "a dark rim outside the ink, px " << px;
    }
  }
}

// The outline's border grows the quad, never the pen's steps: glyphs stand one advance apart and
// their ink boxes keep their own width.
TEST(RenderFont, OutlineLeavesAdvancesAlone) {
  if (!haveFonts()) GTEST_SKIP() << "system fonts missing";
  FontLibrary& f = FontLibrary::shared();
  for (float px : {14.0f, 40.0f, 120.0f}) {
    std::vector<GlyphQuad> q;
    f.layout("HH", px, false, {0, 0, 800, 200}, TextAlign::Left, q);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_NEAR(q[1].x0 - q[0].x0, f.measure("H", px, false), 1.0f) << px;  // the pen is rounded
    EXPECT_LT(q[0].x1 - q[0].x0, f.measure("H", px, false)) << px;
    EXPECT_GT(q[0].pad, 0.0f) << px;
  }
}
