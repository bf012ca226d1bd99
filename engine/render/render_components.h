#pragma once
// Data components that the render backend draws. Headless runs keep them as plain data.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/change_watch.h"
#include "engine/math/math.h"

namespace engine {

// The kinds of render component the scene walk tells apart (Component::drawKind).
enum DrawKind : uint8_t {
  kDrawNone = 0,
  kDrawMesh,
  kDrawInstanced,
  kDrawDynamic,
  kDrawLine,
  kDrawTrail,
  kDrawSprite,
  kDrawText,
  kDrawAnimator,
};

struct Material {
  Vec4 color{1.0f};
  std::string mainTexture;  // name of a procedural picture ("" = plain colour)
  bool unlit = false;
  bool transparent = false;
  Vec2 textureScale{1.0f};   // repeats of the main texture across the mesh
  Vec2 textureOffset{0.0f};  // where the texture starts: picks one region of a picture sheet
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Cone };

// A procedural mesh of unit size, scaled by the object's placement and `size`. Every shape fits
// the unit cube centred on the object (plus `offset`): box 1 x 1 x 1; sphere of diameter 1;
// capsule, cylinder and cone 1 across and 1 tall (a capsule keeps round ends whatever its size;
// the cone's point is at +y); plane 1 x 1 lying in x-z, facing +y.
class MeshRenderer final : public Behaviour {
 public:
  static constexpr uint8_t kDrawKind = kDrawMesh;
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.0f};
  Vec3 offset{0.0f};
  Material material;
  // A material shared with other renderers (a team's kit): drawn instead of `material` when set,
  // so one change dresses every renderer that wears it.
  std::shared_ptr<Material> sharedMaterial;
  const Material& drawnMaterial() const { return sharedMaterial ? *sharedMaterial : material; }
  bool castShadow = true;  // a blob shadow under it
  bool visible = true;
  // A flat piece of the ground (the pitch, its lines, the ground around it): drawn after
  // everything that stands on it, highest first, so each ground pixel is shaded only once even
  // where layers lie under one another.
  bool ground = false;
  // A plane may leave out a rectangle where another ground piece lies over it, so the two are not
  // both rasterised there: (min x, min z, max x, max z) in the plane's own unit square
  // (-0.5 to 0.5). Empty (max not above min): the whole plane.
  Vec4 hole{0.0f};
};

// One copy of an instanced mesh, in its renderer's local space: where it stands, how big it is
// (times the renderer's size) and its tint (times the renderer's colour).
struct MeshInstance {
  Vec3 position{0.0f};
  float scale = 1.0f;
  Vec4 color{1.0f};
};

// Many copies of one mesh drawn together in one call (a crowd): cheap enough for hundreds of
// figures. Lit like any mesh; casts no shadow.
class InstancedMeshRenderer : public Behaviour {
 public:
  static constexpr uint8_t kDrawKind = kDrawInstanced;
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.0f};
  Vec4 color{1.0f};
  void setInstances(std::vector<MeshInstance> instances);
  const std::vector<MeshInstance>& instances() const { return instances_; }
  // Changes whenever the copies do, and is never the same for two sets: the backend uploads a
  // set once and again only after a change.
  uint64_t serial() const { return serial_; }
  // The box around every copy, local to the object: lets the drawing skip a set out of view.
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }

 private:
  std::vector<MeshInstance> instances_;
  uint64_t serial_ = 0;
  Vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

// Triangles the game rewrites as it likes (a net the ball pushes, a burst of confetti): a list of
// vertices, three per triangle, drawn blended and two-sided. Keep the vector's size steady and
// only rewrite its contents, so a frame allocates nothing.
class DynamicMesh final : public Behaviour {
 public:
  static constexpr uint8_t kDrawKind = kDrawDynamic;
  // Call after rewriting the vertices: the drawing then reuses what it made of them (placed in
  // the world) until the next call, unless the object moves or `color` changes. A mesh never
  // marked is placed again every frame.
  void changed() {
    static std::atomic<uint64_t> next{1};
    serial_ = next++;
  }
  // Never the same for two rewrites of any two meshes; 0 until the first changed().
  uint64_t serial() const { return serial_; }
  struct Vertex {
    Vec3 position;  // local to the object, or world when worldSpace
    Vec2 uv{0.0f};
    Vec4 color{1.0f};  // times `color`
  };
  std::vector<Vertex> vertices;
  size_t drawnCount = SIZE_MAX;  // how many of the vertices to draw (all by default)
  Vec4 color{1.0f};
  std::string picture;  // procedural picture name ("" = plain)
  bool worldSpace = false;
  bool visible = true;

 private:
  uint64_t serial_ = 0;
};

// Two-point line (aim line, sliding lines, leap lines).
class LineRenderer final : public Behaviour {
 public:
  static constexpr uint8_t kDrawKind = kDrawLine;
  bool lineEnabled = true;
  Vec3 points[2] = {Vec3(0.0f), Vec3(0.0f)};
  Vec4 startColor{1.0f}, endColor{1.0f};
  float width = 0.2f;
  bool flatOnGround = true;   // drawn as a ribbon lying on the pitch (else facing the camera)
  bool useWorldSpace = true;  // points are world positions (else local to the object)
  void setPosition(int i, Vec3 p) { points[i & 1] = p; }
};

// A fading trail behind a moving object (the ball).
class TrailRenderer final : public Behaviour {
 public:
  static constexpr uint8_t kDrawKind = kDrawTrail;
  bool emitting = true;
  float time = 0.4f;  // seconds a point lives
  float width = 0.3f;
  Vec4 color{1.0f, 1.0f, 1.0f, 0.6f};
  struct Point {
    Vec3 position;
    float born;
  };
  float minVertexDistance = 0.1f;  // a new point once the object moved this far
  int maxPoints = 64;
  // Ring of recent positions kept by the renderer as it draws: sized to maxPoints on first use,
  // `head` is the oldest live point and `count` the number of live points.
  std::vector<Point> points;
  size_t head = 0;
  size_t count = 0;
  void clear() {
    head = 0;
    count = 0;
  }
};

// A camera-facing picture (signs over units, the exclamation mark).
class SpriteRenderer final : public Behaviour {
 public:
  static constexpr uint8_t kDrawKind = kDrawSprite;
  std::string picture;  // procedural picture name
  Vec4 color{1.0f};
  Vec2 size{1.0f, 1.0f};
  bool billboard = true;
};

// How a line of text sits on its anchor: starting there, centred on it, or ending there.
enum class TextAlign { Left, Center, Right };

// Text in the world (floating gold labels).
class TextMesh final : public Behaviour {
 public:
  static constexpr uint8_t kDrawKind = kDrawText;
  std::string text;
  Vec4 color{1.0f};
  float characterSize = 0.5f;  // height of the font's em in world units (times the object's scale)
  bool bold = true;
  TextAlign align = TextAlign::Center;  // along the screen's right, about the object's position
};

// Plays named animation states; the backend turns each into a procedural pose.
class Animator final : public Behaviour {
 public:
  static constexpr uint8_t kDrawKind = kDrawAnimator;
  void play(const std::string& state) {
    if (state == state_) return;
    state_ = state;
    stateStart_ = -1.0f;
    watchable_.changed();
  }
  const std::string& currentState() const { return state_; }
  float stateStart_ = -1.0f;  // game time the state began (set on first draw)
  // Sets stateStart_ where a watch of the state (changeHooks) hears of it.
  void setStateStart(float t) {
    stateStart_ = t;
    watchable_.changed();
  }
  // A watch of this player hears of a new state and of a set of its start.
  ChangeHooks& changeHooks() { return watchable_.changeHooks(); }
  float speed = 1.0f;
  // How much of the state's pose shows (0 = the rest pose): a figure standing still eases a
  // running state down to nothing rather than running on the spot.
  float amount = 1.0f;

  // A short one-off move played over the state (a kick), restarted by a second call.
  void playGesture(const std::string& gesture) {
    gesture_ = gesture;
    gestureStart_ = -1.0f;
  }
  const std::string& currentGesture() const { return gesture_; }
  void endGesture() { gesture_.clear(); }
  float gestureStart_ = -1.0f;  // game time the gesture began (set on first draw)

 private:
  std::string state_;
  std::string gesture_;
  Watchable watchable_;
};

class Camera final : public Behaviour {
 public:
  // The world keeps its cameras apart, so main() is cheap enough for every frame.
  static constexpr bool kListedInWorld = true;
  float fieldOfViewDeg = 60.0f;  // vertical, at this aspect or wider
  // > 0: a screen narrower than this aspect (width / height) keeps the horizontal view it has at
  // this aspect and sees more above and below, so a portrait phone shows the same width.
  float holdWidthBelowAspect = 0.0f;
  // Where that extra height goes: the share added below the view (0.5 keeps it centred, 1 keeps
  // its top edge, so the far end of what the screen shows is the same at every shape).
  float extraHeightBelow = 0.5f;
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  Vec4 background{0.35f, 0.62f, 0.9f, 1.0f};
  // Alpha > 0: the sky runs from this colour at the horizon up to `background` overhead, rather
  // than `background` alone.
  Vec4 horizon{0.0f};

  struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit
  };
  // Screen point in pixels, origin bottom-left, for a screen of the given size.
  Ray screenPointToRay(Vec2 screen, int screenW, int screenH) const;
  // World point to pixels (origin bottom-left); z is the distance along the view.
  Vec3 worldToScreenPoint(Vec3 world, int screenW, int screenH) const;
  // The part of worldToScreenPoint that does not depend on the point, taken once for many
  // points of one frame (the same pixels, float for float).
  struct ScreenProjection {
    Quat inverseRotation;
    Vec3 position;
    float w, h, halfWidth, halfHeight, centreY;
    Vec3 toScreen(Vec3 world) const;
  };
  ScreenProjection screenProjection(int screenW, int screenH) const;
  Mat4 viewMatrix() const;                    // OpenGL eye space (looks down -z)
  Mat4 projectionMatrix(float aspect) const;  // OpenGL clip space
  // The view on a screen of this aspect, as tangents of the angles off the view axis: half its
  // width, half its height, and the height of its centre (not 0 when the extra height of a
  // narrow screen is not shared evenly).
  struct ViewWindow {
    float halfWidth, halfHeight, centreY;
  };
  ViewWindow viewWindow(float aspect) const;

  void awake() override;
  void onDestroy() override;
  // The first shown camera tagged "MainCamera", else the first shown camera.
  static Camera* main();
};

}  // namespace engine
