/*
 * Builds the object that runs the key aim, adds the colour-safe marks to it, and draws the aim
 * mark as a separate object that KeyAimCS reaches through go_mark. The component gets the UI, the
 * ball and the ground height here.
 */
#include "game/scenes/key_aim_scene.h"

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_parts.h"
#include "game/look/palette.h"
#include "game/match/ball.h"
#include "game/playscreen/colour_safe_marks.h"
#include "game/playscreen/key_aim.h"
#include "game/playscreen/play_ui.h"

using engine::GameObject;
using engine::Vec3;

void buildKeyAim(engine::World& w, PlayUiCs& ui, BallCS& ball, float groundY) {
  GameObject& g = w.createObject("KeyAim");
  auto& aim = g.addComponent<KeyAimCS>();
  aim.cs_playUi = &ui;
  aim.cs_ball = &ball;
  aim.groundPosY = groundY;
  // The colour-safe shapes go under the units once the ball has made the team.
  g.addComponent<ColourSafeMarksCS>();

  // A flat ring on the grass with a pointer standing over it: seen from the far camera too.
  GameObject& mark = w.createObject("KeyAimMark");
  // Three discs, each 0.01 higher and smaller than the last, so their faces do not fight for the
  // same depth. The middle one has the grass colour, which makes the lowest look like a ring.
  engine::addMesh(engine::part(mark, "Ring", Vec3(0.0f, 0.0f, 0.0f)), engine::MeshShape::Cylinder,
                  Vec3(3.0f, 0.04f, 3.0f), colour::keyAim, {.castShadow = false});
  engine::addMesh(engine::part(mark, "Hub", Vec3(0.0f, 0.01f, 0.0f)), engine::MeshShape::Cylinder,
                  Vec3(1.9f, 0.04f, 1.9f), colour::grass, {.castShadow = false});
  engine::addMesh(engine::part(mark, "Dot", Vec3(0.0f, 0.02f, 0.0f)), engine::MeshShape::Cylinder,
                  Vec3(0.7f, 0.04f, 0.7f), colour::keyAim, {.castShadow = false});
  GameObject* pin =
      &engine::addMesh(engine::part(mark, "Pin", Vec3(0.0f, 2.0f, 0.0f)), engine::MeshShape::Cone,
                       Vec3(1.0f, 1.5f, 1.0f), colour::keyAim, {.castShadow = false})
           .gameObject();
  // Half a turn about x stands the cone on its head.
  pin->transform().setLocalRotation(engine::math::euler(180.0f, 0.0f, 0.0f));
  // Built hidden, so no mark shows before something activates it.
  mark.setActive(false);
  aim.go_mark = &mark;
}
