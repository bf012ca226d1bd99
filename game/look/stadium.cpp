#include "game/look/stadium.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_parts.h"
#include "game/look/palette.h"

using engine::GameObject;
using engine::MeshShape;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr int kTiers = 4;
constexpr float kTierDepth = kStandDepth / kTiers;
constexpr float kTierRise = kStandTopHeight / kTiers;
constexpr float kSeatSpacing = 1.5f;
// Crowd sets are cut into lengths this long, so the parts out of view are not drawn at all.
constexpr float kSectionLength = 24.0f;

// A fixed hash, not the game's Random: the crowd must not take numbers the play would have had.
uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float unit(uint32_t h) { return static_cast<float>(h & 0xffffU) / 65535.0f; }

// One row of spectators along a line from `from` to `to` (their feet), cut into sections.
struct Crowd {
  GameObject& root;
  uint32_t seed = 1;
  void row(Vec3 from, Vec3 to) {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    const int seats = std::max(1, static_cast<int>(length / kSeatSpacing));
    const int perSection = std::max(1, static_cast<int>(kSectionLength / kSeatSpacing));
    for (int first = 0; first < seats; first += perSection) {
      std::vector<engine::MeshInstance> bodies, heads;
      for (int i = first; i < std::min(seats, first + perSection); ++i) {
        const uint32_t h = hash(seed++);
        if (unit(h) < 0.12f) continue;  // an empty seat now and then
        const float along = (static_cast<float>(i) + 0.5f + 0.3f * (unit(hash(h)) - 0.5f)) / seats;
        const float scale = 0.9f + 0.2f * unit(hash(h + 1));
        const Vec3 feet = from + d * along;
        bodies.push_back({feet + Vec3(0.0f, 0.375f * scale, 0.0f), scale, shirt(h)});
        heads.push_back({feet + Vec3(0.0f, 0.93f * scale, 0.0f), scale, colour::skin});
      }
      add("CrowdBodies", Vec3(0.55f, 0.75f, 0.4f), std::move(bodies));
      add("CrowdHeads", Vec3(0.3f), std::move(heads));
    }
  }
  // Most wear the home side's blue or white, the rest whatever they like.
  static Vec4 shirt(uint32_t h) {
    static const Vec4 others[] = {{0.85f, 0.2f, 0.15f, 1}, {0.95f, 0.8f, 0.15f, 1}, {0.2f, 0.2f, 0.25f, 1},
                                  {0.3f, 0.7f, 0.35f, 1},  {0.9f, 0.5f, 0.1f, 1},   {0.6f, 0.3f, 0.7f, 1}};
    const float r = unit(hash(h + 7));
    if (r < 0.4f) return colour::kit;
    if (r < 0.6f) return Vec4(0.95f, 0.95f, 0.97f, 1.0f);
    return others[hash(h + 9) % (sizeof others / sizeof others[0])];
  }
  void add(const char* name, Vec3 size, std::vector<engine::MeshInstance> copies) {
    if (copies.empty()) return;
    GameObject& g = root.world().createObject(name, &root.transform());
    auto& r = g.addComponent<engine::InstancedMeshRenderer>();
    r.shape = MeshShape::Box;
    r.size = size;
    r.setInstances(std::move(copies));
  }
};

}  // namespace

GameObject& buildStadium(engine::World& w, const StadiumPlan& p) {
  GameObject& root = w.createObject("Stadium");
  const float a = p.centreX, g = p.groundY, half = p.width * 0.5f;
  const Vec4 concrete(0.66f, 0.64f, 0.6f, 1.0f), seats(0.2f, 0.3f, 0.55f, 1.0f);

  // Boards a few metres outside the lines, facing the pitch; a panel keeps its shape (the picture
  // is eight board heights long).
  constexpr float kBoardOut = 4.0f, kBoardHigh = 0.9f, kBoardThick = 0.2f;
  const float boardsFrom = p.bottomZ - 6.0f, boardsTo = p.goalZ + 6.0f;
  const float sideLength = boardsTo - boardsFrom;
  for (float side : {-1.0f, 1.0f})
    engine::addMesh(engine::part(root, "Boards",
                                 Vec3(a + side * (half + kBoardOut), g + kBoardHigh * 0.5f,
                                      0.5f * (boardsFrom + boardsTo))),
                    MeshShape::Box, Vec3(kBoardThick, kBoardHigh, sideLength), Vec4(1.0f),
                    {.texture = "boards",
                     .textureScale = engine::Vec2(sideLength / (8.0f * kBoardHigh), 1.0f),
                     .castShadow = false});
  const float endWidth = p.width + 2.0f * kBoardOut;
  engine::addMesh(engine::part(root, "Boards", Vec3(a, g + kBoardHigh * 0.5f, boardsTo)), MeshShape::Box,
                  Vec3(endWidth, kBoardHigh, kBoardThick), Vec4(1.0f),
                  {.texture = "boards",
                   .textureScale = engine::Vec2(endWidth / (8.0f * kBoardHigh), 1.0f),
                   .castShadow = false});

  // Stands: tiers side by side (not stacked, so no tier hides another's top), their risers
  // facing the pitch, the crowd on each step. A tier above the first is only the step it adds:
  // the rest of its riser would stand behind the tier in front, and a software rasteriser pays
  // for every hidden pixel it tests.
  Crowd crowd{root};
  const float nearZ = p.bottomZ - kStadiumNearMargin, endZ = p.goalZ + kStandGap;
  for (int k = 0; k < kTiers; ++k) {
    const float top = kTierRise * static_cast<float>(k + 1);
    const float base = k == 0 ? 0.0f : top - kTierRise, rise = top - base;
    const Vec4 colour = k % 2 ? concrete : seats;
    for (float side : {-1.0f, 1.0f}) {
      const float x = a + side * (half + kStandGap + kTierDepth * (static_cast<float>(k) + 0.5f));
      engine::addMesh(engine::part(root, "Stand", Vec3(x, g + base + rise * 0.5f, 0.5f * (nearZ + endZ))),
                      MeshShape::Box, Vec3(kTierDepth, rise, endZ - nearZ), colour, {.castShadow = false});
      crowd.row(Vec3(x, g + top, nearZ + 2.0f), Vec3(x, g + top, endZ - 1.0f));
    }
    // Behind the goal, reaching across the corners to the side stands' backs.
    const float z = endZ + kTierDepth * (static_cast<float>(k) + 0.5f);
    const float across = half + kStandGap + kStandDepth;
    engine::addMesh(engine::part(root, "Stand", Vec3(a, g + base + rise * 0.5f, z)), MeshShape::Box,
                    Vec3(2.0f * across, rise, kTierDepth), colour, {.castShadow = false});
    crowd.row(Vec3(a - half - kStandGap + 1.0f, g + top, z), Vec3(a + half + kStandGap - 1.0f, g + top, z));
  }
  return root;
}
