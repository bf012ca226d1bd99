// orc_icon DIR SIZE...: writes DIR/<S>x<S>/orcpass.png for each size: a ball on a patch of
// pitch, drawn from shapes (edges smoothed by 4x4 samples per pixel), so every size is sharp.
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

constexpr float kPi = 3.14159265f;

// Inside a rounded square of half-size 1 and corner radius r, in [-1, 1]^2.
bool inRoundedSquare(float x, float y, float r) {
  const float dx = std::max(std::abs(x) - (1.0f - r), 0.0f), dy = std::max(std::abs(y) - (1.0f - r), 0.0f);
  return dx * dx + dy * dy <= r * r;
}

// Inside the regular pentagon of circumradius rad centred on (cx, cy), turned by `turn`.
bool inPentagon(float x, float y, float cx, float cy, float rad, float turn) {
  const float apothem = rad * std::cos(kPi / 5.0f);
  for (int k = 0; k < 5; ++k) {
    const float a = turn + (2.0f * kPi * static_cast<float>(k) + kPi) / 5.0f;
    if ((x - cx) * std::cos(a) + (y - cy) * std::sin(a) > apothem) return false;
  }
  return true;
}

// The colour at a point of the icon, y downwards, both in [-1, 1].
Rgba shade(float x, float y) {
  if (!inRoundedSquare(x, y, 0.3f)) return {0, 0, 0, 0};
  // Mown stripes of the pitch, and its halfway line.
  const bool light = static_cast<int>(std::floor((y + 1.0f) * 3.0f)) % 2 == 0;
  Rgba c = light ? Rgba{0.26f, 0.62f, 0.25f, 1} : Rgba{0.21f, 0.53f, 0.21f, 1};
  if (std::abs(y - 0.55f) < 0.035f) c = {0.93f, 0.96f, 0.92f, 1};
  // The ball's shadow, then the ball with its patches.
  const float bx = 0.0f, by = -0.05f, br = 0.52f;
  const float sx = (x - 0.08f) / 1.0f, sy = (y - 0.55f) / 0.22f;
  if (sx * sx + sy * sy < br * br) c = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1};
  const float dx = x - bx, dy = y - by;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d > br) return c;
  if (d > br - 0.04f) return {0.12f, 0.12f, 0.14f, 1};  // outline
  const float patch = br * 0.3f;
  bool dark = inPentagon(x, y, bx, by, patch, -kPi / 2.0f);
  for (int k = 0; k < 5 && !dark; ++k) {
    const float a = -kPi / 2.0f + 2.0f * kPi * static_cast<float>(k) / 5.0f;
    dark = inPentagon(x, y, bx + std::cos(a) * br * 0.88f, by + std::sin(a) * br * 0.88f, patch * 0.9f, a);
  }
  if (dark) return {0.12f, 0.12f, 0.14f, 1};
  // A little light from the top left.
  const float lit = 1.0f - 0.18f * std::clamp((dx + dy) / br + 0.3f, 0.0f, 1.5f);
  return {0.97f * lit, 0.97f * lit, 0.95f * lit, 1};
}

std::vector<unsigned char> draw(int size) {
  constexpr int kSamples = 4;
  std::vector<unsigned char> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      std::array<float, 4> sum{};
      for (int sj = 0; sj < kSamples; ++sj) {
        for (int si = 0; si < kSamples; ++si) {
          const float x = (static_cast<float>(i) + (static_cast<float>(si) + 0.5f) / kSamples) / size * 2 - 1;
          const float y = (static_cast<float>(j) + (static_cast<float>(sj) + 0.5f) / kSamples) / size * 2 - 1;
          const Rgba c = shade(x, y);
          // Premultiplied, so edges against the transparent corners do not darken.
          sum[0] += c.r * c.a;
          sum[1] += c.g * c.a;
          sum[2] += c.b * c.a;
          sum[3] += c.a;
        }
      }
      unsigned char* p =
          &px[(static_cast<size_t>(j) * static_cast<size_t>(size) + static_cast<size_t>(i)) * 4];
      const float a = sum[3];
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<unsigned char>(a > 0 ? std::lround(std::clamp(sum[k] / a, 0.0f, 1.0f) * 255) : 0);
      p[3] = static_cast<unsigned char>(std::lround(a / (kSamples * kSamples) * 255));
    }
  }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: orc_icon DIR SIZE...\n");
    return 2;
  }
  for (int n = 2; n < argc; ++n) {
    const int size = std::atoi(argv[n]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "orc_icon: size \"%s\" is not from 16 to 1024\n", argv[n]);
      return 2;
    }
    const std::string s = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / (s + "x" + s);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / "orcpass.png").string();
    const std::vector<unsigned char> px = draw(size);
    if (!stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4)) {
      std::fprintf(stderr, "orc_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
