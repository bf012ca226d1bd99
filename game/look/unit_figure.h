#pragma once
// The one jointed figure every unit is drawn as: the player's side on the pitch, on the home
// screen and in the locker, and (bulkier, with their own head) the orcs. Arms hang from the
// shoulders and legs from the hips, so the animation poses swing them about their joints.
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/render_components.h"

namespace engine {
class GameObject;
}  // namespace engine

// What a player figure wears: the shirt material (torso and sleeves) and the shorts material
// (shorts and socks). The run's kit materials dress the units; the locker's showing materials
// dress its display.
struct FigureKit {
  std::shared_ptr<engine::Material> top;
  std::shared_ptr<engine::Material> bottom;
  // Seen close (home screen, locker): eyes, neck and hands too. On the pitch those are a pixel
  // or two and only cost draws.
  bool closeUp = false;
};

struct OrcLook {
  engine::Vec4 shirt;
  float scale = 1.0f;
  bool gloves = false;
  bool closeUp = false;  // as FigureKit::closeUp: eyes, brow, ears and arm bands
};

// Builds the figure's parts under `body` (the object the animation player sits on), feet at
// `body`'s origin, facing its +z.
void buildPlayerFigure(engine::GameObject& body, const FigureKit& kit);
void buildOrcFigure(engine::GameObject& body, const OrcLook& look);

// The colours a kit material shows (each covering a fair share of what the material shows of
// its picture; a plain material gives its own colour).
std::vector<engine::Vec3> kitColours(const engine::Material& material);
// How far apart two colours look: 0 for the same colour, about 1 between black and white.
float colourDistance(engine::Vec3 a, engine::Vec3 b);
// The least distance from `shirt` to any colour of the worn kit.
float kitContrast(engine::Vec3 shirt, const engine::Material& top, const engine::Material& bottom);
// An orc's shirt: its kind's own colour while that stands clear of the worn kit, else the
// colour among the orc colours that stands farthest from it.
engine::Vec4 orcShirtAgainst(engine::Vec4 own, const engine::Material& top, const engine::Material& bottom);
// The same, against the kit the run's units wear now.
engine::Vec4 orcShirt(engine::Vec4 own);

// Least distance an orc's shirt keeps from every colour of the worn kit.
inline constexpr float kOrcKitContrast = 0.17f;
