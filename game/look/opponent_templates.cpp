#include "game/look/opponent_templates.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_parts.h"
#include "game/look/palette.h"
#include "game/look/unit_figure.h"
#include "game/units/goal_keeper.h"
#include "game/units/line_keep_opp.h"
#include "game/units/opp_unit1.h"
#include "game/units/round_keep_opp.h"

using engine::GameObject;
using engine::MeshShape;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

namespace {

// The ground lies this far below an opponent's root (units stand at 0.05, the pitch at -0.14).
constexpr float kGroundBelowRoot = 0.17f;

struct Look {
  Vec4 shirt;
  float scale = 1.0f;
  bool gloves = false;
};

struct Parts {
  Transform* body = nullptr;
  engine::Animator* anim = nullptr;
  Transform* slidingLeg = nullptr;
  GameObject* skid = nullptr;
  engine::LineRenderer* slideLine = nullptr;
};

// What every opponent has: rigid body (no falling, no turning), a trigger capsule (units do not
// push the ball, it rolls through to where it stops), the sliding line, the body with its
// animation player and limbs, the sliding leg and the skid effect.
Parts buildCommon(GameObject& root, const Look& look) {
  root.setTag("Enemy");
  auto& rb = root.addComponent<engine::RigidBody>();
  rb.setMass(80.0f);
  rb.setUseGravity(false);
  rb.setFreezeRotation(true);
  auto& cap = root.addComponent<engine::CapsuleCollider>();
  cap.radius = 0.4f * look.scale;
  cap.height = 1.9f * look.scale;
  cap.center = Vec3(0.0f, 0.95f * look.scale, 0.0f);
  cap.isTrigger = true;
  cap.setFriction(0.0f);

  Parts p;
  auto& line = root.addComponent<engine::LineRenderer>();
  line.lineEnabled = false;
  line.startColor = colour::slideLine;
  line.endColor = Vec4(colour::slideLine.r, colour::slideLine.g, colour::slideLine.b, 0.3f);
  line.width = 0.3f;
  line.flatOnGround = true;
  line.useWorldSpace = true;
  p.slideLine = &line;

  GameObject& body = engine::part(root, "Body");
  body.transform().setLocalScale(Vec3(look.scale));
  p.body = &body.transform();
  p.anim = &body.addComponent<engine::Animator>();
  // The kind's colour, unless the kit the player wears is too close to it.
  buildOrcFigure(body, {orcShirt(look.shirt), 1.0f, look.gloves});
  p.slidingLeg = &engine::part(body, "SlidingLeg", Vec3(0.0f, 0.15f, 0.35f)).transform();

  GameObject& skid = engine::part(root, "SkidSpike");
  // Dust thrown up behind the slide: the effect is turned to look along the move.
  auto& puff = engine::addMesh(skid, MeshShape::Cone, Vec3(0.7f, 0.5f, 0.7f), colour::dust,
                               {.offset = Vec3(0.0f, 0.1f, -0.5f), .transparent = true});
  puff.castShadow = false;
  engine::addMesh(skid, MeshShape::Plane, Vec3(0.5f, 1.0f, 1.8f), colour::dust,
                  {.offset = Vec3(0.0f, -kGroundBelowRoot + 0.03f, -0.9f), .transparent = true})
      .castShadow = false;
  skid.setActive(false);
  p.skid = &skid;
  return p;
}

}  // namespace

// ---------------------------------------------------------------- builders

void buildOppUnit1(GameObject& root) {
  Parts p = buildCommon(root, {colour::fieldShirt});
  auto& unit = root.addComponent<OppUnit1CS>();
  unit.tr_slidingLeg = p.slidingLeg;
  unit.tr_unitObj = p.body;
  unit.an_anim = p.anim;
  unit.go_skidSpike = p.skid;
}

void buildLineKeepOpp(GameObject& root) {
  Parts p = buildCommon(root, {colour::lineShirt});
  // The keeper places its leap line in world space; as a child it is carried along between.
  GameObject& pivot =
      engine::addMesh(
          engine::part(root, "LeapPivot"), MeshShape::Plane, Vec3(1.0f), colour::leapLine,
          {.offset = Vec3(0.0f, 0.0f, 0.0f), .castShadow = false, .transparent = true, .unlit = true})
          .gameObject();
  pivot.setActive(false);  // a flat strip on the ground, 1 x 1 before its placement's scale
  auto& unit = root.addComponent<LineKeepOppCS>();
  unit.tr_unitObj = p.body;
  unit.go_leapPivot = &pivot;
  unit.an_anim = p.anim;
  unit.go_skidSpike = p.skid;
}

void buildRoundKeepOpp(GameObject& root) {
  Parts p = buildCommon(root, {colour::roundShirt});
  // On the body, so its local x is the body's x: the covered side turns with the keeper.
  GameObject& leap = engine::addMesh(engine::part(root.transform().find("Body")->gameObject(), "LeapLine"),
                                     MeshShape::Plane, Vec3(1.0f), colour::leapLine,
                                     {.offset = Vec3(0.0f, -kGroundBelowRoot + 0.03f, 0.0f),
                                      .castShadow = false,
                                      .transparent = true,
                                      .unlit = true})
                         .gameObject();
  leap.setActive(false);
  auto& unit = root.addComponent<RoundKeepOppCS>();
  unit.tr_slidingLeg = p.slidingLeg;
  unit.tr_unitObj = p.body;
  unit.an_anim = p.anim;
  unit.go_skidSpike = p.skid;
  unit.go_leapLine = &leap;
}

void buildGoalKeeper(GameObject& root) {
  Parts p = buildCommon(root, {colour::keeperShirt, 1.15f, true});
  GameObject& leap =
      engine::addMesh(engine::part(root, "LeapLine"), MeshShape::Plane, Vec3(1.0f), colour::leapLine,
                      {.offset = Vec3(0.0f, -kGroundBelowRoot + 0.03f, 0.0f),
                       .castShadow = false,
                       .transparent = true,
                       .unlit = true})
          .gameObject();
  leap.setActive(false);
  auto& unit = root.addComponent<GoalKeeperCS>();
  unit.tr_unitObj = p.body;
  unit.an_anim = p.anim;
  unit.go_leapLine = &leap;
  unit.go_skidSpike = p.skid;
}
