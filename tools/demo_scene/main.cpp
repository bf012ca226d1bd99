// demo_scene [--frames N] [--screenshot FILE] [--stats]: draws every mesh shape, the procedural
// pictures, the animation poses, a trail, a line, sprites, 3D text and screen text (Latin and
// Korean) with the window backends, so the renderer can be looked at without the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/app/window_app.h"
#include "engine/core/world.h"
#include "engine/render/poses.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// The engine has no states of its own: a game hands in its table. These few show the kinds.
Pose runPose(float t) { return gaitPose(t, 0.12f, 4.4f, 8.0f, 0.7f); }
Pose walkPose(float t) { return gaitPose(t, 0.06f, 3.2f, 4.0f, 0.45f); }
Pose leanPose(float t) {
  Pose p;
  p.body = glm::rotate(Mat4(1.0f), glm::radians(-55.0f * std::min(t / 0.2f, 1.0f)), Vec3(1, 0, 0));
  return p;
}
Pose standPose(float t) {
  Pose p;
  p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.012f * std::sin(3.0f * t), 0.0f));
  return p;
}
// The names must match the state strings that build passes to figure. The array has static
// storage, so it outlives the world that main creates.
constexpr PoseState kDemoStates[] = {
    {"Run", &runPose}, {"Walk", &walkPose}, {"Lean", &leanPose}, {"Stand", &standPose}};

// The position is local to the parent, or to the world when there is none. The renderer is
// returned so that callers can set the less common fields, such as offset, shadow or transparency,
// afterwards.
MeshRenderer& mesh(World& w, const char* name, MeshShape shape, Vec3 pos, Vec3 size, Vec4 colour,
                   Transform* parent = nullptr, const char* texture = "") {
  GameObject& g = w.createObject(name, parent);
  g.transform().setLocalPosition(pos);
  auto& m = g.addComponent<MeshRenderer>();
  m.shape = shape;
  m.size = size;
  m.material.color = colour;
  m.material.mainTexture = texture;
  return m;
}

// A little figure: body, head and limbs under an animator that plays `state`.
void figure(World& w, Vec3 at, const char* state, Vec4 shirt) {
  GameObject& root = w.createObject(state);
  root.transform().setPosition(at);
  root.addComponent<Animator>().play(state);
  Transform* t = &root.transform();
  mesh(w, "body", MeshShape::Capsule, {0, 1.05f, 0}, {0.7f, 1.0f, 0.5f}, shirt, t, "stripes");
  mesh(w, "head", MeshShape::Sphere, {0, 1.8f, 0}, Vec3(0.45f), {0.95f, 0.8f, 0.65f, 1}, t);
  // The sign mirrors the limbs about x = 0: legs at -0.17 and 0.17, arms at -0.45 and 0.45.
  for (float side : {-1.0f, 1.0f}) {
    auto& leg = mesh(w, side < 0 ? "LegL" : "LegR", MeshShape::Box, {0.17f * side, 0.6f, 0},
                     {0.2f, 0.6f, 0.22f}, {0.9f, 0.9f, 0.9f, 1}, t);
    // Half the 0.6 height, so the object's origin stays at the hip, at y 0.6, while the box
    // reaches down to the ground. Turning the object then swings the leg from its top rather than
    // about its middle.
    leg.offset = {0, -0.3f, 0};
    leg.castShadow = false;
    auto& arm = mesh(w, side < 0 ? "ArmL" : "ArmR", MeshShape::Box, {0.45f * side, 1.35f, 0},
                     {0.16f, 0.55f, 0.16f}, shirt, t);
    // The same idea for the shoulder: the 0.55 tall box hangs from y 1.35, with 0.025 of it above
    // the pivot.
    arm.offset = {0, -0.25f, 0};
    arm.castShadow = false;
  }
  GameObject& label = w.createObject("label", t);
  label.transform().setLocalPosition({0, 2.6f, 0});
  auto& text = label.addComponent<TextMesh>();
  text.text = state;
  text.characterSize = 0.35f;
  text.color = {1.0f, 0.85f, 0.2f, 1.0f};
}

// Circles the centre at 2 radians a second, one lap in about 3.1 seconds. The position is computed
// from the world's time instead of being added up per frame, so the frame rate does not change the
// path.
struct Spinner : Behaviour {
  float radius = 3.0f;
  Vec3 centre{0.0f};
  void update() override {
    float t = World::current().time().time;
    transform().setPosition(centre + Vec3(radius * std::cos(t * 2.0f), 0.3f, radius * std::sin(t * 2.0f)));
  }
};

// The anchor is a fraction of the parent's rectangle and the position an offset from it, with y
// pointing up. Callers add the image or text to the returned object.
GameObject& control(World& w, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& g = w.createObject("control", parent);
  auto& rt = g.addComponent<RectTransform>();
  rt.setAnchor(anchor);
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return g;
}

void build(World& w) {
  GameObject& cam = w.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 7, -11});
  cam.transform().lookAt({0, 0.5f, 6});
  cam.addComponent<Camera>();

  auto& pitch =
      mesh(w, "pitch", MeshShape::Plane, {0, 0, 10}, {30, 1, 40}, {0.25f, 0.62f, 0.25f, 1}, nullptr, "grass");
  pitch.material.textureScale = {1, 4};

  // Every shape in a row.
  const MeshShape shapes[] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                              MeshShape::Cone};
  const Vec4 colours[] = {{0.9f, 0.3f, 0.2f, 1},
                          {0.95f, 0.95f, 0.95f, 1},
                          {0.2f, 0.4f, 0.9f, 1},
                          {0.9f, 0.75f, 0.2f, 1},
                          {0.6f, 0.3f, 0.8f, 1}};
  // Centres run from x = -6 to 6 in steps of 3. A centre height of 0.75 is half the 1.5 size,
  // which stands the shapes on the pitch.
  for (int i = 0; i < 5; ++i)
    mesh(w, "shape", shapes[i], {-6.0f + 3.0f * i, 0.75f, 9}, {1.2f, 1.5f, 1.2f}, colours[i], nullptr,
         i == 0 ? "checker" : "");
  auto& glass = mesh(w, "glass", MeshShape::Box, {7, 1.0f, 4}, {1.5f, 2, 1.5f}, {0.4f, 0.8f, 1.0f, 0.4f});
  glass.material.transparent = true;

  // Set before the figures are made, since figure starts its animator on a named state straight
  // away.
  setPoseTable({kDemoStates, {}});
  figure(w, {-4.5f, 0, 3}, "Run", {0.15f, 0.35f, 0.85f, 1});
  figure(w, {-1.5f, 0, 3}, "Walk", {0.85f, 0.2f, 0.2f, 1});
  figure(w, {1.5f, 0, 3}, "Lean", {0.85f, 0.2f, 0.2f, 1});
  figure(w, {4.5f, 0, 3}, "Stand", {0.3f, 0.6f, 0.3f, 1});

  GameObject& ball = w.createObject("ball");
  auto& bm = ball.addComponent<MeshRenderer>();
  bm.shape = MeshShape::Sphere;
  bm.size = Vec3(0.5f);
  // At radius 3 and 2 radians a second the ball covers 6 units a second, so 0.6 seconds of trail
  // is about 3.6 units, roughly a fifth of the lap.
  ball.addComponent<TrailRenderer>().time = 0.6f;
  auto& spin = ball.addComponent<Spinner>();
  spin.centre = {0, 0, 14};

  GameObject& aim = w.createObject("aim");
  auto& line = aim.addComponent<LineRenderer>();
  // Raised 0.002 above the pitch plane at y 0, so the two surfaces do not flicker through each
  // other.
  line.setPosition(0, {-8, 0.002f, 0});
  line.setPosition(1, {-3, 0.002f, 14});
  line.startColor = line.endColor = {1.0f, 0.8f, 0.016f, 0.4f};
  line.width = 0.3f;

  const char* sprites[] = {"round", "exclamation", "arrow", "cross", "marker", "ring"};
  for (int i = 0; i < 6; ++i) {
    GameObject& s = w.createObject("sprite");
    s.transform().setPosition({-7.5f + 3.0f * i, 3.2f, 12});
    auto& sp = s.addComponent<SpriteRenderer>();
    sp.picture = sprites[i];
    sp.color = i == 1 ? Vec4(1, 0.2f, 0.1f, 1) : Vec4(1);
  }

  // Screen controls: every picture, a panel with a button, Latin and Korean text.
  GameObject& canvas = w.createObject("canvas");
  canvas.addComponent<Canvas>();
  Transform* root = &canvas.transform();
  const char* pictures[] = {"", "round", "pause", "hand", "panel", "button", "marker", "ring"};
  for (int i = 0; i < 8; ++i) {
    // A step of 58 leaves 8 between pictures that are 50 wide.
    GameObject& g = control(w, root, {0, 1}, {40.0f + 58.0f * i, -40}, {50, 50});
    g.addComponent<UiImage>().picture = pictures[i];
    if (i == 0) g.getComponent<UiImage>()->color = {0.2f, 0.2f, 0.2f, 0.6f};
  }
  GameObject& panel = control(w, root, {1, 1}, {-130, -70}, {240, 120});
  auto& panelImage = panel.addComponent<UiImage>();
  panelImage.picture = "panel";
  panelImage.color = {0.1f, 0.15f, 0.3f, 0.8f};
  GameObject& button = control(w, &panel.transform(), {0.5f, 0.5f}, {0, -15}, {180, 50});
  button.addComponent<UiImage>().picture = "button";
  button.getComponent<UiImage>()->color = {1.0f, 0.6f, 0.15f, 1};
  // A child of the button with the same size and a centred anchor, so the caption moves with the
  // button.
  auto& bt = control(w, &button.transform(), {0.5f, 0.5f}, {0, 0}, {180, 50}).addComponent<UiText>();
  bt.text = "Resume";
  bt.bold = true;
  auto& title = control(w, &panel.transform(), {0.5f, 1}, {0, -25}, {220, 40}).addComponent<UiText>();
  title.text = "Gold 1200";
  title.color = {1.0f, 0.85f, 0.2f, 1};
  auto& tip = control(w, root, {0.5f, 0.12f}, {0, 0}, {700, 80}).addComponent<UiText>();
  // The Korean is written as UTF-8 bytes in hex escapes. Such an escape swallows any hex digits
  // that follow it, so text beginning with 0-9 or a-f must start a new literal.
  tip.text =
      "Tap where you want to move\n\xea\xb3\xb5\xec\x9d\x84 \xec\xb0\xa8\xea\xb3\xa0 "
      "\xec\x8b\xb6\xec\x9d\x80 \xea\xb3\xb3\xec\x9d\x84 "
      "\xed\x84\xb0\xec\xb9\x98\xed\x95\x98\xec\x84\xb8\xec\x9a\x94!";
  tip.fontSize = 30;
  auto& left = control(w, root, {0, 0.3f}, {170, 0}, {300, 40}).addComponent<UiText>();
  left.text = "left aligned";
  left.align = TextAlign::Left;
  left.fontSize = 20;
  auto& right = control(w, root, {1, 0.3f}, {-170, 0}, {300, 40}).addComponent<UiText>();
  right.text = "right aligned, no outline";
  right.align = TextAlign::Right;
  right.outline = false;
  right.fontSize = 20;
}

}  // namespace

int main(int argc, char** argv) {
  WindowOptions o;
  o.title = "orcpass demo scene";
  o.audio = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that lacks its value fails this check and ends in the usage branch. The value is
    // consumed by the increment, so the loop does not read it as an option.
    if (a == "--frames" && i + 1 < argc)
      o.frames = std::atoi(argv[++i]);
    else if (a == "--screenshot" && i + 1 < argc)
      o.screenshot = argv[++i];
    else if (a == "--stats")
      o.stats = true;
    else {
      std::fprintf(stderr, "usage: demo_scene [--frames N] [--screenshot FILE] [--stats]\n");
      return 2;
    }
  }
  World world;
  // loadScene takes an index into this list, so 0 runs build.
  world.setBuildList({build});
  world.loadScene(0);
  // Declared after the world, so it is destroyed first, while the world still exists.
  WindowApp app(o);
  return app.run(world);
}
