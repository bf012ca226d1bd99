#pragma once
// Procedural pictures: textures made in code by name, so no image files are needed. They are
// mostly white and grey so a material or control colour tints them. Unknown names give plain
// white (logged once). Pictures are made on first use and kept. The game hands in the recipes
// of its own pictures at set-up (addPictureRecipes).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  bool repeat = false;        // tiles (ground, cloth) rather than clamps (icons)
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

// A picture made in code, by name, on first use.
struct PictureRecipe {
  std::string_view name;
  Picture (*make)();
};
// Adds recipes to the built-in ones; the table must live as long as the run (static data). A name
// handed in again takes the newer recipe; a picture already made keeps its look.
void addPictureRecipes(std::span<const PictureRecipe> recipes);

// Builds a picture without registering it (tests, tools).
Picture makePicture(std::string_view name);

}  // namespace engine
