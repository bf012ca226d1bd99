#pragma once
// Procedural pictures: textures made in code by name, so no image files are needed. They are
// mostly white and grey so a material or control colour tints them. Unknown names give plain
// white (logged once). Pictures are made on first use and kept. The kit sheets "uniform0" ..
// "uniform6" are in full colour: shirt in the upper half, shorts in the lower half.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  bool repeat = false;        // tiles (pitch, kits) rather than clamps (icons)
  // Nine-slice border in texels: a UI rectangle keeps its corners unstretched (0 = stretch).
  int border = 0;
  uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
};

// Stable id of a picture name (0 is plain white, the empty name). Makes the picture on first use.
int pictureId(std::string_view name);
const Picture& pictureById(int id);
int pictureCount();
// Whether the name is one of the built-in pictures.
bool isKnownPicture(std::string_view name);

// Registers a picture made elsewhere (a sprite sheet read from a file) under a name, replacing
// what the name drew before; returns its id. The registry may be used from any thread; a
// replacement must not race a reader of the same picture (tools do it before they draw).
int addPicture(std::string_view name, Picture picture);

// Builds a picture without registering it (tests, tools).
Picture makePicture(std::string_view name);

}  // namespace engine
