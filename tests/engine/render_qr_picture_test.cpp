// QR pictures: the three finder squares in their corners inside a white quiet zone, every
// module a square of texels, and a text too long for any QR code refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/qr_picture.h"

namespace {

bool dark(const engine::Picture& p, int x, int y) {
  return p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4] < 128;
}

}  // namespace

TEST(QrPicture, FinderSquaresSitInsideAQuietZoneAndModulesAreSquares) {
  const std::string link =
      "https://example.invalid/orcpass/#level=L1.25mCCUl4XuNg4GB44HJAlYWZhZ2BkZGJgZF5Ads9jgcc";
  for (int k : {1, 4, 6}) {
    SCOPED_TRACE("texels per module " + std::to_string(k));
    std::optional<engine::Picture> p = engine::makeQrPicture(link, k);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->width, p->height);
    ASSERT_EQ(p->width % k, 0);
    const int modules = p->width / k - 8;
    // Versions 1..40 are 21..177 modules, in steps of 4.
    EXPECT_GE(modules, 21);
    EXPECT_EQ((modules - 17) % 4, 0);
    auto module = [&](int mx, int my) { return dark(*p, (mx + 4) * k + k / 2, (my + 4) * k + k / 2); };
    // The quiet zone is white all round.
    for (int i = 0; i < p->width; ++i)
      for (int q = 0; q < 4 * k; ++q) {
        ASSERT_FALSE(dark(*p, i, q));
        ASSERT_FALSE(dark(*p, q, i));
        ASSERT_FALSE(dark(*p, i, p->width - 1 - q));
        ASSERT_FALSE(dark(*p, p->width - 1 - q, i));
      }
    // A finder: a dark 7x7 ring, a light ring inside it, a dark 3x3 centre.
    auto finderAt = [&](int ox, int oy) {
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
          const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
          const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
          if (module(ox + x, oy + y) != (ring || centre)) return false;
        }
      return true;
    };
    EXPECT_TRUE(finderAt(0, 0));
    EXPECT_TRUE(finderAt(modules - 7, 0));
    EXPECT_TRUE(finderAt(0, modules - 7));
    EXPECT_FALSE(finderAt(modules - 7, modules - 7));  // the fourth corner has none
    // Every texel of a module has the module's colour.
    for (int y = 0; y < k; ++y)
      for (int x = 0; x < k; ++x) EXPECT_TRUE(dark(*p, 4 * k + x, 4 * k + y));
  }
}

TEST(QrPicture, TextBeyondTheLargestCodeIsRefused) {
  EXPECT_FALSE(engine::makeQrPicture(std::string(3000, 'x')));
  EXPECT_TRUE(engine::makeQrPicture(std::string(500, 'x')));
}
