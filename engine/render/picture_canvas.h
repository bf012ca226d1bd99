#pragma once
// Painting a picture in code: a canvas of grey (or coloured) texels and the signed distances of a
// few shapes to paint with. The engine's own pictures and the game's are made with it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/pictures.h"

namespace engine {

struct PictureCanvas {
  Picture pic;
  PictureCanvas(int w, int h, uint8_t grey, uint8_t alpha) {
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

// Signed distances in texels, negative inside.
namespace picture_shapes {

inline float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

inline float roundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

inline float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - r;
}

}  // namespace picture_shapes

}  // namespace engine
