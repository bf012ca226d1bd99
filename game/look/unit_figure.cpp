/*
 * Assembles the player and orc figures from simple meshes on named parts, and picks orc shirts
 * that can be told apart from the worn kit. Each limb is a part placed at its joint with its
 * meshes offset downwards, so turning the part swings all that hangs from it. The shirt choice
 * goes from the colours a material shows, through distances in Oklab, to the least contrast with
 * shirt and shorts, which decides whether an orc keeps its own colour. Colours sampled from
 * pictures stay in a cache shared between threads, while the material's tint is applied on each
 * call.
 */
#include "game/look/unit_figure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/pictures.h"
#include "engine/render/scene_parts.h"
#include "game/look/palette.h"
#include "game/services/uniform_materials.h"

using engine::GameObject;
using engine::MeshShape;
using engine::Vec3;
using engine::Vec4;

namespace {}  // namespace

// Heights in the figure's frame: feet at 0, hips 0.95, shoulders 1.62, head 2.0 (as tall as
// the unit's collider, with the marks above it clear of the head).
void buildPlayerFigure(GameObject& body, const FigureKit& kit) {
  engine::addMesh(engine::part(body, "Torso"), MeshShape::Capsule, Vec3(0.7f, 0.86f, 0.44f), Vec4(1.0f),
                  {.offset = Vec3(0.0f, 1.33f, 0.0f), .sharedMaterial = kit.top});
  engine::addMesh(engine::part(body, "Shorts"), MeshShape::Box, Vec3(0.6f, 0.3f, 0.4f), Vec4(1.0f),
                  {.offset = Vec3(0.0f, 0.9f, 0.0f), .sharedMaterial = kit.bottom});
  if (kit.closeUp)
    engine::addMesh(engine::part(body, "Neck"), MeshShape::Cylinder, Vec3(0.16f, 0.16f, 0.16f), colour::skin,
                    {.offset = Vec3(0.0f, 1.8f, 0.0f)})
        .castShadow = false;
  GameObject& head = engine::part(body, "Head", Vec3(0.0f, 2.0f, 0.0f));
  engine::addMesh(head, MeshShape::Sphere, Vec3(0.42f, 0.46f, 0.42f), colour::skin);
  engine::addMesh(engine::part(head, "Hair"), MeshShape::Sphere, Vec3(0.45f, 0.3f, 0.45f), colour::hair,
                  {.offset = Vec3(0.0f, 0.1f, -0.03f)})
      .castShadow = false;
  // Eyes say which way the figure faces (on the pitch the hair, worn to the back, does).
  for (float side : {-1.0f, 1.0f}) {
    // The flag is the same for both sides, so the loop can end at once. Each eye's centre lies
    // almost on the head's surface: at x 0.08 the head reaches about z 0.193 and the eye sits at
    // 0.19, so about half of it shows.
    if (!kit.closeUp) break;
    engine::addMesh(engine::part(head, side < 0 ? "EyeL" : "EyeR"), MeshShape::Sphere, Vec3(0.06f),
                    colour::eye, {.offset = Vec3(0.08f * side, 0.02f, 0.19f)})
        .castShadow = false;
  }
  // L is at negative x and R at positive x. The orc uses the same names for its head, arms and
  // legs, so a rename here has to be made there too.
  for (float side : {-1.0f, 1.0f}) {
    // Legs hang from the hips: shorts leg, thigh and knee in skin, sock in the shorts' kit, boot.
    GameObject& leg = engine::part(body, side < 0 ? "LegL" : "LegR", Vec3(0.15f * side, 0.92f, 0.0f));
    if (kit.closeUp)
      engine::addMesh(engine::part(leg, "ShortsLeg"), MeshShape::Box, Vec3(0.26f, 0.22f, 0.3f), Vec4(1.0f),
                      {.offset = Vec3(0.0f, -0.1f, 0.0f), .sharedMaterial = kit.bottom});
    engine::addMesh(engine::part(leg, "Thigh"), MeshShape::Capsule, Vec3(0.2f, 0.42f, 0.2f), colour::skin,
                    {.offset = Vec3(0.0f, -0.32f, 0.0f)});
    engine::addMesh(engine::part(leg, "Sock"), MeshShape::Cylinder, Vec3(0.19f, 0.36f, 0.19f), Vec4(1.0f),
                    {.offset = Vec3(0.0f, -0.62f, 0.0f), .sharedMaterial = kit.bottom});
    // The sole lands just above the ground: 0.92 for the hip less 0.85 puts the boot's centre at
    // 0.07, and half its height is 0.065, which leaves 0.005. Changing the hip height or this
    // offset alone lifts or sinks the feet.
    engine::addMesh(engine::part(leg, "Boot"), MeshShape::Box, Vec3(0.2f, 0.13f, 0.34f), colour::boot,
                    {.offset = Vec3(0.0f, -0.85f, 0.05f)});
    // Arms hang from the shoulders: a sleeve in the shirt's kit, then skin to the hand.
    GameObject& arm = engine::part(body, side < 0 ? "ArmL" : "ArmR", Vec3(0.43f * side, 1.62f, 0.0f));
    engine::addMesh(engine::part(arm, "Sleeve"), MeshShape::Capsule, Vec3(0.21f, 0.32f, 0.21f), Vec4(1.0f),
                    {.offset = Vec3(0.0f, -0.1f, 0.0f), .sharedMaterial = kit.top});
    engine::addMesh(engine::part(arm, "Lower"), MeshShape::Capsule, Vec3(0.16f, 0.5f, 0.16f), colour::skin,
                    {.offset = Vec3(0.0f, -0.42f, 0.0f)});
    if (kit.closeUp)
      engine::addMesh(engine::part(arm, "Hand"), MeshShape::Sphere, Vec3(0.15f), colour::skin,
                      {.offset = Vec3(0.0f, -0.68f, 0.0f)})
          .castShadow = false;
  }
}

// The orc is the same jointed figure cut broader: a heavy chest, long thick arms, short legs,
// and its own head (low brow, jaw, tusks, ears).
void buildOrcFigure(GameObject& body, const OrcLook& look) {
  // The shirt is a plain colour here, not a shared kit material, so two orcs can wear different
  // ones.
  engine::addMesh(engine::part(body, "Torso"), MeshShape::Capsule, Vec3(0.92f, 0.95f, 0.62f), look.shirt,
                  {.offset = Vec3(0.0f, 1.3f, 0.0f)});
  engine::addMesh(engine::part(body, "Shorts"), MeshShape::Box, Vec3(0.76f, 0.32f, 0.52f), colour::orcShorts,
                  {.offset = Vec3(0.0f, 0.82f, 0.0f)});
  GameObject& head = engine::part(body, "Head", Vec3(0.0f, 1.93f, 0.04f));
  engine::addMesh(head, MeshShape::Sphere, Vec3(0.58f, 0.5f, 0.56f), colour::orcSkin);
  if (look.closeUp)
    engine::addMesh(engine::part(head, "Brow"), MeshShape::Box, Vec3(0.5f, 0.1f, 0.14f), colour::orcBrow,
                    {.offset = Vec3(0.0f, 0.1f, 0.22f)})
        .castShadow = false;
  engine::addMesh(engine::part(head, "Jaw"), MeshShape::Box, Vec3(0.42f, 0.16f, 0.24f), colour::orcSkin,
                  {.offset = Vec3(0.0f, -0.18f, 0.16f)})
      .castShadow = false;
  for (float side : {-1.0f, 1.0f}) {
    engine::addMesh(engine::part(head, side < 0 ? "TuskL" : "TuskR"), MeshShape::Cone,
                    Vec3(0.07f, 0.17f, 0.07f), colour::tusk, {.offset = Vec3(0.13f * side, -0.06f, 0.27f)})
        .castShadow = false;
    // The tusks above are built for both sides at any distance, so this skips just the rest of the
    // current side instead of leaving the loop.
    if (!look.closeUp) continue;
    engine::addMesh(engine::part(head, side < 0 ? "EarL" : "EarR"), MeshShape::Cone, Vec3(0.1f, 0.26f, 0.1f),
                    colour::orcSkin, {.offset = Vec3(0.3f * side, 0.06f, 0.0f)})
        .castShadow = false;
    engine::addMesh(engine::part(head, side < 0 ? "EyeL" : "EyeR"), MeshShape::Sphere, Vec3(0.07f),
                    colour::orcEye, {.offset = Vec3(0.11f * side, 0.03f, 0.25f)})
        .castShadow = false;
  }
  for (float side : {-1.0f, 1.0f}) {
    GameObject& leg = engine::part(body, side < 0 ? "LegL" : "LegR", Vec3(0.2f * side, 0.78f, 0.0f));
    // The mesh sits on the joint's own object, unlike the player's leg, but its offset still hangs
    // it below the hip. The foot under it ends at 0.78 - 0.7 - 0.07 = 0.01.
    engine::addMesh(leg, MeshShape::Capsule, Vec3(0.3f, 0.62f, 0.3f), colour::orcSkin,
                    {.offset = Vec3(0.0f, -0.34f, 0.0f)});
    engine::addMesh(engine::part(leg, "Foot"), MeshShape::Box, Vec3(0.28f, 0.14f, 0.4f), colour::orcFoot,
                    {.offset = Vec3(0.0f, -0.7f, 0.06f)});
    GameObject& arm = engine::part(body, side < 0 ? "ArmL" : "ArmR", Vec3(0.54f * side, 1.6f, 0.0f));
    engine::addMesh(arm, MeshShape::Capsule, Vec3(0.26f, 0.8f, 0.26f), colour::orcSkin,
                    {.offset = Vec3(0.0f, -0.36f, 0.0f)});
    if (look.closeUp)
      engine::addMesh(engine::part(arm, "Band"), MeshShape::Cylinder, Vec3(0.29f, 0.1f, 0.29f), look.shirt,
                      {.offset = Vec3(0.0f, -0.1f, 0.0f)})
          .castShadow = false;
    // A glove takes the place of the fist and is drawn at any distance, while a bare fist is built
    // only for close views.
    if (look.gloves)
      engine::addMesh(engine::part(arm, "Glove"), MeshShape::Sphere, Vec3(0.32f), colour::glove,
                      {.offset = Vec3(0.0f, -0.8f, 0.0f)});
    else if (look.closeUp)
      engine::addMesh(engine::part(arm, "Fist"), MeshShape::Sphere, Vec3(0.24f), colour::orcSkin,
                      {.offset = Vec3(0.0f, -0.78f, 0.0f)})
          .castShadow = false;
  }
}

// ---------------------------------------------------------------- colours

namespace {

// Undoes the sRGB curve for one channel in 0..1, as the matrices below expect linear light. A
// channel of 0.5 becomes about 0.214.
float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Oklab: distances there follow how different two colours look.
Vec3 oklab(Vec3 rgb) {
  float r = toLinear(rgb.r), g = toLinear(rgb.g), b = toLinear(rgb.b);
  float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  // The result is lightness and two colour axes. White gives a lightness of 1 and black 0, with
  // both axes near 0 for any grey, so a plain distance covers brightness and hue together.
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// Colours an orc may wear, the kinds' own first.
const Vec4 kOrcShirts[] = {colour::fieldShirt,  colour::lineShirt,      colour::roundShirt,
                           colour::keeperShirt, colour::orcAltCharcoal, colour::orcAltLime,
                           colour::orcAltBrown, colour::orcAltOrange};

}  // namespace

float colourDistance(Vec3 a, Vec3 b) { return glm::length(oklab(a) - oklab(b)); }

// Gives the tint alone for a material without a picture, otherwise the picture's main colours
// times the tint. The list is empty when no single pixel value covers a twentieth of the samples.
std::vector<Vec3> kitColours(const engine::Material& material) {
  std::vector<Vec3> out;
  const Vec3 tint(material.color);
  if (material.mainTexture.empty()) {
    out.push_back(tint);
    return out;
  }
  // Kit pictures are few and small: each region is read once per run. The daily proof's worker
  // dresses its orcs too, so the cache is shared under a lock.
  static std::mutex lock;
  static std::map<std::string, std::vector<Vec3>> cache;
  // Held until the function returns, because the entry is still being read in the last loop.
  const std::lock_guard<std::mutex> held(lock);
  // The region is part of the key because materials can show different parts of one picture. The
  // tint is left out, so materials that differ only in colour share an entry.
  std::string key = material.mainTexture + "/" + std::to_string(material.textureOffset.x) + "," +
                    std::to_string(material.textureOffset.y) + "," + std::to_string(material.textureScale.x) +
                    "," + std::to_string(material.textureScale.y);
  auto it = cache.find(key);
  if (it == cache.end()) {
    const engine::Picture& pic = engine::pictureById(engine::pictureId(material.mainTexture));
    std::map<uint32_t, int> counts;
    int total = 0;
    // v runs down the picture's rows; the material shows offset .. offset + scale of it.
    auto wrap = [](float f) { return f - std::floor(f); };
    // Takes 32 x 32 = 1024 samples at cell centres, whatever the picture's size. With offset 0.5
    // and scale 0.5, the first u is 0.5 + 0.5 * 0.5 / 32 = 0.5078, which is column 130 of a
    // picture 256 wide.
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i) {
        float u = wrap(material.textureOffset.x + material.textureScale.x * (i + 0.5f) / 32.0f);
        float v = wrap(material.textureOffset.y + material.textureScale.y * (j + 0.5f) / 32.0f);
        // A tiny negative coordinate can round to exactly 1 in wrap(), so the index is held to the
        // last column.
        int x = std::min(static_cast<int>(u * pic.width), pic.width - 1);
        int y = std::min(static_cast<int>(v * pic.height), pic.height - 1);
        // Exact packed values are counted, so two nearly equal shades do not add up to one share.
        ++counts[pic.pixel(x, y)];
        ++total;
      }
    std::vector<Vec3> found;
    // With 1024 samples a value needs at least 52 of them, as 51 * 20 is 1020. The lowest byte of
    // the pixel is dropped from the colour.
    for (auto [px, n] : counts)
      if (n * 20 >= total)  // at least a twentieth of what shows
        found.push_back(Vec3(static_cast<float>((px >> 24) & 255), static_cast<float>((px >> 16) & 255),
                             static_cast<float>((px >> 8) & 255)) /
                        255.0f);
    // An empty result is stored as well, so such a picture is not sampled again.
    it = cache.emplace(key, std::move(found)).first;
  }
  for (const Vec3& c : it->second) out.push_back(c * tint);
  return out;
}

// One close colour is enough to spoil a shirt, so the smallest distance counts. If neither
// material yields a colour, the result stays at 1e9 and any shirt passes.
float kitContrast(Vec3 shirt, const engine::Material& top, const engine::Material& bottom) {
  float least = 1e9f;
  for (const engine::Material* m : {&top, &bottom})
    for (const Vec3& c : kitColours(*m)) least = std::min(least, colourDistance(shirt, c));
  return least;
}

Vec4 orcShirtAgainst(Vec4 own, const engine::Material& top, const engine::Material& bottom) {
  // With distances of 0.25 to the shirt and 0.12 to the shorts, the contrast is 0.12, under 0.17,
  // and the search below runs.
  if (kitContrast(Vec3(own), top, bottom) >= kOrcKitContrast) return own;
  Vec4 best = own;
  // Distances are never negative, so -1 lets the first candidate in.
  float bestContrast = -1.0f;
  for (const Vec4& c : kOrcShirts) {
    float k = kitContrast(Vec3(c), top, bottom);
    // On a tie the earlier entry of the list stays. The winner is returned even when its own
    // contrast is below the threshold.
    if (k > bestContrast) {
      bestContrast = k;
      best = c;
    }
  }
  return best;
}

Vec4 orcShirt(Vec4 own) {
  UniformMaterials& mats = UniformMaterials::shared();
  // Both uniform materials are dereferenced here, so they must be set before an orc is dressed.
  return orcShirtAgainst(own, *mats.topUniform, *mats.bottomUniform);
}
