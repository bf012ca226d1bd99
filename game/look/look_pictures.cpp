#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/picture_canvas.h"
#include "game/look/look_data.h"

using engine::Picture;
using Canvas = engine::PictureCanvas;
using namespace engine::picture_shapes;

namespace {

struct Vec3f {
  float x, y, z;
};
float dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3f add(const Vec3f& a, const Vec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3f normalised(const Vec3f& a) {
  const float l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

// A kit sheet, 64 x 128: the shirt in the upper half, the shorts in the lower half, so one picture
// dresses both (a shirt material shows v 0..0.5, a shorts material v 0.5..1). Across the shirt, u
// runs once round the body: 0 the right side, 0.25 the chest, 0.5 the left side, 0.75 the back.
// Shorts designs keep to vertical lines, since boxes and screen pictures run v opposite ways.
struct Rgb {
  float r, g, b;
};

template <class Shirt, class Shorts>
Picture kitSheet(Shirt shirt, Shorts shorts) {
  Canvas c(64, 128, 255, 255);
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 64; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / 64.0f;
      float v = (static_cast<float>(y % 64) + 0.5f) / 64.0f;
      Rgb k = y < 64 ? shirt(u, v) : shorts(u, v);
      c.set(y * 64 + x, q(k.r), q(k.g), q(k.b), 255);
    }
  return c.pic;
}

// The seven kits. Kit 0 is the side's home kit: plain blue shirts, white shorts.
Picture uniformKit(int n) {
  const Rgb blue{0.12f, 0.36f, 0.95f}, white{0.95f, 0.95f, 0.98f}, red{0.86f, 0.1f, 0.12f},
      black{0.1f, 0.1f, 0.12f}, green{0.1f, 0.55f, 0.25f}, orange{1.0f, 0.5f, 0.05f},
      purple{0.45f, 0.18f, 0.7f}, gold{1.0f, 0.8f, 0.15f}, sky{0.45f, 0.75f, 1.0f}, navy{0.08f, 0.12f, 0.35f};
  auto plain = [](Rgb k) { return [k](float, float) { return k; }; };
  // Shorts with a stripe down each side (u 0 and 0.5 are the shorts' two sides in a front view).
  auto sideStripe = [](Rgb base, Rgb stripe) {
    return [base, stripe](float u, float) { return u < 0.1f || u > 0.9f ? stripe : base; };
  };
  switch (n) {
    case 0:
      return kitSheet(plain(blue), plain(white));
    case 1:  // red and white vertical stripes
      return kitSheet([=](float u, float) { return static_cast<int>(u * 10.0f) % 2 ? white : red; },
                      plain(black));
    case 2:  // green and white hoops
      return kitSheet([=](float, float v) { return static_cast<int>(v * 6.0f) % 2 ? white : green; },
                      sideStripe(white, green));
    case 3:  // orange and black halves, split down the chest and the back
      return kitSheet([=](float u, float) { return u > 0.25f && u < 0.75f ? black : orange; },
                      sideStripe(black, orange));
    case 4:  // purple with a broad white band across the chest
      return kitSheet([=](float, float v) { return v > 0.3f && v < 0.52f ? white : purple; }, plain(purple));
    case 5:  // white with a red sash from shoulder to hip, front and back
      return kitSheet(
          [=](float u, float v) {
            float across = std::fmod(u * 2.0f, 1.0f);  // the chest and the back each once
            return std::abs(across - v) < 0.16f ? red : white;
          },
          sideStripe(red, white));
    default:  // sky blue with navy pinstripes and a navy yoke
      return kitSheet(
          [=](float u, float v) { return v < 0.16f || static_cast<int>(u * 32.0f) % 4 == 0 ? navy : sky; },
          sideStripe(navy, gold));
  }
}

// A football's panels over the sphere's (u around, v from the top) mapping: the twelve black
// pentagons and twenty white hexagons of a truncated icosahedron, with dark seams. A direction
// belongs to the face whose plane its ray meets first.
Picture football() {
  constexpr int kW = 256, kH = 128;
  constexpr float kPi = 3.14159265f;
  const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3f> corners;
  for (float a : {-1.0f, 1.0f})
    for (float b : {-g, g}) {
      corners.push_back(normalised({0, a, b}));
      corners.push_back(normalised({a, b, 0}));
      corners.push_back(normalised({b, 0, a}));
    }
  // Faces of the icosahedron: triples of corners all one edge apart (neighbours' directions meet
  // at a cosine of 1/sqrt(5); every other pair at -1/sqrt(5) or -1).
  std::vector<Vec3f> faces;
  auto near = [](const Vec3f& p, const Vec3f& q) { return dot(p, q) > 0.3f && dot(p, q) < 0.99f; };
  for (size_t i = 0; i < corners.size(); ++i)
    for (size_t j = i + 1; j < corners.size(); ++j)
      for (size_t k = j + 1; k < corners.size(); ++k)
        if (near(corners[i], corners[j]) && near(corners[j], corners[k]) && near(corners[i], corners[k]))
          faces.push_back(normalised(add(add(corners[i], corners[j]), corners[k])));
  // Distances of the two kinds of face plane from the centre (edge length 1).
  constexpr float kPentagon = 2.32744f, kHexagon = 2.26728f;
  Canvas c(kW, kH, 255, 255);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float th = kPi * (static_cast<float>(y) + 0.5f) / kH;
      const float ph = 2.0f * kPi * (static_cast<float>(x) + 0.5f) / kW;
      const Vec3f d{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      // Distance along the ray to each face plane: the nearest is the panel, the runner-up tells
      // how close the seam is.
      float best = 1e9f, second = 1e9f;
      bool pentagon = false;
      auto consider = [&](const Vec3f& n, float r, bool isPentagon) {
        const float k = dot(d, n);
        if (k <= 0.0f) return;
        const float t = r / k;
        if (t < best) {
          second = best;
          best = t;
          pentagon = isPentagon;
        } else if (t < second) {
          second = t;
        }
      };
      for (const Vec3f& n : corners) consider(n, kPentagon, true);
      for (const Vec3f& n : faces) consider(n, kHexagon, false);
      const float panel = pentagon ? 0.1f : 0.97f;
      const float seam = std::clamp((second - best) / 0.035f, 0.0f, 1.0f);
      c.setGrey(x, y, 0.35f + (panel - 0.35f) * seam, 1.0f);
    }
  c.pic.repeat = true;
  return c.pic;
}

Picture coin() {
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

// A level's spot on the home map: a token with a darker rim, tinted by its colour.
Picture mapNode() {
  Canvas c(64, 64, 255, 0);
  c.paint([](float x, float y) { return circle(x, y, 32, 33, 30); }, 0.05f, 0.35f);  // its shadow
  c.paint([](float x, float y) { return circle(x, y, 32, 31, 30); }, 0.62f);
  c.paint([](float x, float y) { return circle(x, y, 32, 31, 25); }, 1.0f);
  c.paint([](float x, float y) { return circle(x, y, 27, 24, 12); }, 1.0f, 0.0f);
  return c.pic;
}

// A football as a flat icon: white with a black patch in the middle and five around it.
Picture ballIcon() {
  Canvas c(64, 64, 255, 0);
  c.paint([](float x, float y) { return circle(x, y, 32, 32, 30); }, 0.1f);
  c.paint([](float x, float y) { return circle(x, y, 32, 32, 27); }, 1.0f);
  auto patch = [](float x, float y, float cx, float cy, float r) {
    // A pentagon: the largest of its five edge distances.
    float d = -1e9f;
    for (int k = 0; k < 5; ++k) {
      const float a = std::numbers::pi_v<float> * (0.5f + 0.4f * static_cast<float>(k));
      d = std::max(d, (x - cx) * std::cos(a) - (y - cy) * std::sin(a) - r);
    }
    return d;
  };
  c.paint([&](float x, float y) { return patch(x, y, 32, 32, 8); }, 0.1f);
  for (int k = 0; k < 5; ++k) {
    const float a = std::numbers::pi_v<float> * (1.5f + 0.4f * static_cast<float>(k));
    const float cx = 32.0f + 23.0f * std::cos(a), cy = 32.0f - 23.0f * std::sin(a);
    c.paint([&](float x, float y) { return std::max(patch(x, y, cx, cy, 6), circle(x, y, 32, 32, 27)); },
            0.1f);
  }
  return c.pic;
}

// A padlock: a level not open yet.
Picture lock() {
  Canvas c(64, 64, 255, 0);
  c.paint(
      [](float x, float y) {
        // The shackle: a ring's upper half.
        const float ring = std::abs(circle(x, y, 32, 27, 12)) - 4.0f;
        return y > 29.0f ? std::max(ring, std::abs(x - 32.0f) - 16.0f) : ring;
      },
      1.0f);
  c.paint([](float x, float y) { return roundedBox(x, y, 32, 42, 19, 15, 4); }, 1.0f);
  c.paint([](float x, float y) { return circle(x, y, 32, 39, 4); }, 0.25f);
  c.paint([](float x, float y) { return roundedBox(x, y, 32, 46, 2, 6, 1); }, 0.25f);
  return c.pic;
}

template <int N>
Picture kit() {
  return uniformKit(N);
}

// The kit sheets "uniform0" .. "uniform6" are in full colour: shirt in the upper half, shorts in
// the lower half.
constexpr engine::PictureRecipe kPictures[] = {
    {"uniform0", &kit<0>}, {"uniform1", &kit<1>},  {"uniform2", &kit<2>}, {"uniform3", &kit<3>},
    {"uniform4", &kit<4>}, {"uniform5", &kit<5>},  {"uniform6", &kit<6>}, {"football", &football},
    {"coin", &coin},       {"map_node", &mapNode}, {"lock", &lock},       {"ball_icon", &ballIcon},
};

}  // namespace

std::span<const engine::PictureRecipe> lookPictures() { return kPictures; }
