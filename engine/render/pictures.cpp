#include "engine/render/pictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/render/picture_canvas.h"

namespace engine {

namespace {

using Canvas = PictureCanvas;
using namespace picture_shapes;

std::vector<PictureRecipe>& recipes() {
  static std::vector<PictureRecipe> r;
  return r;
}

// Cheap repeatable noise so the grass is not perfectly flat.
float hashNoise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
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
  if (name == "edge_up" || name == "edge_down" || name == "edge_left" || name == "edge_right") {
    // A disc with a nub and a dark chevron pointing off the screen's edge toward something out
    // of view. Picture y runs down, so "edge_up" points to -y.
    const float dx = name == "edge_left" ? -1.0f : name == "edge_right" ? 1.0f : 0.0f;
    const float dy = name == "edge_up" ? -1.0f : name == "edge_down" ? 1.0f : 0.0f;
    Canvas c(64, 64, 255, 0);
    auto pin = [&](float x, float y, float grow) {
      return std::min(circle(x, y, 32, 32, 19 + grow),
                      segment(x, y, 32, 32, 32 + 22 * dx, 32 + 22 * dy, 7 + grow));
    };
    c.paint([&](float x, float y) { return pin(x, y, 3.0f); }, 0.1f);
    c.paint([&](float x, float y) { return pin(x, y, 0.0f); }, 1.0f);
    const float ax = 32 + 11 * dx, ay = 32 + 11 * dy;  // the chevron's apex
    const float bx = 32 - 5 * dx, by = 32 - 5 * dy;    // its back, between the arms' ends
    c.paint(
        [&](float x, float y) {
          return std::min(segment(x, y, ax, ay, bx - 10 * dy, by + 10 * dx, 3.2f),
                          segment(x, y, ax, ay, bx + 10 * dy, by - 10 * dx, 3.2f));
        },
        0.1f);
    return c.pic;
  }
  if (name == "marker") {
    // An arrow pointing down at a unit's head, with a dark rim so a bright tint reads over grass,
    // sky and every colour of cloth. The tip is at the bottom centre, 12 texels above the edge.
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
  for (const PictureRecipe& r : recipes())
    if (r.name == name) return r.make();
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

void addPictureRecipes(std::span<const PictureRecipe> more) {
  auto& r = recipes();
  // Later recipes are looked up first, so a name given again takes the newer one; a recipe that
  // is there already (the same set-up run twice) is not added again.
  for (auto it = more.rbegin(); it != more.rend(); ++it) {
    const PictureRecipe& add = *it;
    std::erase_if(r, [&](const PictureRecipe& old) { return old.name == add.name; });
    r.insert(r.begin(), add);
  }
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
