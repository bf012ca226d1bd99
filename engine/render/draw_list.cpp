/*
 * Fills one reused DrawList from the render components of the active objects. build() resets the
 * list, takes the camera's matrices, hands the enabled components to the add functions, then
 * appends the shadow discs and sorts. Dynamic geometry shares one vertex array in which a batch is
 * a range, so a batch must be ended before the next begins. Blended things are reached through
 * transparentOrder, whose entries index either the transparent meshes or the batches. Building
 * also moves state kept in the components: trails gain and lose points, and animators get their
 * start times.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/pictures.h"
#include "engine/render/poses.h"

namespace engine {

namespace {

// Lowers the name but not the word, so `word` must be given in lower case. It matches anywhere in
// the name: "LeftLeg" has "leg".
bool nameHas(const std::string& name, const char* word) {
  size_t n = std::char_traits<char>::length(word);
  for (size_t i = 0; i + n <= name.size(); ++i) {
    size_t k = 0;
    while (k < n && std::tolower(static_cast<unsigned char>(name[i + k])) == word[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

Camera* mainCamera(World& world) { return world.listedFirst<Camera>("MainCamera"); }

Vec3 column(const Mat4& m, int i) { return Vec3(m[i]); }

// What a mesh hangs from: the figure (the first shown Animator above it, the first Animator of an
// object deciding, as getComponent would find it), the limb it swings with (the first object
// named for a leg or an arm below the figure), and, outside a figure, the topmost object.
struct Owners {
  Animator* animator = nullptr;
  GameObject* limb = nullptr;
  const GameObject* root = nullptr;
  const void* group() const { return animator ? static_cast<const void*>(animator) : root; }
};
// Climbs from the object itself and stops at the first shown figure, so `root` is the topmost
// object just when no figure was found. The limb is the nearest match, and the figure's own name
// is not tested for one.
Owners ownersOf(GameObject& object) {
  Owners o;
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    GameObject& g = t->gameObject();
    o.root = &g;
    for (const auto& c : g.components())
      if (c->drawKind() == kDrawAnimator) {
        auto* a = static_cast<Animator*>(c.get());
        if (a->isActiveAndEnabled()) o.animator = a;
        // Leaves the component loop even when this Animator is disabled: a second one on the same
        // object is not considered, but the climb goes on to the parents.
        break;
      }
    if (o.animator) break;
    if (!o.limb && (nameHas(g.name(), "leg") || nameHas(g.name(), "arm"))) o.limb = &g;
  }
  return o;
}

// Whether a box (local to `model`) lies wholly outside one of the view's planes.
bool outOfView(const Mat4& viewProj, const Mat4& model, Vec3 lo, Vec3 hi) {
  // The corners in clip space, from the box's middle and its three half edges there.
  const Mat4 m = viewProj * model;
  const Vec3 mid = 0.5f * (lo + hi), half = 0.5f * (hi - lo);
  const Vec4 centre = m * Vec4(mid, 1.0f), ex = m[0] * half.x, ey = m[1] * half.y, ez = m[2] * half.z;
  Vec4 c[8];
  // The bits of i pick the sign of each half edge: i = 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i) c[i] = centre + (i & 1 ? ex : -ex) + (i & 2 ? ey : -ey) + (i & 4 ? ez : -ez);
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      bool allOut = true;
      // In clip space a point is inside while -w <= x <= w, and likewise for y and z. A corner
      // with x = 3 and w = 2 is outside the right plane but inside the left one.
      for (const Vec4& p : c)
        if (side * p[axis] <= p.w) {
          allOut = false;
          break;
        }
      // All eight corners must be beyond the same plane. A box that misses the view but straddles
      // several planes is kept, which costs some vertices but loses no picture.
      if (allOut) return true;
    }
  return false;
}

}  // namespace

// The vectors keep their capacity. The matrices and the camera's colours keep the last values, so
// they mean something for this frame only while hasCamera is true.
void DrawList::clear() {
  hasCamera = false;
  opaque.clear();
  instanced.clear();
  transparent.clear();
  vertices.clear();
  shadows = {};
  groundBatches.clear();
  batches.clear();
  transparentOrder.clear();
}

// ---------------------------------------------------------------- trails

void trailUpdate(TrailRenderer& trail, Vec3 position, float now) {
  size_t cap = static_cast<size_t>(std::max(trail.maxPoints, 2));
  // A changed maxPoints lands here too, and the trail starts anew without its old points.
  if (trail.points.size() != cap) {
    // Sized once; from then on the ring only overwrites.
    trail.points.assign(cap, {Vec3(0.0f), 0.0f});
    trail.head = 0;
    trail.count = 0;
  }
  // Points lie in the ring in order of birth, so dropping can stop at the first one still young
  // enough.
  while (trail.count > 0 && now - trail.points[trail.head].born > trail.time) {
    trail.head = (trail.head + 1) % cap;
    --trail.count;
  }
  if (trail.count == 0) trail.head = 0;
  // A trail that stopped emitting still ages above, so its tail runs out instead of hanging in the
  // air.
  if (!trail.emitting) return;
  if (trail.count > 0) {
    const TrailRenderer::Point& newest = trail.points[(trail.head + trail.count - 1) % cap];
    if (glm::distance(newest.position, position) < trail.minVertexDistance) return;
  }
  // When full, the oldest slot takes the new point and the head moves on. With 4 slots and head 1,
  // slot 1 is overwritten and head becomes 2, which makes slot (2 + 3) % 4 = 1 the newest.
  if (trail.count == cap) {
    trail.points[trail.head] = {position, now};
    trail.head = (trail.head + 1) % cap;
  } else {
    trail.points[(trail.head + trail.count) % cap] = {position, now};
    ++trail.count;
  }
}

// `i` must be below `count`; that also means the ring has been sized, so the modulo is never by
// zero.
const TrailRenderer::Point& trailPoint(const TrailRenderer& trail, size_t i) {
  return trail.points[(trail.head + i) % trail.points.size()];
}

// ---------------------------------------------------------------- builder

float DrawListBuilder::depthOf(Vec3 p) const { return glm::dot(p - list_.cameraPosition, camForward_); }

void DrawListBuilder::beginBatch(int texture, float depth) {
  open_ = {static_cast<uint32_t>(list_.vertices.size()), 0, texture, depth};
}

// The count is whatever was appended since beginBatch. An empty batch is not stored, so a caller
// that may add nothing must check open_.count before it refers to the last batch.
void DrawListBuilder::endBatch(std::vector<DynBatch>& into) {
  open_.count = static_cast<uint32_t>(list_.vertices.size()) - open_.first;
  if (open_.count > 0) into.push_back(open_);
}

// The corners go round the quad: `a` takes uv0, `c` takes uv1, and `b` and `d` mix the two. It
// becomes the triangles a-b-c and a-c-d, six vertices without an index buffer.
void DrawListBuilder::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec4 ca, Vec4 cb, Vec4 cc, Vec4 cd, Vec2 uv0,
                              Vec2 uv1) {
  auto& v = list_.vertices;
  DynVertex va{a, {uv0.x, uv0.y}, ca}, vb{b, {uv1.x, uv0.y}, cb}, vc{c, {uv1.x, uv1.y}, cc},
      vd{d, {uv0.x, uv1.y}, cd};
  v.push_back(va);
  v.push_back(vb);
  v.push_back(vc);
  v.push_back(va);
  v.push_back(vc);
  v.push_back(vd);
}

Mat4 DrawListBuilder::posedModel(GameObject& object, const Mat4& model, float now) const {
  const Owners o = ownersOf(object);
  return posed(o.animator, o.limb, model, now);
}

// Works out the state's pose, adds the gesture on top, turns the limb if there is one, and then
// applies the body's move in the figure's own frame. With neither state nor gesture the matrix
// comes back unchanged.
Mat4 DrawListBuilder::posed(Animator* animator, GameObject* limb, const Mat4& model, float now) const {
  if (!animator) return model;
  const bool hasState = !animator->currentState().empty();
  const bool hasGesture = !animator->currentGesture().empty();
  if (!hasState && !hasGesture) return model;
  Pose pose;
  if (hasState) {
    // A negative start marks a state that has not been drawn yet: its clock begins with this
    // frame, so the animation is seen from its beginning.
    if (animator->stateStart_ < 0.0f) animator->setStateStart(now);
    pose = animationPose(animator->currentState(), (now - animator->stateStart_) * animator->speed);
    // At amount 0.5 a body lift of 0.4 becomes 0.2 and a limb swing of 0.6 becomes 0.3. The
    // gesture is added later and is not weakened by this.
    const float k = std::clamp(animator->amount, 0.0f, 1.0f);
    if (k < 1.0f) {
      // Part of the pose: the body's move scaled toward rest, the limbs' swing scaled.
      pose.body = Mat4(1.0f) + (pose.body - Mat4(1.0f)) * k;
      pose.limbSwing *= k;
    }
  }
  if (hasGesture) {
    if (animator->gestureStart_ < 0.0f) animator->gestureStart_ = now;
    bool done = false;
    Pose g = gesturePose(animator->currentGesture(), now - animator->gestureStart_, done);
    // A gesture that has run out adds nothing, even while the animator still names it.
    if (!done) {
      pose.body = pose.body * g.body;
      for (int i = 0; i < Pose::LimbCount; ++i) pose.limb[i] += g.limb[i];
    }
  }
  Mat4 a = animator->transform().localToWorld();
  Mat4 ainv = glm::inverse(a);
  Mat4 m = model;
  if (limb) {
    // Legs swing against the arms, left against right; the limb turns about its own origin.
    Vec3 local = Vec3(ainv * Vec4(limb->transform().position(), 1.0f));
    // The side comes from where the limb sits in the figure's frame, not from its name; a limb
    // exactly in the middle counts as right.
    const bool left = local.x < 0.0f;
    const bool arm = nameHas(limb->name(), "arm");
    float side = left ? 1.0f : -1.0f;
    float kind = arm ? -1.0f : 1.0f;
    // A positive swing brings the limb forward (+z): a turn about -x in this left-handed frame.
    float own = pose.limb[arm ? (left ? Pose::ArmL : Pose::ArmR) : (left ? Pose::LegL : Pose::LegR)];
    // With limbSwing 0.5 the left leg and right arm get 0.5, the right leg and left arm -0.5. The
    // limb's own angle is then taken off: 0.2 on the left leg leaves 0.3.
    float swing = pose.limbSwing * side * kind - own;
    if (swing != 0.0f) {
      Mat4 l = limb->transform().localToWorld();
      // Read from the right: into the limb's frame, turn about its x axis, and back to the world.
      // Without the trip through `l` the mesh would turn about the world's origin.
      m = l * glm::rotate(Mat4(1.0f), swing, Vec3(1, 0, 0)) * glm::inverse(l) * m;
    }
  }
  // The limb's turn is already in `m`, so the body's move comes after it and carries the limbs
  // along.
  return a * pose.body * ainv * m;
}

bool DrawListBuilder::shadowFor(const Mat4& model, MeshShape shape, Vec3& center, float& radius,
                                float& alpha) const {
  if (shape == MeshShape::Plane) return false;
  Vec3 c0 = column(model, 0), c1 = column(model, 1), c2 = column(model, 2);
  // The columns are the edges of the unit cube in the world, so half the sum of their heights is
  // the half height however the mesh is turned. The radius is half the longest edge seen from
  // above: a 1 x 2 x 1 box gives 0.5 upright and 1 lying down.
  float halfHeight = 0.5f * (std::abs(c0.y) + std::abs(c1.y) + std::abs(c2.y));
  auto flat = [](Vec3 v) { return std::hypot(v.x, v.z); };
  radius = 0.5f * std::max({flat(c0), flat(c1), flat(c2)});
  Vec3 pos = Vec3(model[3]);
  float bottom = pos.y - halfHeight;
  if (halfHeight < 0.05f) return false;        // markings lying on the pitch
  if (radius > 4.0f) return false;             // scenery: stands, walls, the pitch itself
  if (bottom < groundY - 0.25f) return false;  // parked under the pitch
  // A mesh sunk slightly into the pitch counts as resting on it. As it rises, the disc fades and
  // spreads: at a lift of 2 alpha is 0.25 and the radius grows by 1.35, and at 4 there is no
  // shadow.
  float lift = std::max(bottom - groundY, 0.0f);
  alpha = 0.5f * std::clamp(1.0f - lift / 4.0f, 0.0f, 1.0f);
  if (alpha <= 0.01f) return false;
  radius *= 1.15f + 0.1f * lift;
  center = {pos.x, groundY, pos.z};
  return true;
}

// Sorts a mesh into the transparent list, the strips of a holed plane or the opaque list, and
// separately adds its shadow. Meshes out of view skip the first part but not the second.
void DrawListBuilder::addMesh(GameObject& g, const MeshRenderer& m, float now) {
  Mat4 model =
      g.transform().localToWorld() * glm::translate(Mat4(1.0f), m.offset) * glm::scale(Mat4(1.0f), m.size);
  MeshDraw d;
  d.shape = m.shape;
  if (m.shape == MeshShape::Capsule)
    d.capHeight = capsuleCapHeight(
        {glm::length(column(model, 0)), glm::length(column(model, 1)), glm::length(column(model, 2))});
  const Owners owners = ownersOf(g);
  d.model = posed(owners.animator, owners.limb, model, now);
  const Material& mat = m.drawnMaterial();
  d.color = mat.color;
  d.texture = pictureId(mat.mainTexture);
  d.uvScale = mat.textureScale;
  d.uvOffset = mat.textureOffset;
  d.unlit = mat.unlit;
  d.depth = depthOf(Vec3(d.model[3]));
  d.ground = m.ground;
  // The middle's height plus half the height of the turned unit cube, the same sum as in shadowFor
  // but taken after posing.
  d.top = d.model[3].y + 0.5f * (std::abs(d.model[0].y) + std::abs(d.model[1].y) + std::abs(d.model[2].y));
  d.group = owners.group();
  bool transparent = mat.transparent || mat.color.a < 0.999f;
  // Every shape fits the unit cube: one wholly out of view would add vertices and no pixel (its
  // shadow, on the ground, may still be in view).
  const bool inView = !outOfView(viewProj_, d.model, Vec3(-0.5f), Vec3(0.5f));
  if (!inView) {
  } else if (transparent) {
    // The index is read before the push, so it is the place the mesh is about to take.
    list_.transparentOrder.push_back({true, static_cast<uint32_t>(list_.transparent.size()), d.depth});
    list_.transparent.push_back(d);
  } else if (m.shape == MeshShape::Plane && m.hole.z > m.hole.x && m.hole.w > m.hole.y) {
    addFrame(d, m.hole);
  } else {
    d.order = static_cast<uint32_t>(list_.opaque.size());
    list_.opaque.push_back(d);
  }
  Vec3 c;
  float r = 0, a = 0;
  // Measured from the unposed matrix, so the disc does not move or change size with the animation.
  if (m.castShadow && !transparent && shadowFor(model, m.shape, c, r, a)) {
    // Shadows are gathered first into their own vertex range (see build()).
    // The parts of one figure share one disc: overlapping discs would darken each other.
    const void* owner = owners.animator;
    // Lifted a little off the pitch, as two surfaces at one height would flicker against each
    // other in the depth test.
    float y = groundY + 0.01f;
    Vec3 lo(c.x - r, y, c.z - r), hi(c.x + r, y, c.z + r);
    // Parts of one figure widen its disc to the box around both and keep the stronger alpha: x
    // ranges 0 to 1 and 0.8 to 1.6 become 0 to 1.6. A loose mesh has no owner and gets a disc of
    // its own.
    for (ShadowQuad& q : shadowQuads_)
      if (owner && q.owner == owner) {
        q.min = glm::min(q.min, lo);
        q.max = glm::max(q.max, hi);
        q.color.a = std::max(q.color.a, a);
        return;
      }
    shadowQuads_.push_back({lo, hi, Vec4(0.0f, 0.0f, 0.0f, a), owner});
  }
}

// The hole is min x, min z, max x, max z on a plane from -0.5 to 0.5. A hole of (-0.1, -0.2, 0.3,
// 0.5) touches the far edge, so the strip above has no depth and is skipped. What remains is a
// full-width strip 0.3 deep and two side strips 0.4 and 0.2 wide.
void DrawListBuilder::addFrame(const MeshDraw& whole, Vec4 hole) {
  // Up to four strips around the hole: the full-width ones below and above it, the two beside it.
  const float x0 = std::clamp(hole.x, -0.5f, 0.5f), z0 = std::clamp(hole.y, -0.5f, 0.5f);
  const float x1 = std::clamp(hole.z, -0.5f, 0.5f), z1 = std::clamp(hole.w, -0.5f, 0.5f);
  const Vec4 strips[4] = {
      {-0.5f, -0.5f, 0.5f, z0}, {-0.5f, z1, 0.5f, 0.5f}, {-0.5f, z0, x0, z1}, {x1, z0, 0.5f, z1}};
  for (const Vec4& r : strips) {
    const float sx = r.z - r.x, sz = r.w - r.y;
    if (sx <= 1e-6f || sz <= 1e-6f) continue;
    MeshDraw d = whole;
    d.model = whole.model * glm::translate(Mat4(1.0f), Vec3(0.5f * (r.x + r.z), 0.0f, 0.5f * (r.y + r.w))) *
              glm::scale(Mat4(1.0f), Vec3(sx, 1.0f, sz));
    // The texture stays where it was on the whole plane.
    d.uvOffset = whole.uvOffset + whole.uvScale * Vec2(r.x + 0.5f, r.y + 0.5f);
    d.uvScale = whole.uvScale * Vec2(sx, sz);
    d.order = static_cast<uint32_t>(list_.opaque.size());
    list_.opaque.push_back(d);
  }
}

// Tests the whole set against the view as one box, not copy by copy. The list borrows a pointer to
// the instances, so the renderer must outlive the list's use.
void DrawListBuilder::addInstanced(GameObject& g, const InstancedMeshRenderer& m) {
  if (m.instances().empty()) return;
  const Mat4 model = g.transform().localToWorld();
  if (outOfView(viewProj_, model, m.boundsMin(), m.boundsMax())) return;
  list_.instanced.push_back({m.shape, model, m.size, m.color, &m.instances(), m.serial()});
}

void DrawListBuilder::addLine(GameObject& g, const LineRenderer& l) {
  Vec3 p0 = l.points[0], p1 = l.points[1];
  if (!l.useWorldSpace) {
    p0 = g.transform().transformPoint(p0);
    p1 = g.transform().transformPoint(p1);
  }
  Vec3 d = p1 - p0;
  float len = glm::length(d);
  if (len < 1e-5f || l.width <= 0.0f) return;
  // The width runs at right angles to the line: level for a line on the ground, otherwise turned
  // to face the camera. The cross product vanishes for a vertical ground line or one pointing at
  // the eye, and the camera's forward then stands in.
  Vec3 side = l.flatOnGround ? glm::cross(Vec3(0, 1, 0), d) : glm::cross(d, list_.cameraPosition - p0);
  if (glm::length(side) < 1e-6f) side = glm::cross(d, camForward_);
  side = glm::normalize(side) * (l.width * 0.5f);
  beginBatch(0, depthOf((p0 + p1) * 0.5f));
  addQuad(p0 - side, p0 + side, p1 + side, p1 - side, l.startColor, l.startColor, l.endColor, l.endColor);
  // Flat lines go with the ground geometry and get no entry in the depth order.
  endBatch(l.flatOnGround ? list_.groundBatches : list_.batches);
  if (!l.flatOnGround)
    list_.transparentOrder.push_back({false, static_cast<uint32_t>(list_.batches.size() - 1), open_.depth});
}

void DrawListBuilder::addTrail(GameObject& g, TrailRenderer& t, float now) {
  Vec3 pos = g.transform().position();
  trailUpdate(t, pos, now);
  if (t.count == 0 || t.time <= 0.0f) return;
  beginBatch(0, depthOf(pos));
  // Index `count` stands for the object itself, so n stored points give n segments and the ribbon
  // reaches the object between stored points. `k` is freshness, from 1 when new to 0 at the end of
  // the trail's time.
  auto sample = [&](size_t i, Vec3& p, float& k) {
    if (i < t.count) {
      const TrailRenderer::Point& pt = trailPoint(t, i);
      p = pt.position;
      k = std::clamp(1.0f - (now - pt.born) / t.time, 0.0f, 1.0f);
    } else {
      p = pos;  // the head follows the object itself
      k = 1.0f;
    }
  };
  for (size_t i = 0; i < t.count; ++i) {
    Vec3 a, b;
    float ka, kb;
    sample(i, a, ka);
    sample(i + 1, b, kb);
    Vec3 d = b - a;
    if (glm::length(d) < 1e-5f) continue;
    Vec3 side = glm::cross(d, list_.cameraPosition - a);
    if (glm::length(side) < 1e-6f) continue;
    side = glm::normalize(side) * 0.5f;
    // The ribbon narrows to a quarter of its width as it ages while its alpha goes to 0: at k =
    // 0.5 it is 0.625 wide and half as strong.
    float wa = t.width * (0.25f + 0.75f * ka), wb = t.width * (0.25f + 0.75f * kb);
    Vec4 ca(Vec3(t.color), t.color.a * ka), cb(Vec3(t.color), t.color.a * kb);
    addQuad(a - side * wa, a + side * wa, b + side * wb, b - side * wb, ca, ca, cb, cb);
  }
  endBatch(list_.batches);
  // A trail of an object at rest may have had its segments skipped and stored no batch; an entry
  // added then would point at someone else's batch.
  if (open_.count > 0)
    list_.transparentOrder.push_back({false, static_cast<uint32_t>(list_.batches.size() - 1), open_.depth});
}

void DrawListBuilder::addSprite(GameObject& g, const SpriteRenderer& s) {
  Vec3 pos = g.transform().position();
  Vec3 scale = g.transform().lossyScale();
  Vec3 right = s.billboard ? camRight_ : g.transform().right();
  Vec3 up = s.billboard ? camUp_ : g.transform().up();
  // A billboard takes its directions from the camera but still its size from the object's scale.
  Vec3 hx = right * (0.5f * s.size.x * scale.x), hy = up * (0.5f * s.size.y * scale.y);
  beginBatch(pictureId(s.picture), depthOf(pos));
  // Pictures are stored top row first: v = 0 at the top edge.
  addQuad(pos - hx - hy, pos + hx - hy, pos + hx + hy, pos - hx + hy, s.color, s.color, s.color, s.color,
          {0, 1}, {1, 0});
  endBatch(list_.batches);
  list_.transparentOrder.push_back({false, static_cast<uint32_t>(list_.batches.size() - 1), open_.depth});
}

void DrawListBuilder::addText(GameObject& g, const TextMesh& t) {
  if (t.text.empty() || t.color.a <= 0.0f) return;
  constexpr float kRasterPx = 48.0f;
  FontLibrary& fonts = FontLibrary::shared();
  glyphs_.clear();
  fonts.layout(t.text, kRasterPx, t.bold, Rect{0, 0, 0, 0}, t.align, glyphs_);
  Vec3 pos = g.transform().position();
  // World units per raster pixel: a characterSize of 0.96 at scale 1 gives 0.02, so a glyph 24
  // pixels wide is 0.48 wide in the world and the rim's 2 pixels are 0.04.
  float k = t.characterSize * g.transform().lossyScale().y / kRasterPx;
  Vec3 rx = camRight_ * k, ry = camUp_ * k;
  beginBatch(kFontAtlasTexture, depthOf(pos));
  // A dark rim first so gold reads over grass and sky.
  const Vec2 rim[4] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
  Vec4 dark(0.1f, 0.06f, 0.0f, t.color.a * 0.8f);
  // Four dark copies, then the coloured one, in the same batch: triangles of one draw blend in
  // order, so the colour lands on top. Running the passes glyph by glyph would let a rim darken
  // its neighbour.
  for (int pass = 0; pass < 5; ++pass) {
    Vec2 o = pass < 4 ? rim[pass] : Vec2(0.0f);
    Vec4 c = pass < 4 ? dark : t.color;
    for (const GlyphQuad& q : glyphs_) {
      Vec3 a = pos + rx * (q.x0 + o.x) + ry * (q.y0 + o.y), b = pos + rx * (q.x1 + o.x) + ry * (q.y0 + o.y);
      Vec3 cc = pos + rx * (q.x1 + o.x) + ry * (q.y1 + o.y), d = pos + rx * (q.x0 + o.x) + ry * (q.y1 + o.y);
      addQuad(a, b, cc, d, c, c, c, c, {q.u0, q.v0}, {q.u1, q.v1});
    }
  }
  endBatch(list_.batches);
  if (open_.count > 0)
    list_.transparentOrder.push_back({false, static_cast<uint32_t>(list_.batches.size() - 1), open_.depth});
}

void DrawListBuilder::addDynamicMesh(GameObject& g, const DynamicMesh& d) {
  // Rounded down to whole triangles: 10 vertices draw as 9. Leftover vertices would shift the
  // triangles of whatever follows in the shared array.
  const size_t n = std::min(d.drawnCount, d.vertices.size()) / 3 * 3;
  if (n == 0 || d.color.a <= 0.0f) return;
  const Mat4 toWorld = d.worldSpace ? Mat4(1.0f) : g.transform().localToWorld();
  Vec3 sum(0.0f);
  // Remembered in place of beginBatch, since the depth is known only after the vertices are
  // summed.
  const size_t first = list_.vertices.size();
  DynCache* cache = nullptr;
  // Serial 0 means the mesh is not marked for reuse, and it is transformed again on each build.
  if (d.serial() != 0) {
    for (DynCache& c : dynCache_)
      if (c.mesh == &d) cache = &c;
    // The new entry has no mesh yet, so the comparison below fails and the slow path fills it.
    if (!cache) cache = &dynCache_.emplace_back();
    cache->seen = true;
  }
  // The vertices themselves are not compared: an edit in place that leaves the serial and the
  // count alone would go on drawing the old ones. Transform and colour are compared because they
  // are baked into the cached vertices.
  if (cache && cache->mesh == &d && cache->serial == d.serial() && cache->toWorld == toWorld &&
      cache->color == d.color && cache->vertices.size() == n) {
    list_.vertices.insert(list_.vertices.end(), cache->vertices.begin(), cache->vertices.end());
    // The sum is kept as well, because the depth must be taken anew as the camera moves even when
    // the vertices stay.
    sum = cache->sum;
  } else {
    for (size_t i = 0; i < n; ++i) {
      const DynamicMesh::Vertex& v = d.vertices[i];
      Vec3 p = Vec3(toWorld * Vec4(v.position, 1.0f));
      sum += p;
      list_.vertices.push_back({p, v.uv, v.color * d.color});
    }
    if (cache) {
      cache->mesh = &d;
      cache->serial = d.serial();
      cache->toWorld = toWorld;
      cache->color = d.color;
      cache->sum = sum;
      cache->vertices.assign(list_.vertices.begin() + static_cast<std::ptrdiff_t>(first),
                             list_.vertices.end());
    }
  }
  // Sorted among the blended things by the middle of what it draws.
  open_ = {static_cast<uint32_t>(first), 0, pictureId(d.picture), depthOf(sum / static_cast<float>(n))};
  endBatch(list_.batches);
  list_.transparentOrder.push_back({false, static_cast<uint32_t>(list_.batches.size() - 1), open_.depth});
}

// Without a main camera the list stays empty and the walk is skipped, so trails do not advance and
// the mesh cache is left as it was.
void DrawListBuilder::build(World& world, int screenW, int screenH, float now) {
  list_.clear();
  shadowQuads_.clear();
  for (DynCache& c : dynCache_) c.seen = false;
  Camera* cam = mainCamera(world);
  if (!cam) return;
  list_.hasCamera = true;
  float aspect = static_cast<float>(std::max(screenW, 1)) / static_cast<float>(std::max(screenH, 1));
  list_.view = cam->viewMatrix();
  list_.projection = cam->projectionMatrix(aspect);
  list_.background = cam->background;
  list_.horizon = cam->horizon;
  list_.cameraPosition = cam->transform().position();
  camRight_ = cam->transform().right();
  camUp_ = cam->transform().up();
  camForward_ = cam->transform().forward();
  // Must be ready before the walk, as addMesh and addInstanced test against it.
  viewProj_ = list_.projection * list_.view;

  world.forEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (const auto& comp : g.components()) {
      Component* c = comp.get();
      // drawKind() vouches for the static_casts below: a component must return the kind of the
      // class it really is.
      switch (c->drawKind()) {
        case kDrawMesh: {
          auto* m = static_cast<MeshRenderer*>(c);
          if (m->enabled() && m->visible) addMesh(g, *m, now);
          break;
        }
        case kDrawInstanced: {
          auto* im = static_cast<InstancedMeshRenderer*>(c);
          if (im->enabled()) addInstanced(g, *im);
          break;
        }
        case kDrawLine: {
          auto* l = static_cast<LineRenderer*>(c);
          if (l->enabled() && l->lineEnabled) addLine(g, *l);
          break;
        }
        case kDrawTrail: {
          auto* t = static_cast<TrailRenderer*>(c);
          if (t->enabled()) addTrail(g, *t, now);
          break;
        }
        case kDrawSprite: {
          auto* sp = static_cast<SpriteRenderer*>(c);
          if (sp->enabled()) addSprite(g, *sp);
          break;
        }
        case kDrawText: {
          auto* tm = static_cast<TextMesh*>(c);
          if (tm->enabled()) addText(g, *tm);
          break;
        }
        case kDrawDynamic: {
          auto* dm = static_cast<DynamicMesh*>(c);
          if (dm->enabled() && dm->visible) addDynamicMesh(g, *dm);
          break;
        }
        default:
          break;
      }
    }
  });

  // A mesh not drawn this frame (gone, hidden) leaves the cache; its entry's storage goes with it.
  std::erase_if(dynCache_, [](const DynCache& c) { return !c.seen; });

  // Shadows: one batch of blob discs.
  list_.shadows = {static_cast<uint32_t>(list_.vertices.size()), 0, pictureId("blob"), 0.0f};
  // Added after the walk so that the discs form one unbroken range and can share one batch. The
  // picture is stretched over the quad, so a figure's merged disc may come out as an ellipse.
  for (const ShadowQuad& q : shadowQuads_) {
    Vec3 a = q.min, c = q.max;
    addQuad(a, {c.x, a.y, a.z}, c, {a.x, a.y, c.z}, q.color, q.color, q.color, q.color);
  }
  list_.shadows.count = static_cast<uint32_t>(list_.vertices.size()) - list_.shadows.first;

  // Ground pieces come last, highest first: tops of 0, 0.02 and 0.01 are drawn as 0.02, 0.01, 0.
  // std::sort does not keep equals in place, so `order` settles ties and the result does not
  // change between frames.
  std::sort(list_.opaque.begin(), list_.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    if (a.ground != b.ground) return b.ground;
    if (a.ground && a.top != b.top) return a.top > b.top;
    return a.order < b.order;
  });
  // Far to near, with depth measured along the camera's forward direction. Just the entries move;
  // `transparent` and `batches` must keep their order because the entries hold indices into them.
  std::sort(list_.transparentOrder.begin(), list_.transparentOrder.end(),
            [](const DrawList::Item& a, const DrawList::Item& b) { return a.depth > b.depth; });
}

}  // namespace engine
