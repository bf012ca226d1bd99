#include "engine/render/pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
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

struct Vec3f {
  float x, y, z;
};
float dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3f add(const Vec3f& a, const Vec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3f normalised(const Vec3f& a) {
  const float l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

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

// Advertising boards: a run of coloured panels with bold bars and marks in place of names.
Picture boards() {
  constexpr int kW = 256, kH = 32;
  struct Panel {
    uint8_t bg[3], fg[3];
  };
  const Panel panels[4] = {{{24, 70, 170}, {255, 255, 255}},
                           {{200, 30, 40}, {255, 214, 40}},
                           {{250, 200, 30}, {20, 30, 60}},
                           {{20, 120, 70}, {240, 240, 240}}};
  Canvas c(kW, kH, 255, 255);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int i = x / 64;
      const float lx = static_cast<float>(x % 64) + 0.5f, ly = static_cast<float>(y) + 0.5f;
      // A round mark on the left of each panel and two bars of "lettering" beside it.
      const bool mark = circle(lx, ly, 13, 16, 8) < 0.0f && circle(lx, ly, 13, 16, 4) > 0.0f;
      const bool bars = roundedBox(lx, ly, 41, 12, 17, 3, 1.5f) < 0.0f ||
                        (i % 2 == 0 && roundedBox(lx, ly, 37, 21, 13, 2.5f, 1.0f) < 0.0f);
      const uint8_t* col = mark || bars ? panels[i].fg : panels[i].bg;
      c.set(y * kW + x, col[0], col[1], col[2], 255);
    }
  c.pic.repeat = true;
  return c.pic;
}

Picture make(std::string_view name) {
  if (name.empty() || name == "white") return Canvas(4, 4, 255, 255).pic;
  if (name.size() == 8 && name.substr(0, 7) == "uniform" && name[7] >= '0' && name[7] <= '6')
    return uniformKit(name[7] - '0');
  if (name == "stripes") {
    // Vertical stripes, white and grey: the material colour tints both.
    Canvas c(64, 64, 255, 255);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) c.setGrey(x, y, (x / 8) % 2 ? 0.55f : 1.0f, 1.0f);
    c.pic.repeat = true;
    return c.pic;
  }
  if (name == "net") {
    // One mesh of a net: a white cord along two edges, clear between; repeats into a net.
    Canvas c(32, 32, 255, 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (x < 3 || y < 3) c.setGrey(x, y, 1.0f, 1.0f);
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
  if (name == "football") return football();
  if (name == "boards") return boards();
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
  if (name == "marker") {
    // An arrow pointing down at a unit's head, with a dark rim so a bright tint reads over grass,
    // sky and every kit. The tip is at the bottom centre, 12 texels above the edge.
    Canvas c(64, 64, 255, 0);
    auto arrow = [](float x, float y, float grow) {
      // A triangle (tip (32, 52), top corners (8, 20) and (56, 20)) as the largest of its edges'
      // signed distances, and a short stem above.
      const float px = x - 32.0f, py = y - 52.0f;
      const float left = (24.0f * py - 32.0f * px) / 40.0f;
      const float right = (24.0f * py + 32.0f * px) / 40.0f;
      const float head = std::max({left, right, 20.0f - y});
      const float stem = roundedBox(x, y, 32, 13, 9, 9, 3);
      return std::min(head, stem) - grow;
    };
    c.paint([&](float x, float y) { return arrow(x, y, 3.5f); }, 0.08f);
    c.paint([&](float x, float y) { return arrow(x, y, 0.0f); }, 1.0f);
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

// One registry for the process: the daily proof's worker makes pictures (a kit's colours) while
// the main thread draws, so every use holds the lock. Entries are never removed, so a reference
// handed out stays valid after the lock is let go.
std::mutex g_registryLock;

std::vector<std::unique_ptr<Entry>>& registry() {
  static std::vector<std::unique_ptr<Entry>> r;
  if (r.empty()) r.push_back(std::make_unique<Entry>(Entry{"", make("")}));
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
  std::lock_guard<std::mutex> lock(g_registryLock);
  auto& r = registry();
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

int addPicture(std::string_view name, Picture picture) {
  std::lock_guard<std::mutex> lock(g_registryLock);
  auto& r = registry();
  for (size_t i = 1; i < r.size(); ++i)
    if (r[i]->name == name) {
      r[i]->picture = std::move(picture);
      return static_cast<int>(i);
    }
  r.push_back(std::make_unique<Entry>(Entry{std::string(name), std::move(picture)}));
  return static_cast<int>(r.size() - 1);
}

const Picture& pictureById(int id) {
  std::lock_guard<std::mutex> lock(g_registryLock);
  auto& r = registry();
  if (id < 0 || static_cast<size_t>(id) >= r.size()) return r[0]->picture;
  return r[static_cast<size_t>(id)]->picture;
}

int pictureCount() {
  std::lock_guard<std::mutex> lock(g_registryLock);
  return static_cast<int>(registry().size());
}

}  // namespace engine
