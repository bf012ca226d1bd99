#include "game/look/opponent_templates.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_components.h"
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

GameObject& child(GameObject& parent, const char* name, Vec3 localPos = Vec3(0.0f)) {
  GameObject& g = parent.world().createObject(name, &parent.transform());
  g.transform().setLocalPosition(localPos);
  return g;
}

engine::MeshRenderer& mesh(GameObject& g, MeshShape shape, Vec3 size, Vec4 color, Vec3 offset = Vec3(0.0f)) {
  auto& m = g.addComponent<engine::MeshRenderer>();
  m.shape = shape;
  m.size = size;
  m.offset = offset;
  m.material.color = color;
  m.material.transparent = color.a < 1.0f;
  return m;
}

// A flat strip on the ground, 1 x 1 before its placement's scale: the leap lines.
GameObject& groundStrip(GameObject& parent, const char* name, float groundOffsetY) {
  GameObject& g = child(parent, name);
  auto& m = mesh(g, MeshShape::Plane, Vec3(1.0f), colour::leapLine, Vec3(0.0f, groundOffsetY, 0.0f));
  m.castShadow = false;
  m.material.unlit = true;
  g.setActive(false);
  return g;
}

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
  rb.mass = 80.0f;
  rb.useGravity = false;
  rb.setFreezeRotation(true);
  auto& cap = root.addComponent<engine::CapsuleCollider>();
  cap.radius = 0.4f * look.scale;
  cap.height = 1.9f * look.scale;
  cap.center = Vec3(0.0f, 0.95f * look.scale, 0.0f);
  cap.isTrigger = true;
  cap.friction = 0.0f;

  Parts p;
  auto& line = root.addComponent<engine::LineRenderer>();
  line.lineEnabled = false;
  line.startColor = colour::slideLine;
  line.endColor = Vec4(colour::slideLine.r, colour::slideLine.g, colour::slideLine.b, 0.3f);
  line.width = 0.3f;
  line.flatOnGround = true;
  line.useWorldSpace = true;
  p.slideLine = &line;

  GameObject& body = child(root, "Body");
  body.transform().setLocalScale(Vec3(look.scale));
  p.body = &body.transform();
  p.anim = &body.addComponent<engine::Animator>();
  // The kind's colour, unless the kit the player wears is too close to it.
  buildOrcFigure(body, {orcShirt(look.shirt), 1.0f, look.gloves});
  p.slidingLeg = &child(body, "SlidingLeg", Vec3(0.0f, 0.15f, 0.35f)).transform();

  GameObject& skid = child(root, "SkidSpike");
  // Dust thrown up behind the slide: the effect is turned to look along the move.
  auto& puff = mesh(skid, MeshShape::Cone, Vec3(0.7f, 0.5f, 0.7f), colour::dust, Vec3(0.0f, 0.1f, -0.5f));
  puff.castShadow = false;
  mesh(skid, MeshShape::Plane, Vec3(0.5f, 1.0f, 1.8f), colour::dust,
       Vec3(0.0f, -kGroundBelowRoot + 0.03f, -0.9f))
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
  GameObject& pivot = groundStrip(root, "LeapPivot", 0.0f);
  auto& unit = root.addComponent<LineKeepOppCS>();
  unit.tr_unitObj = p.body;
  unit.go_leapPivot = &pivot;
  unit.an_anim = p.anim;
  unit.go_skidSpike = p.skid;
}

void buildRoundKeepOpp(GameObject& root) {
  Parts p = buildCommon(root, {colour::roundShirt});
  // On the body, so its local x is the body's x: the covered side turns with the keeper.
  GameObject& leap =
      groundStrip(root.transform().find("Body")->gameObject(), "LeapLine", -kGroundBelowRoot + 0.03f);
  auto& unit = root.addComponent<RoundKeepOppCS>();
  unit.tr_slidingLeg = p.slidingLeg;
  unit.tr_unitObj = p.body;
  unit.an_anim = p.anim;
  unit.go_skidSpike = p.skid;
  unit.go_leapLine = &leap;
}

void buildGoalKeeper(GameObject& root) {
  Parts p = buildCommon(root, {colour::keeperShirt, 1.15f, true});
  GameObject& leap = groundStrip(root, "LeapLine", -kGroundBelowRoot + 0.03f);
  auto& unit = root.addComponent<GoalKeeperCS>();
  unit.tr_unitObj = p.body;
  unit.an_anim = p.anim;
  unit.go_leapLine = &leap;
  unit.go_skidSpike = p.skid;
}
