#include "engine/render/pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

struct Canvas {
  Picture pic;
  Canvas(int w, int h, uint8_t grey, uint8_t alpha) {
    pic.width = w;
    pic.height = h;
    pic.rgba.assign(static_cast<size_t>(w * h * 4), 0);
    for (int i = 0; i < w * h; ++i) set(i, grey, grey, grey, alpha);
  }
  void set(int i, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &pic.rgba[static_cast<size_t>(i) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
  }
  void setGrey(int x, int y, float grey, float alpha) {
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    set(y * pic.width + x, q(grey), q(grey), q(grey), q(alpha));
  }
  // Paints a shape given by a signed distance (pixels, negative inside) over what is there.
  template <class Sdf>
  void paint(Sdf sdf, float grey, float alpha = 1.0f) {
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        float d = sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * alpha;
        if (cover <= 0.0f) continue;
        uint8_t* p = &pic.rgba[static_cast<size_t>(y * pic.width + x) * 4];
        float a0 = p[3] / 255.0f, g0 = p[0] / 255.0f;
        float a = cover + a0 * (1.0f - cover);
        float g = a > 0.0f ? (grey * cover + g0 * a0 * (1.0f - cover)) / a : grey;
        setGrey(x, y, g, a);
      }
  }
};

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float roundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - r;
}

// Cheap repeatable noise so the grass is not perfectly flat.
float hashNoise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

Picture make(std::string_view name) {
  if (name.empty() || name == "white") return Canvas(4, 4, 255, 255).pic;
  if (name == "stripes") {
    // Vertical stripes, white and grey: the material colour tints both.
    Canvas c(64, 64, 255, 255);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) c.setGrey(x, y, (x / 8) % 2 ? 0.55f : 1.0f, 1.0f);
    c.pic.repeat = true;
    return c.pic;
  }
  if (name == "checker") {
    Canvas c(64, 64, 255, 255);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) c.setGrey(x, y, ((x / 8) + (y / 8)) % 2 ? 0.6f : 1.0f, 1.0f);
    c.pic.repeat = true;
    return c.pic;
  }
  if (name == "grass") {
    // Mowing bands across the length (v), with a little grain.
    Canvas c(64, 128, 255, 255);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 64; ++x) {
        float band = (y / 16) % 2 ? 0.86f : 1.0f;
        c.setGrey(x, y, band - 0.06f * hashNoise(x, y), 1.0f);
      }
    c.pic.repeat = true;
    return c.pic;
  }
  if (name == "round") {
    Canvas c(64, 64, 255, 0);
    c.paint([](float x, float y) { return circle(x, y, 32, 32, 30); }, 1.0f);
    return c.pic;
  }
  if (name == "ring") {
    Canvas c(64, 64, 255, 0);
    c.paint([](float x, float y) { return std::abs(circle(x, y, 32, 32, 26)) - 4.0f; }, 1.0f);
    return c.pic;
  }
  if (name == "blob") {
    // Soft dark-to-clear disc: shadows.
    Canvas c(64, 64, 0, 0);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f) / 32.0f;
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        c.setGrey(x, y, 0.0f, a * a * (3.0f - 2.0f * a));
      }
    return c.pic;
  }
  if (name == "pause") {
    Canvas c(64, 64, 255, 0);
    c.paint([](float x, float y) { return roundedBox(x, y, 22, 32, 7, 22, 3); }, 1.0f);
    c.paint([](float x, float y) { return roundedBox(x, y, 42, 32, 7, 22, 3); }, 1.0f);
    return c.pic;
  }
  if (name == "hand") {
    // A pointing hand: dark outline, white fill; the fingertip is at the top centre.
    Canvas c(64, 64, 255, 0);
    auto shape = [](float x, float y, float grow) {
      float palm = roundedBox(x, y, 34, 44, 14 + grow, 13 + grow, 6);
      float finger = segment(x, y, 30, 10, 30, 36, 5 + grow);
      float thumb = segment(x, y, 20, 38, 12, 30, 4 + grow);
      return std::min({palm, finger, thumb});
    };
    c.paint([&](float x, float y) { return shape(x, y, 2.5f); }, 0.1f);
    c.paint([&](float x, float y) { return shape(x, y, 0.0f); }, 1.0f);
    return c.pic;
  }
  if (name == "panel") {
    Canvas c(64, 64, 255, 0);
    c.paint([](float x, float y) { return roundedBox(x, y, 32, 32, 31, 31, 12); }, 0.75f);
    c.paint([](float x, float y) { return roundedBox(x, y, 32, 32, 28, 28, 9); }, 1.0f);
    c.pic.border = 16;
    return c.pic;
  }
  if (name == "button") {
    // Rounded, lit from above, with a darker rim at the bottom.
    Canvas c(64, 64, 255, 0);
    c.paint([](float x, float y) { return roundedBox(x, y, 32, 33, 31, 30, 14); }, 0.55f);
    c.paint([](float x, float y) { return roundedBox(x, y, 32, 30, 29, 27, 12); }, 1.0f);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &c.pic.rgba[static_cast<size_t>(y * 64 + x) * 4];
        if (p[0] > 250 && y > 30) {
          float g = 1.0f - 0.12f * static_cast<float>(y - 30) / 30.0f;
          c.setGrey(x, y, g, p[3] / 255.0f);
        }
      }
    c.pic.border = 18;
    return c.pic;
  }
  if (name == "exclamation") {
    Canvas c(64, 64, 255, 0);
    c.paint([](float x, float y) { return segment(x, y, 32, 10, 32, 34, 6.5f); }, 1.0f);
    c.paint([](float x, float y) { return circle(x, y, 32, 52, 6.0f); }, 1.0f);
    return c.pic;
  }
  if (name == "arrow") {
    // A chevron pointing up the picture (+v).
    Canvas c(64, 64, 255, 0);
    c.paint(
        [](float x, float y) {
          return std::min(segment(x, y, 32, 12, 12, 36, 6), segment(x, y, 32, 12, 52, 36, 6));
        },
        1.0f);
    c.paint([](float x, float y) { return segment(x, y, 32, 16, 32, 54, 6); }, 1.0f);
    return c.pic;
  }
  if (name == "cross") {
    Canvas c(64, 64, 255, 0);
    c.paint(
        [](float x, float y) {
          return std::min(segment(x, y, 14, 14, 50, 50, 6), segment(x, y, 50, 14, 14, 50, 6));
        },
        1.0f);
    return c.pic;
  }
  if (name == "coin") {
    // Gold of its own: a coin is never any other colour, so a white tint keeps it gold.
    Canvas c(64, 64, 255, 0);
    c.paint([](float x, float y) { return circle(x, y, 32, 32, 30); }, 0.62f);
    c.paint([](float x, float y) { return circle(x, y, 32, 32, 24); }, 0.95f);
    c.paint([](float x, float y) { return roundedBox(x, y, 32, 32, 4, 14, 2); }, 0.7f);
    for (size_t i = 0; i < c.pic.rgba.size(); i += 4) {
      float g = c.pic.rgba[i] / 255.0f;
      c.pic.rgba[i + 0] = static_cast<uint8_t>(std::lround(255.0f * g));
      c.pic.rgba[i + 1] = static_cast<uint8_t>(std::lround(200.0f * g));
      c.pic.rgba[i + 2] = static_cast<uint8_t>(std::lround(40.0f * g));
    }
    return c.pic;
  }
  return {};
}

struct Entry {
  std::string name;
  Picture picture;
};

std::vector<std::unique_ptr<Entry>>& registry() {
  static std::vector<std::unique_ptr<Entry>> r;
  return r;
}

}  // namespace

uint32_t Picture::pixel(int x, int y) const {
  const uint8_t* p = &rgba[static_cast<size_t>(y * width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool isKnownPicture(std::string_view name) { return make(name).width > 0; }

Picture makePicture(std::string_view name) {
  Picture p = make(name);
  return p.width > 0 ? p : make("");
}

int pictureId(std::string_view name) {
  auto& r = registry();
  if (r.empty()) r.push_back(std::make_unique<Entry>(Entry{"", make("")}));
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i]->name == name) return static_cast<int>(i);
  Picture p = make(name);
  if (p.width == 0) {
    logWarning("render: no picture named '" + std::string(name) + "', drawing plain white");
    p = make("");
  }
  r.push_back(std::make_unique<Entry>(Entry{std::string(name), std::move(p)}));
  return static_cast<int>(r.size() - 1);
}

const Picture& pictureById(int id) {
  auto& r = registry();
  if (r.empty()) pictureId("");
  if (id < 0 || static_cast<size_t>(id) >= r.size()) return r[0]->picture;
  return r[static_cast<size_t>(id)]->picture;
}

int pictureCount() { return static_cast<int>(registry().size()); }

}  // namespace engine
