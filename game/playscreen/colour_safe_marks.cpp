/*
 * Waits for the first update that finds a player unit, then does its work once. If the colour-safe
 * option is on, each player unit and each object tagged "Enemy" gets a two-layer flat mark, and
 * the enemies' torsos are recoloured by unit type. The marks are made as children of the units, so
 * they follow them with no further updates here.
 */
#include "game/playscreen/colour_safe_marks.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_parts.h"
#include "game/services/access_options.h"
#include "game/units/player_unit.h"

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

namespace {
// Okabe and Ito's colours, told apart under the common colour-vision deficiencies.
const Vec4 kTeamShape{0.0f, 0.45f, 0.7f, 1.0f};          // blue
const Vec4 kTeamRim{0.95f, 0.95f, 0.95f, 1.0f};          // white
const Vec4 kOrcShape{0.84f, 0.37f, 0.0f, 1.0f};          // vermilion
const Vec4 kOrcRim{0.08f, 0.08f, 0.08f, 1.0f};           // black
// Indexed by the unit type's distance from Opp1; the bound of 4 in update() must match the number
// of entries.
const Vec4 kOrcShirts[] = {{0.84f, 0.37f, 0.0f, 1.0f},   // vermilion
                           {0.9f, 0.62f, 0.0f, 1.0f},    // orange
                           {0.94f, 0.89f, 0.26f, 1.0f},  // yellow
                           {0.8f, 0.47f, 0.65f, 1.0f}};  // reddish purple

// Walks the whole subtree and does not stop at a match, so every mesh on an object named "Torso"
// takes the colour, however deep it sits.
void recolourShirt(GameObject& g, Vec4 colour) {
  if (g.name() == std::string_view("Torso"))
    if (auto* m = g.getComponent<engine::MeshRenderer>()) m->material.color = colour;
  for (engine::Transform* c : g.transform().children()) recolourShirt(c->gameObject(), colour);
}
}  // namespace

void ColourSafeMarksCS::update() {
  if (_marked) return;
  engine::World& w = engine::World::current();
  const std::vector<PlayerUnitCS*> team = w.findObjectsOfType<PlayerUnitCS>(true);
  if (team.empty()) return;  // the ball makes the team before the first frame; wait for it
  // Set before the option is read, so the choice is taken once and a later switch does not alter
  // marks already made or left out.
  _marked = true;
  if (!access_options::IsColourSafe()) return;
  for (PlayerUnitCS* u : team) {
    GameObject& g = u->gameObject();
    GameObject& mark = w.createObject(TEAM_MARK, &g.transform());
    // The rim is wider than the disc (1.9 against 1.5) and 0.01 lower, so it shows as a border.
    // With equal thickness and equal height their top faces would coincide.
    engine::addMesh(engine::part(mark, "Rim", Vec3(0.0f, 0.06f, 0.0f)), engine::MeshShape::Cylinder,
                    Vec3(1.9f, 0.03f, 1.9f), kTeamRim, {.castShadow = false})
        .gameObject()
        .transform()
        .setLocalRotation(engine::math::euler(0.0f, 0.0f, 0.0f));
    engine::addMesh(engine::part(mark, "Disc", Vec3(0.0f, 0.07f, 0.0f)), engine::MeshShape::Cylinder,
                    Vec3(1.5f, 0.03f, 1.5f), kTeamShape, {.castShadow = false})
        .gameObject()
        .transform()
        .setLocalRotation(engine::math::euler(0.0f, 0.0f, 0.0f));
  }
  for (GameObject* orc : w.findWithTag("Enemy")) {
    GameObject& mark = w.createObject(ORC_MARK, &orc->transform());
    engine::addMesh(engine::part(mark, "Rim", Vec3(0.0f, 0.06f, 0.0f)), engine::MeshShape::Box,
                    Vec3(1.7f, 0.03f, 1.7f), kOrcRim, {.castShadow = false})
        .gameObject()
        .transform()
        .setLocalRotation(engine::math::euler(0.0f, 45.0f, 0.0f));
    engine::addMesh(engine::part(mark, "Diamond", Vec3(0.0f, 0.07f, 0.0f)), engine::MeshShape::Box,
                    Vec3(1.3f, 0.03f, 1.3f), kOrcShape, {.castShadow = false})
        .gameObject()
        .transform()
        .setLocalRotation(engine::math::euler(0.0f, 45.0f, 0.0f));
    // Each kind keeps a shirt of its own, as in the usual look.
    const UnitACS* unit = orc->getComponent<UnitACS>();
    // Opp1 gives 0 and a type two above it gives 2, the yellow shirt. An enemy without a UnitACS,
    // or with a type outside the four, falls back to the first shirt.
    const int kind = unit ? static_cast<int>(unit->unitType()) - static_cast<int>(UnitCharType::Opp1) : 0;
    recolourShirt(*orc, kOrcShirts[kind >= 0 && kind < 4 ? kind : 0]);
  }
}
