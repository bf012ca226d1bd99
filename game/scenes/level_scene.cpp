#include "game/scenes/level_scene.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_parts.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui.h"
#include "game/levels/opponent_kinds.h"
#include "game/look/palette.h"
#include "game/look/play_dressing.h"
#include "game/look/stadium.h"
#include "game/look/star_widgets.h"
#include "game/look/ui_build.h"
#include "game/look/unit_figure.h"
#include "game/match/ball.h"
#include "game/match/ball_shadow.h"
#include "game/match/camera_follow.h"
#include "game/match/camera_punch.h"
#include "game/match/game_events.h"
#include "game/match/goal_net.h"
#include "game/match/goal_post.h"
#include "game/match/kick_line_mark.h"
#include "game/match/play_flow.h"
#include "game/playscreen/aim_preview.h"
#include "game/playscreen/celebration.h"
#include "game/playscreen/confetti.h"
#include "game/playscreen/effect_destroy.h"
#include "game/playscreen/gained_gold.h"
#include "game/playscreen/goal_slow_motion.h"
#include "game/playscreen/next_star.h"
#include "game/playscreen/play_banner.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_dialog.h"
#include "game/playscreen/tip_msg.h"
#include "game/playscreen/watch_again.h"
#include "game/scenes/key_aim_scene.h"
#include "game/scenes/result_dialog_scene.h"
#include "game/services/run_managers.h"
#include "game/services/uniform_materials.h"
#include "game/units/figure_motion.h"
#include "game/units/player_unit.h"

using engine::GameObject;
using engine::MeshShape;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::World;

namespace {

// How the camera hangs behind the ball: close and low enough that a figure stands about a tenth
// of a 16:9 screen's height, with the holder in the lower third and the pitch ahead up to the goal
// and the far stand filling the rest, so the sky is a sliver at most. A quarter of the ball's
// sideways move is followed, which keeps a holder on the wing in view. Screens narrower than 16:9
// hold the horizontal view and put the extra height below, over the ground behind the holder,
// rather than into the sky.
constexpr float kCameraHeight = 22.0f;
constexpr float kCameraBack = 26.3f;
constexpr float kCameraPitchDeg = 33.0f;  // below the horizon
constexpr float kCameraWidthFovDeg = 66.0f;
constexpr float kCameraHeldAspect = 16.0f / 9.0f;
constexpr float kCameraExtraHeightBelow = 1.0f;
// On a portrait screen: steeper and much closer, with a narrow view, so the holder stands low
// and large with the pitch ahead up to the goal above it. That view is only some 15 m across at
// the holder, so the camera follows the whole of the ball's sideways move there; team-mates out
// of view are marked at the screen's edge.
constexpr float kTallCameraHeight = 13.0f;
constexpr float kTallCameraBack = 7.0f;
constexpr float kTallCameraPitchDeg = 43.5f;
constexpr float kTallCameraWidthFovDeg = 52.0f;
constexpr float kTallCameraFollowX = 1.0f;
constexpr float kTallCameraExtraHeightBelow = 0.5f;

// The ground the ball rolls on reaches this far beyond the lines, so a ball crossing a line is
// still on flat ground when the out test sees it.
constexpr float kApronMargin = 30.0f;

// ---------------------------------------------------------------- templates

void buildPlayerUnit(GameObject& root) {
  World& w = root.world();
  // Units move by the velocity they ask for; they neither fall nor push the ball, so the ball
  // rolls through a team-mate to the spot where it stops and is caught there.
  auto& rb = root.addComponent<engine::RigidBody>();
  rb.setMass(70.0f);
  rb.setUseGravity(false);
  rb.setFreezeRotation(true);
  auto& cap = root.addComponent<engine::CapsuleCollider>();
  cap.radius = 0.4f;
  cap.height = 1.8f;
  cap.center = Vec3(0.0f, 0.95f, 0.0f);
  cap.isTrigger = true;
  cap.setFriction(0.0f);

  GameObject& body = engine::part(w, "Body", &root.transform());
  auto& anim = body.addComponent<engine::Animator>();
  // The figure wears the run's kit materials, which the uniform locker dresses.
  buildPlayerFigure(body, {UniformMaterials::shared().topUniform, UniformMaterials::shared().bottomUniform});

  GameObject& sign =
      engine::part(w, "Sign", &root.transform(), Vec3(0.0f, 3.05f, 0.0f));  // clear of the head
  auto& sprite = sign.addComponent<engine::SpriteRenderer>();
  sprite.picture = "round";
  sprite.size = Vec2(0.7f, 0.7f);
  sprite.color = Vec4(0.0f, 0.2f, 1.0f, 0.6f);
  sprite.setEnabled(false);

  GameObject& exmark = engine::part(w, "ExMark", &root.transform(), Vec3(0.0f, 3.75f, 0.0f));
  auto& ex = exmark.addComponent<engine::SpriteRenderer>();
  ex.picture = "exclamation";
  ex.size = Vec2(0.45f, 0.8f);
  ex.color = Vec4(1.0f, 0.25f, 0.1f, 1.0f);
  exmark.setActive(false);

  auto& unit = root.addComponent<PlayerUnitCS>();
  unit.rotateSpeed = 4.0f;
  unit.unitRadius = 0.5f;
  unit.catchForwadDist = 0.2f;
  unit.offDistFromGoalLine = 30.0f;
  unit.ani_anim = &anim;
  unit.tr_unit = &body.transform();
  unit.img_signature = &sprite;
  unit.go_exmark = &exmark;
  auto& motion = body.addComponent<FigureMotionCS>();
  motion.an_anim = &anim;
  motion.cs_unit = &unit;
}

// A short burst where an opponent takes the ball.
void buildFlash(GameObject& root) {
  engine::addMesh(root, MeshShape::Sphere, Vec3(1.4f), colour::flash, {.transparent = true}).castShadow =
      false;
  root.addComponent<EffectDestroyCS>();
}

void buildGoalinEffect(GameObject& root) {
  auto& mesh = root.addComponent<engine::DynamicMesh>();
  auto& confetti = root.addComponent<ConfettiCS>();
  confetti.mesh_confetti = &mesh;
  root.addComponent<EffectDestroyCS>().F_lifeTime = 2.5f;
}

void buildGrayCube(GameObject& root) {
  engine::addMesh(root, MeshShape::Box, Vec3(1.0f), Vec4(0.55f, 0.55f, 0.58f, 1.0f),
                  {.offset = Vec3(0.0f, 0.5f, 0.0f)});
  auto& box = root.addComponent<engine::BoxCollider>();
  box.center = Vec3(0.0f, 0.5f, 0.0f);
}

void registerOnce(World& w, const std::string& path, std::function<void(GameObject&)> build) {
  if (!w.loadPrefab(path)) w.registerPrefab(path, std::move(build));
}

// ---------------------------------------------------------------- scene parts

struct Built {
  GameObject* ball = nullptr;
  BallCS* ballCs = nullptr;
  float groundY = -0.14f;
};

Built buildBall(World& w, const LevelFile& level) {
  GameObject& g = w.createObject(level_scene::kBall);
  g.transform().setPosition(level.ballPosition);

  auto& rb = g.addComponent<engine::RigidBody>();
  rb.setMass(0.45f);
  rb.setUseGravity(true);
  rb.setDrag(0.0f);  // a kick keeps its speed until the ball's own distance count stops it
  rb.angularDrag = 0.0f;
  rb.continuousCollision = true;  // a hard shot must not skip through a post
  auto& sphere = g.addComponent<engine::SphereCollider>();
  sphere.radius = level_scene::kBallRadius;
  sphere.setFriction(0.0f);    // no rolling loss: the kick's distance alone decides where it stops
  sphere.setBounciness(0.8f);  // posts and bodies throw it back; the pitch (0) keeps it down

  auto& trail = g.addComponent<engine::TrailRenderer>();
  trail.time = 0.35f;
  trail.width = 0.3f;
  trail.color = Vec4(1.0f, 1.0f, 0.85f, 0.6f);

  engine::addMesh(g, MeshShape::Sphere, Vec3(2.0f * level_scene::kBallRadius), colour::ball,
                  {.texture = "football"});

  auto& ball = g.addComponent<BallCS>();
  ball.fieldLength = level.fieldLength;
  ball.fieldWidth = level.fieldWidth;
  ball.fieldGroudPosY = -0.14f;
  ball.R_trail = &trail;
  ball.go_flash = w.loadPrefab(level_scene::kFlashTemplate);
  ball.go_playerUnitPf = w.loadPrefab(level_scene::kPlayerUnitTemplate);
  ball.go_lineKeeperOrc = w.loadPrefab(findOpponentKind(UnitCharType::LineKeeperOrc)->templatePath);
  ball.go_slidingOrc = w.loadPrefab(findOpponentKind(UnitCharType::Opp1)->templatePath);

  GameObject& shadow = engine::part(w, "BallShadow", &g.transform());
  shadow.addComponent<zzz_BallShadowCS>();
  return {&g, &ball, ball.fieldGroudPosY};
}

// The goal: two solid posts and a crossbar the ball rebounds from, and a net that stops it.
GameObject& buildGoal(World& w) {
  GameObject& goal = w.createObject(level_scene::kGoal);
  constexpr float postR = 0.12f;
  constexpr float half = GoalPostCS::GOALPOST_HALF_WIDTH;
  constexpr float height = GoalPostCS::GOALPOST_HEIGHT;
  constexpr float depth = GoalPostCS::GOALPOST_DEPTH;
  // The posts' inner edges stand on x = +-7, where the goal test ends.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& p = engine::part(w, side < 0 ? "LeftPost" : "RightPost", &goal.transform(),
                                 Vec3(side * (half + postR), 0.0f, 0.0f));
    auto& c = p.addComponent<engine::CapsuleCollider>();
    c.radius = postR;
    c.height = height + postR;
    c.center = Vec3(0.0f, (height + postR) * 0.5f, 0.0f);
    c.setBounciness(0.9f);
    c.setFriction(0.0f);
    engine::addMesh(p, MeshShape::Cylinder, Vec3(2.0f * postR, height + postR, 2.0f * postR), colour::post,
                    {.offset = Vec3(0.0f, (height + postR) * 0.5f, 0.0f)});
  }
  GameObject& bar = engine::part(w, "Crossbar", &goal.transform(), Vec3(0.0f, height, 0.0f));
  auto& bc = bar.addComponent<engine::BoxCollider>();
  bc.size = Vec3(2.0f * (half + 2.0f * postR), 2.0f * postR, 2.0f * postR);
  bc.setBounciness(0.9f);
  bc.setFriction(0.0f);
  engine::addMesh(bar, MeshShape::Box, bc.size, colour::post);

  struct NetPart {
    const char* name;
    Vec3 centre, size;
  };
  // Thick enough that a ball slowed by the goal cannot slip through between two steps.
  constexpr float t = 0.3f;
  const NetPart parts[] = {
      {"NetBack", Vec3(0.0f, height * 0.5f, depth + t * 0.5f), Vec3(2.0f * (half + postR + t), height, t)},
      {"NetLeft", Vec3(-(half + postR + t * 0.5f), height * 0.5f, depth * 0.5f), Vec3(t, height, depth)},
      {"NetRight", Vec3(half + postR + t * 0.5f, height * 0.5f, depth * 0.5f), Vec3(t, height, depth)},
      {"NetTop", Vec3(0.0f, height + postR, depth * 0.5f), Vec3(2.0f * (half + postR), 0.05f, depth)},
  };
  for (const NetPart& part : parts) {
    GameObject& n = engine::part(w, part.name, &goal.transform(), part.centre);
    auto& c = n.addComponent<engine::BoxCollider>();
    c.size = part.size;
    c.setBounciness(0.05f);
    c.setFriction(0.3f);
  }
  // What shows of the net: cord panels that bulge where the ball hits (the ball is set later).
  auto& cord = goal.addComponent<engine::DynamicMesh>();
  cord.picture = "net";
  cord.color = colour::net;
  auto& net = goal.addComponent<GoalNetCS>();
  net.mesh_net = &cord;
  net.halfWidth = half + postR;
  net.height = height;
  net.depth = depth;
  return goal;
}

GoalPostCS& buildPitch(World& w, const Built& built, const LevelFile& level) {
  GameObject& field = engine::addMesh(engine::part(w, "Field"), MeshShape::Plane, Vec3(1.0f), colour::grass,
                                      {.texture = "grass", .castShadow = false, .ground = true})
                          .gameObject();
  // Lines sit a hair above the grass so the two never fight for the same pixels.
  GameObject& bottom =
      engine::addMesh(engine::part(w, "BottumLine"), MeshShape::Plane, Vec3(1.0f), colour::line,
                      {.offset = Vec3(0.0f, 0.01f, 0.0f), .castShadow = false, .ground = true})
          .gameObject();
  GameObject& goalLine =
      engine::addMesh(engine::part(w, "GoalLine"), MeshShape::Plane, Vec3(1.0f), colour::line,
                      {.offset = Vec3(0.0f, 0.01f, 0.0f), .castShadow = false, .ground = true})
          .gameObject();
  GameObject& left = engine::addMesh(engine::part(w, "LeftLine"), MeshShape::Plane, Vec3(1.0f), colour::line,
                                     {.offset = Vec3(0.0f, 0.01f, 0.0f), .castShadow = false, .ground = true})
                         .gameObject();
  GameObject& right =
      engine::addMesh(engine::part(w, "RightLine"), MeshShape::Plane, Vec3(1.0f), colour::line,
                      {.offset = Vec3(0.0f, 0.01f, 0.0f), .castShadow = false, .ground = true})
          .gameObject();
  GameObject& behind =
      engine::addMesh(engine::part(w, "GoalPostGround"), MeshShape::Plane, Vec3(1.0f), colour::behindGoal,
                      {.texture = "grass", .castShadow = false, .ground = true})
          .gameObject();
  GameObject& below = engine::addMesh(engine::part(w, "OutsideBelow"), MeshShape::Plane, Vec3(1.0f),
                                      colour::outside, {.castShadow = false, .ground = true})
                          .gameObject();
  below.transform().setLocalScale(Vec3(level.fieldWidth * 8.0f, 1.0f, (level.fieldLength + 80.0f) * 2.0f));
  GameObject& goal = buildGoal(w);

  GameObject& gpGo = w.createObject(level_scene::kGoalPost);
  auto& gp = gpGo.addComponent<GoalPostCS>();
  gp.go_ball = built.ball;
  gp.tr_goalpost = &goal.transform();
  gp.tr_field = &field.transform();
  gp.tr_bottumLine = &bottom.transform();
  gp.tr_goalLine = &goalLine.transform();
  gp.tr_leftLine = &left.transform();
  gp.tr_rightLine = &right.transform();
  gp.tr_goalPostGround = &behind.transform();
  gp.tr_outsideBelow = &below.transform();
  gp.GO_goalinEffect = w.loadPrefab(level_scene::kGoalinEffectTemplate);
  if (auto* net = goal.getComponent<GoalNetCS>()) net->cs_ball = built.ballCs;
  // The layout tool puts the ball on the surface and every piece where the ball's pitch is.
  gp.DoPffPlayResetField();

  // The ground the ball rests and rolls on: flat, without friction or bounce, a little wider and
  // longer than the pitch. Drawn just under the grass as the apron around the lines.
  const Vec3 bp = built.ball->transform().position();
  const float start = bp.z - BallCS::P_U_MAX_DIST_Z;
  GameObject& apron = w.createObject("PitchGround");
  apron.transform().setPosition(Vec3(bp.x, built.groundY, start + level.fieldLength * 0.5f));
  auto& box = apron.addComponent<engine::BoxCollider>();
  box.size = Vec3(level.fieldWidth + 2.0f * kApronMargin, 1.0f, level.fieldLength + 2.0f * kApronMargin);
  box.center = Vec3(0.0f, -0.5f, 0.0f);
  box.setFriction(0.0f);
  box.setBounciness(0.0f);
  // What shows of it: the ground from the lines to the stands, drawn around the pitch rather than
  // under it, and the wide ground beyond drawn only where neither it nor the stands stand.
  const float W = level.fieldWidth, L = level.fieldLength;
  const float lookFrom = start - kStadiumNearMargin, lookTo = start + L + kStandGap;
  const float lookLength = lookTo - lookFrom, lookWidth = W + 2.0f * kStandGap;
  const float lookMid = 0.5f * (lookFrom + lookTo) - (start + L * 0.5f);
  auto& look = engine::addMesh(apron, MeshShape::Plane, Vec3(lookWidth, 1.0f, lookLength), colour::apron,
                               {.offset = Vec3(0.0f, -0.05f, lookMid)});
  look.castShadow = false;
  look.ground = true;
  constexpr float kOverlap = 0.1f;  // the pitch's edge lies over the ground's, and its lines over both
  const float fieldFrom = start - (start + L * 0.5f + lookMid), fieldTo = fieldFrom + L;
  look.hole = Vec4(-(W * 0.5f - kOverlap) / lookWidth, (fieldFrom + kOverlap) / lookLength,
                   (W * 0.5f - kOverlap) / lookWidth, (fieldTo - kOverlap) / lookLength);
  // The goal post places the wide ground 25 m before the bottom line, its scale is set above.
  engine::MeshRenderer* outside = below.getComponent<engine::MeshRenderer>();
  const Vec3 os = below.transform().localScale();
  const float outMid = start - 25.0f, across = W * 0.5f + kStandGap + kStandDepth - 0.3f;
  outside->hole = Vec4(-across / os.x, (lookFrom + 0.3f - outMid) / os.z, across / os.x,
                       (start + L + kStandGap + kStandDepth - 0.3f - outMid) / os.z);
  buildStadium(w, StadiumPlan{bp.x, built.groundY, start, start + L, W});
  return gp;
}

GameObject& buildCamera(World& w, const Built& built) {
  const Vec3 bp = built.ball->transform().position();
  // High behind the ball, looking up the pitch toward the goal.
  // The pitch is laid about the ball's start, so the camera starts over its centre line.
  Vec3 pos(bp.x, bp.y + kCameraHeight, bp.z - kCameraBack);
  const float pitch = glm::radians(kCameraPitchDeg);
  auto& c = engine::addMainCamera(w, pos,
                                  engine::math::lookRotation(Vec3(0.0f, -std::sin(pitch), std::cos(pitch))));
  GameObject& cam = c.gameObject();
  const float tanHalfWidth = std::tan(glm::radians(kCameraWidthFovDeg) * 0.5f);
  c.fieldOfViewDeg = glm::degrees(2.0f * std::atan(tanHalfWidth / kCameraHeldAspect));
  c.holdWidthBelowAspect = kCameraHeldAspect;
  c.extraHeightBelow = kCameraExtraHeightBelow;
  c.farPlane = 600.0f;
  c.background = colour::sky;
  c.horizon = colour::skyHorizon;
  auto& follow = cam.addComponent<CameraFollowCS>();
  follow.tr_target = &built.ball->transform();
  follow.centreLineX = bp.x;
  follow.tall = {kTallCameraHeight,      kTallCameraBack,    kTallCameraPitchDeg,
                 kTallCameraWidthFovDeg, kTallCameraFollowX, kTallCameraExtraHeightBelow};
  cam.addComponent<CameraPunchCS>().cam_main = &c;
  return cam;
}

GameObject& buildAimMarks(World& w) {
  GameObject& marks = w.createObject(level_scene::kKickLine);
  auto& line = marks.addComponent<engine::LineRenderer>();
  line.lineEnabled = false;
  line.width = 0.25f;
  line.flatOnGround = true;
  line.startColor = line.endColor = KickLineMarkCS::KICK_LINE_COLOR;

  GameObject& sign = w.createObject("DestSign");
  sign.transform().setPosition(Vec3(0.0f, -5.0f, 0.0f));
  engine::addMesh(sign, MeshShape::Plane, Vec3(1.4f, 1.0f, 1.4f), colour::aim,
                  {.offset = Vec3(0.0f, 0.02f, 0.0f), .texture = "arrow", .transparent = true})
      .castShadow = false;

  GameObject& dest = w.createObject("KickDestMark");
  engine::addMesh(dest, MeshShape::Plane, Vec3(1.8f, 1.0f, 1.8f), colour::aim,
                  {.offset = Vec3(0.0f, 0.02f, 0.0f), .texture = "ring", .transparent = true})
      .castShadow = false;
  dest.setActive(false);

  auto& km = marks.addComponent<KickLineMarkCS>();
  km.destSign = &sign.transform();
  km.go_kickDestMark = &dest;
  return marks;
}

// What the aim will do, drawn after the aim marks (so it reads this frame's line): the landing
// ring, the receiver's ring and the aim line's dark or warning edge.
AimPreviewCS& buildAimPreview(World& w, GameObject& marks, BallCS* ball) {
  GameObject& root = w.createObject("AimPreview");
  auto& preview = root.addComponent<AimPreviewCS>();
  preview.cs_ball = ball;
  preview.line_aim = marks.getComponent<engine::LineRenderer>();
  GameObject& under = w.createObject("AimLineEdge", &root.transform());
  auto& edge = under.addComponent<engine::LineRenderer>();
  edge.lineEnabled = false;
  edge.flatOnGround = true;
  preview.line_under = &edge;
  GameObject& landing = w.createObject("AimLanding", &root.transform());
  auto& ring = engine::addMesh(landing, MeshShape::Plane, Vec3(2.4f, 1.0f, 2.4f), preview.landingColor,
                               {.offset = Vec3(0.0f, 0.03f, 0.0f), .texture = "ring", .transparent = true});
  ring.castShadow = false;
  landing.setActive(false);
  preview.mesh_landing = &ring;
  GameObject& mate = w.createObject("AimReceiver", &root.transform());
  preview.receiverColor = Vec4(colour::receiverMark.r, colour::receiverMark.g, colour::receiverMark.b, 0.95f);
  auto& mateRing =
      engine::addMesh(mate, MeshShape::Plane, Vec3(2.0f, 1.0f, 2.0f), preview.receiverColor,
                      {.offset = Vec3(0.0f, 0.03f, 0.0f), .texture = "ring", .transparent = true});
  mateRing.castShadow = false;
  mate.setActive(false);
  preview.mesh_receiver = &mateRing;
  return preview;
}

// The end-of-play word over the middle of the pitch.
PlayBannerCS& buildPlayBanner(World& w, Transform* canvas, BallCS* ball, GameObject* resultGroup,
                              WatchAgainCS* watch) {
  GameObject& root = ui_build::uiStretch(w, "PlayBanner", canvas);
  auto& banner = root.addComponent<PlayBannerCS>();
  GameObject& word = ui_build::uiNode(w, "PlayBannerText", &root.transform(), Vec2(0.5f, 0.62f), Vec2(0.0f),
                                      Vec2(700.0f, 140.0f));
  auto& text = ui_build::uiText(word, "", 104, colour::gold);
  text.bold = true;
  text.outline = true;
  word.setActive(false);
  banner.cs_ball = ball;
  banner.tx_banner = &text;
  banner.go_resultGroup = resultGroup;
  banner.cs_watchAgain = watch;
  return banner;
}

// ---- the play screen, on a canvas 800 reference units wide (y up from the bottom-left)

using ui_build::uiButton;
using ui_build::uiImage;
using ui_build::uiNode;
using ui_build::uiStretch;
using ui_build::uiText;

PlayUiCs& buildPlayScreen(World& w, const Built& built, int lvNum) {
  GameObject& canvasGo = w.createObject(level_scene::kPlayCanvas);
  canvasGo.addComponent<engine::Canvas>();
  Transform* root = &canvasGo.transform();
  auto& ui = canvasGo.addComponent<PlayUiCs>();

  // The top corners: the pause button with the score under it, and the gold on the right. Small
  // and tucked into the corners, where the camera shows the stands and the far corners of the
  // pitch, so the goal mouth in the middle and the units stay in sight.
  // Pause button in the top-left corner, pivot at its centre: the play screen takes its pause
  // area from this rectangle.
  GameObject& pause =
      uiNode(w, level_scene::kPauseButton, root, Vec2(0.0f, 1.0f), Vec2(32.0f, -32.0f), Vec2(52.0f, 52.0f));
  uiImage(pause, "pause");

  GameObject& goldLbl =
      uiNode(w, level_scene::kGoldLabel, root, Vec2(1.0f, 1.0f), Vec2(-72.0f, -34.0f), Vec2(132.0f, 56.0f));
  uiImage(goldLbl, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.35f));
  // The locker shows the whole purse; this label only what the play has earned so far.
  auto& goldCaption = uiText(uiNode(w, "GoldCaption", &goldLbl.transform(), Vec2(0.5f, 1.0f),
                                    Vec2(0.0f, -11.0f), Vec2(124.0f, 18.0f)),
                             "gold this play", 13, Vec4(0.9f, 0.9f, 0.9f, 1.0f));
  goldCaption.outline = true;
  GameObject& coin =
      uiNode(w, "Coin", &goldLbl.transform(), Vec2(0.0f, 0.0f), Vec2(26.0f, 19.0f), Vec2(28.0f, 28.0f));
  uiImage(coin, "coin");
  GameObject& amount =
      uiNode(w, "GoldAmount", &goldLbl.transform(), Vec2(0.5f, 0.0f), Vec2(14.0f, 19.0f), Vec2(96.0f, 34.0f));
  auto& goldText = uiText(amount, "0", 26, colour::gold);
  // The play's score, under the pause button: a caption over the number.
  GameObject& scoreLbl =
      uiNode(w, level_scene::kScoreLabel, root, Vec2(0.0f, 1.0f), Vec2(104.0f, -32.0f), Vec2(84.0f, 52.0f));
  uiImage(scoreLbl, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.35f));
  uiText(uiNode(w, "ScoreCaption", &scoreLbl.transform(), Vec2(0.5f, 1.0f), Vec2(0.0f, -11.0f),
                Vec2(80.0f, 18.0f)),
         "SCORE", 13, colour::scoreCaption);
  auto& scoreText = uiText(uiNode(w, "ScoreAmount", &scoreLbl.transform(), Vec2(0.5f, 0.0f),
                                  Vec2(0.0f, 18.0f), Vec2(80.0f, 32.0f)),
                           "0", 24);

  // The next star and the passes it needs, small, under the pause button and the score: the
  // corner the camera keeps clear of the goal mouth and the units. It comes up with the play.
  GameObject& starLbl =
      uiNode(w, level_scene::kStarLabel, root, Vec2(0.0f, 1.0f), Vec2(72.0f, -84.0f), Vec2(136.0f, 44.0f));
  uiImage(starLbl, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.35f));
  auto& nextStar = starLbl.addComponent<NextStarCS>();
  auto& caption = uiText(uiNode(w, "StarCaption", &starLbl.transform(), Vec2(0.0f, 1.0f), Vec2(46.0f, -11.0f),
                                Vec2(84.0f, 16.0f)),
                         "NEXT STAR", 12, colour::scoreCaption);
  caption.align = engine::TextAlign::Left;
  nextStar.tx_caption = &caption;
  auto& stars = uiText(
      uiNode(w, "StarNext", &starLbl.transform(), Vec2(1.0f, 1.0f), Vec2(-25.0f, -12.0f), Vec2(46.0f, 20.0f)),
      "★", 17, colour::gold);
  stars.align = engine::TextAlign::Right;
  nextStar.tx_stars = &stars;
  nextStar.tx_toDo = &uiText(
      uiNode(w, "StarToDo", &starLbl.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 13.0f), Vec2(130.0f, 22.0f)),
      "", 16);
  starLbl.setActive(false);

  // The tip sits on a panel of its own at the bottom, over the grass behind the holder, clear of
  // the team-mates and the orcs ahead.
  GameObject& tipPanel =
      uiNode(w, "TipPanel", root, Vec2(0.5f, 0.16f), Vec2(0.0f, 0.0f), Vec2(660.0f, 110.0f));
  uiImage(tipPanel, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.5f));
  GameObject& tip =
      uiNode(w, "TipMsg", &tipPanel.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f, 0.0f), Vec2(640.0f, 90.0f));
  uiText(tip, "Tap where you want to move\nor kick the ball!", 28);
  tip.addComponent<TipMsgCS>();
  // The hand lives under the tip, so it goes with the tip when the play starts.
  GameObject& hand =
      uiNode(w, "HelpHand", &tip.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f, 105.0f), Vec2(90.0f, 90.0f));
  uiImage(hand, "hand");

  // The first-meeting card: one line over the play, the hint under it, above a dimmed pitch.
  GameObject& cardPanel = uiStretch(w, "FirstMeetingPanel", root);
  uiImage(cardPanel, "", colour::dim);
  GameObject& cardBox = uiNode(w, "FirstMeetingCard", &cardPanel.transform(), Vec2(0.5f, 0.5f),
                               Vec2(0.0f, 40.0f), Vec2(660.0f, 200.0f));
  uiImage(cardBox, "panel", colour::panel);
  cardBox.addComponent<engine::FitToScreen>().maxZoom = 1.6f;  // larger on a tall screen
  uiText(uiNode(w, "FirstMeetingTitle", &cardBox.transform(), Vec2(0.5f, 1.0f), Vec2(0.0f, -24.0f),
                Vec2(620.0f, 28.0f)),
         "A NEW ORC", 18, colour::scoreCaption);
  auto& cardText = uiText(uiNode(w, "FirstMeetingText", &cardBox.transform(), Vec2(0.5f, 0.5f),
                                 Vec2(0.0f, 4.0f), Vec2(630.0f, 84.0f)),
                          "", 26);
  cardText.bold = true;
  auto& cardHint = uiText(uiNode(w, "FirstMeetingHint", &cardBox.transform(), Vec2(0.5f, 0.0f),
                                 Vec2(0.0f, 26.0f), Vec2(620.0f, 28.0f)),
                          "", 18, colour::scoreCaption);
  auto& meeting = canvasGo.addComponent<FirstMeetingCS>();
  meeting.go_card = &cardPanel;
  meeting.tx_card = &cardText;
  meeting.tx_hint = &cardHint;
  ui.cs_firstMeeting = &meeting;
  cardPanel.setActive(false);

  engine::Ref<PlayUiCs> uiRef(&ui);
  GameObject& pausePanel = uiStretch(w, "PausePanel", root);
  uiImage(pausePanel, "", colour::dim);
  GameObject& pauseBox =
      uiNode(w, "PauseBox", &pausePanel.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(420.0f, 300.0f));
  uiImage(pauseBox, "panel", colour::panel);
  pauseBox.addComponent<engine::FitToScreen>().maxZoom = 1.6f;  // larger on a tall screen
  uiText(uiNode(w, "PauseTitle", &pauseBox.transform(), Vec2(0.5f, 1.0f), Vec2(0.0f, -50.0f),
                Vec2(380.0f, 60.0f)),
         "Paused", 40)
      .bold = true;
  auto& resume = uiButton(w, level_scene::kResumeButton, &pauseBox.transform(), Vec2(0.5f, 0.5f),
                          Vec2(0.0f, -5.0f), "Resume", [uiRef] {
                            if (PlayUiCs* p = uiRef.get()) p->DoResumeLv();
                          });
  // Keys and pads: the pause starts on Resume, and Escape or B resumes.
  resume.focusFirst = resume.cancel = true;
  uiButton(w, level_scene::kHomeButton, &pauseBox.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f, -85.0f), "Home",
           [uiRef] {
             if (PlayUiCs* p = uiRef.get()) p->DoBtnToHome();
           });
  pausePanel.setActive(false);

  GameObject& result = buildResultDialog(w, root, lvNum).gameObject();

  ui.go_resultGroup = &result;
  ui.go_pauseBtn = &pause;
  ui.go_goldLbl = &goldLbl;
  ui.go_starLbl = &starLbl;
  ui.go_pausePanel = &pausePanel;
  ui.go_tipMsg = &tipPanel;
  ui.RT_pause = pause.getComponent<engine::RectTransform>();
  ui.rect_hand = hand.getComponent<engine::RectTransform>();
  ui.tx_goldAmount = &goldText;
  ui.tx_score = &scoreText;
  ui.groundPosY = built.groundY;
  return ui;
}

engine::Status buildOpponents(World& w, const LevelFile& level) {
  engine::Status status;
  for (const OpponentSpec& entry : level.opponents) {
    // The parser gives every entry its kind; a level made in code might not.
    if (!entry.kind) {
      if (status)
        status = engine::Error{level.source, "field \"" + entry.where + ".kind\"", "no opponent kind"};
      continue;
    }
    const std::string name(entry.kind->name);
    GameObject& g = w.createObject(name);
    g.transform().setPosition(entry.position);
    g.transform().setRotation(engine::math::euler(0.0f, entry.facingY, 0.0f));
    g.setTag("Enemy");
    entry.kind->build(g);
    // The template may move its root while it builds; the level's placement wins.
    g.transform().setPosition(entry.position);
    g.transform().setRotation(engine::math::euler(0.0f, entry.facingY, 0.0f));
    for (const OpponentSpec::FieldValue& f : entry.fields) f.field->set(g, f.value);
  }
  return status;
}

}  // namespace

void registerLevelTemplates(World& w) {
  registerOnce(w, level_scene::kPlayerUnitTemplate, buildPlayerUnit);
  registerOnce(w, level_scene::kFlashTemplate, buildFlash);
  registerOnce(w, level_scene::kGoalinEffectTemplate, buildGoalinEffect);
  registerOnce(w, "CubePost/GrayCube", buildGrayCube);
  registerOpponentTemplates(w);
}

// Enough floating gold labels for passes received in quick succession (each lives 1.3 s).
ShowGainedGoldCS& buildGoldLabels(World& w) {
  GameObject& root = w.createObject("GoldGains");
  auto& show = root.addComponent<ShowGainedGoldCS>();
  for (int i = 0; i < 6; ++i) {
    GameObject& g = w.createObject("GoldGain");
    g.transform().setParent(&root.transform());
    // "+N" beside a coin: the amount starts at the label's point, the sign ends there and the
    // coin sits before the sign (the camera never turns, so the pitch's x is the screen's right).
    constexpr float kCharSize = 1.8f;
    auto& text = g.addComponent<engine::TextMesh>();
    text.color = colour::gold;
    text.characterSize = kCharSize;
    text.align = engine::TextAlign::Left;
    GameObject& plusGo = engine::part(w, "Plus", &g.transform());
    auto& plus = plusGo.addComponent<engine::TextMesh>();
    plus.text = "+";
    plus.color = colour::gold;
    plus.characterSize = kCharSize;
    plus.align = engine::TextAlign::Right;
    GameObject& coinGo = engine::part(w, "Coin", &g.transform(), Vec3(-0.9f * kCharSize - 0.8f, 0.05f, 0.0f));
    auto& coin = coinGo.addComponent<engine::SpriteRenderer>();
    coin.picture = "coin";
    coin.size = Vec2(1.5f, 1.5f);
    auto& label = g.addComponent<GainedGoldCS>();
    label.tx_gold = &text;
    label.tx_plus = &plus;
    label.img_coin = &coin;
    g.setActive(false);
    show.go_goldGain.emplace_back(&g);
  }
  return show;
}

engine::Status buildLevelScene(World& w, const LevelFile& level) {
  // The game can start straight on a level, so every level brings the run's managers as the
  // home scene does.
  placeRunManagers(w);
  registerLevelTemplates(w);
  Built built = buildBall(w, level);
  buildPitch(w, built, level);
  GameObject& camera = buildCamera(w, built);
  PlayUiCs& ui = buildPlayScreen(w, built, level.lvNum);
  // The cards meet the player on the way through the shipped levels; a level of the player's own
  // (the editor's test play, a file, a code) or the daily one is played by someone who knows.
  if (!level.daily.empty() || level.source != levelResourcePath(level.lvNum)) ui.cs_firstMeeting.reset();
  WatchAgainCS* watch = nullptr;
  if (GameObject* result = ui.go_resultGroup.get())
    if (auto* dialog = result->getComponent<ResultDialogCS>())
      watch = &buildWatchAgain(w, &ui.transform(), *dialog, built.ballCs, &camera);

  GameObject& flowGo = w.createObject(level_scene::kPlayFlow);
  auto& flow = flowGo.addComponent<PlayFlowCS>();
  flow.lvNum = level.lvNum;
  flow.starPasses = level.starPasses;
  flow.dailyDate = level.daily;
  flow.cs_ball = built.ballCs;
  flow.cs_playUiCs = &ui;
  if (GameObject* result = ui.go_resultGroup.get())
    if (auto* dialog = result->getComponent<ResultDialogCS>()) dialog->playFlow = &flow;
  auto spot = [&](const char* name, const std::optional<Vec2>& xz) -> Transform* {
    if (!xz) return nullptr;
    GameObject& g = w.createObject(name);
    g.transform().setPosition(Vec3(xz->x, BallCS::UNIT_LAY_POS_Y, xz->y));
    return &g.transform();
  };
  flow.leftUnitPos = spot("LeftUnitPos", level.leftUnitPos);
  flow.rightUnitPos = spot("RightUnitPos", level.rightUnitPos);
  // The marks update after the play screen has handed this frame's point to the play flow, so
  // the aim line goes away in the very frame the finger is lifted.
  GameObject& aimMarks = buildAimMarks(w);
  flow.go_kickDirLine = &aimMarks;
  buildAimPreview(w, aimMarks, built.ballCs);
  flow.cs_showGainedGold = &buildGoldLabels(w);
  if (GameObject* star = ui.go_starLbl.get())
    if (auto* next = star->getComponent<NextStarCS>()) next->cs_playFlow = &flow;
  buildResultStars(w, flow);
  buildUnitMarkers(w, *built.ballCs);
  buildMateEdgeMarks(w, &ui.transform(), *built.ballCs);
  buildPlayBanner(w, &ui.transform(), built.ballCs, ui.go_resultGroup.get(), watch);
  auto& cheer = w.createObject("Celebration").addComponent<CelebrationCS>();
  cheer.cs_ball = built.ballCs;
  cheer.cs_camera = camera.getComponent<CameraFollowCS>();
  auto& slow = w.createObject("GoalSlowMotion").addComponent<GoalSlowMotionCS>();
  slow.cs_ball = built.ballCs;
  slow.mesh_ball = built.ball->getComponent<engine::MeshRenderer>();
  slow.trail_ball = built.ball->getComponent<engine::TrailRenderer>();
  slow.cs_net = w.findObjectOfType<GoalNetCS>();
  slow.go_resultGroup = ui.go_resultGroup;
  cheer.turnAfter = GoalSlowMotionCS::HOLD_SECONDS + GoalSlowMotionCS::SLOW_SECONDS;
  buildKeyAim(w, ui, *built.ballCs, built.groundY);

  engine::Status opponents = buildOpponents(w, level);
  GameEvents::emit("scene_loaded", {{"scene", level.lvNum + 1}, {"level", level.lvNum}});
  return opponents;
}
