/*
 * Turns the shown canvases into one vertex list and a run of batches, each batch a stretch of
 * consecutive vertices sharing a texture. A build sorts the canvases, walks each tree parent
 * before child, and adds the focus ring last, so later triangles lie over earlier ones. Drawing
 * code first selects a texture with use(), then appends vertices and raises the last batch's count
 * by the same number. The clip rectangle is state shared down the walk: each object restores it on
 * the way out.
 */
#include "engine/ui/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/pictures.h"
#include "engine/ui/focus.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_model_view.h"

namespace engine {

// Must come before any vertices are added, since quad() and addModel() write to the last batch. An
// empty last batch is retargeted instead of followed by a new one, so only the last batch can ever
// be empty, for example after a picture that was wholly clipped away.
void UiDrawList::use(int texture) {
  if (!batches_.empty() && batches_.back().texture == texture) return;
  if (!batches_.empty() && batches_.back().count == 0) {
    batches_.back().texture = texture;
    return;
  }
  batches_.push_back({static_cast<uint32_t>(vertices_.size()), 0, texture, 0.0f});
}

// Appends two triangles sharing the diagonal from (x0, y0) to (x1, y1). Empty or inverted
// rectangles add nothing, which callers rely on, and which also keeps the divisions below from
// dividing by zero.
void UiDrawList::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      Vec4 c) {
  if (x1 <= x0 || y1 <= y0) return;
  if (clipping_) {
    // Cut to the clip rectangle, the picture's coordinates cut with it.
    const float cx0 = std::max(x0, clip_.x), cy0 = std::max(y0, clip_.y);
    const float cx1 = std::min(x1, clip_.x + clip_.width), cy1 = std::min(y1, clip_.y + clip_.height);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    // Each far coordinate is worked out before its near one, because both start from the uncut u0
    // or v0. With x 0 to 100, u 0 to 1 and a clip from 25 to 75, u1 becomes 0.75 and then u0 0.25;
    // in the other order u1 would come out as 1.
    u1 = u0 + du * (cx1 - x0);
    u0 = u0 + du * (cx0 - x0);
    v1 = v0 + dv * (cy1 - y0);
    v0 = v0 + dv * (cy0 - y0);
    x0 = cx0;
    y0 = cy0;
    x1 = cx1;
    y1 = cy1;
  }
  DynVertex a{{x0, y0, 0}, {u0, v0}, c}, b{{x1, y0, 0}, {u1, v0}, c}, d{{x1, y1, 0}, {u1, v1}, c},
      e{{x0, y1, 0}, {u0, v1}, c};
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(d);
  vertices_.push_back(a);
  vertices_.push_back(d);
  vertices_.push_back(e);
  batches_.back().count += 6;
}

void UiDrawList::addImage(const Rect& r, int picture, Vec4 color, float pixelsPerUnit) {
  if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  const Picture& p = pictureById(picture);
  use(picture);
  // Pictures are stored top row first: v = 0 at the top of the rectangle.
  if (p.border <= 0 || p.width <= 2 * p.border) {
    quad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 1, 1, 0, color);
    return;
  }
  // Corners shrink to half the rectangle at most, so opposite ones never overlap. A border of 16
  // at 1.5 pixels per unit asks for 24, but a rectangle 30 high gives 15; the middle row then has
  // no height and quad() drops it.
  float b = std::min({static_cast<float>(p.border) * pixelsPerUnit, r.width * 0.5f, r.height * 0.5f});
  float tb = static_cast<float>(p.border) / static_cast<float>(p.width);
  const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
  const float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
  const float us[4] = {0, tb, 1 - tb, 1};
  const float vs[4] = {1, 1 - tb, tb, 0};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], color);
}

void UiDrawList::addImageRegion(const Rect& r, int picture, Vec4 color, Vec2 uv0, Vec2 uv1) {
  if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  use(picture);
  // The v values swap places: y grows upward while v grows downward, so the bottom edge takes
  // uv1.y.
  quad(r.x, r.y, r.x + r.width, r.y + r.height, uv0.x, uv1.y, uv1.x, uv0.y, color);
}

// `scale` must already include UiSystem::textScale(), because the larger-text step divides by it
// to get back to the original size. Empty or fully transparent text, and text under one pixel
// before fitting, gives 0.
float UiDrawList::textPixels(const Rect& r, const UiText& text, float pixelsPerUnit, float scale) {
  if (text.text.empty() || text.color.a <= 0.0f) return 0.0f;
  float px = static_cast<float>(text.fontSize) * pixelsPerUnit * scale;
  if (px < 1.0f) return 0.0f;
  // Larger text grows only as far as its box is wide and high: a label never runs off its
  // button. It stays at least the size it was made at.
  if (const float grow = UiSystem::textScale(); grow > 1.0f && r.width > 0.0f && r.height > 0.0f) {
    const FontLibrary& fonts = FontLibrary::shared();
    const float wide = fonts.measure(text.text, px, text.bold);
    const float lines = static_cast<float>(1 + std::count(text.text.begin(), text.text.end(), '\n'));
    const float high = fonts.lineHeight(px) * lines;
    const float fit =
        std::min(wide > r.width ? r.width / wide : 1.0f, high > r.height ? r.height / high : 1.0f);
    // Take a 24 pixel text enlarged 1.5 times to 36. If it measures 300 in a box 250 wide, the fit
    // is 0.83 and it is drawn at 30; if it measures 600, the fit would give 15, so the original 24
    // is kept.
    if (fit < 1.0f) px = std::max(px / grow, px * fit);
  }
  // A text the game rewrites shrinks to its box both ways: a code wrapped onto more lines than
  // the box was made for must not spill over the line under it.
  if (text.fitBox && r.width > 0.0f) {
    const FontLibrary& fonts = FontLibrary::shared();
    const float wide = fonts.measure(text.text, px, text.bold);
    float fit = wide > r.width ? r.width / wide : 1.0f;
    if (r.height > 0.0f) {
      const float lines = static_cast<float>(1 + std::count(text.text.begin(), text.text.end(), '\n'));
      const float high = fonts.lineHeight(px) * lines;
      if (high > r.height) fit = std::min(fit, r.height / high);
    }
    // Unlike the step above, this has no lower limit, so the text may end smaller than its
    // original size. One factor serves both directions, the tighter of width and height.
    px *= fit;
  }
  return px;
}

void UiDrawList::addText(const Rect& r, const UiText& text, float pixelsPerUnit, float scale) {
  const float px = textPixels(r, text, pixelsPerUnit, scale);
  if (px <= 0.0f) return;
  glyphs_.clear();
  FontLibrary::shared().layout(text.text, px, text.bold, r, text.align, glyphs_);
  if (glyphs_.empty()) return;
  if (text.outline) {
    // One quad a glyph: the atlas holds the outline under the glyph.
    use(kFontOutlinedTexture);
    for (const GlyphQuad& q : glyphs_)
      quad(q.x0 - q.pad, q.y0 - q.pad, q.x1 + q.pad, q.y1 + q.pad, q.ou0, q.ov0, q.ou1, q.ov1, text.color);
    return;
  }
  use(kFontAtlasTexture);
  for (const GlyphQuad& q : glyphs_) quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, text.color);
}

void UiDrawList::addFocusRing(const Rect& r, float pixelsPerUnit) {
  // A dark band inside a bright one: it reads on a pale button and on a dark panel alike.
  const float t = std::max(3.0f, 5.0f * pixelsPerUnit), gap = std::max(2.0f, 4.0f * pixelsPerUnit);
  const Vec4 bright{1.0f, 0.9f, 0.15f, 1.0f}, dark{0.05f, 0.05f, 0.1f, 0.9f};
  use(pictureId(""));
  // The side bars stop short of the top and bottom bars. Overlapping corners would blend twice in
  // the dark band, which is slightly transparent.
  auto frame = [&](float x0, float y0, float x1, float y1, float w, Vec4 c) {
    quad(x0, y0, x1, y0 + w, 0, 1, 1, 0, c);
    quad(x0, y1 - w, x1, y1, 0, 1, 1, 0, c);
    quad(x0, y0 + w, x0 + w, y1 - w, 0, 1, 1, 0, c);
    quad(x1 - w, y0 + w, x1, y1 - w, 0, 1, 1, 0, c);
  };
  // The ring lies wholly outside the control. At one pixel per unit the bright band covers 9 to 4
  // pixels out and the dark band 4 to 2 pixels out, leaving the control uncovered.
  const float x0 = r.x - gap - t, y0 = r.y - gap - t, x1 = r.x + r.width + gap + t,
              y1 = r.y + r.height + gap + t;
  frame(x0, y0, x1, y1, t, bright);
  frame(x0 + t, y0 + t, x1 - t, y1 - t, std::max(1.0f, t * 0.4f), dark);
}

namespace {

// Meshes by shape and cap height, made once: a shown model allocates nothing per frame.
const MeshData& cachedMesh(MeshShape shape, float capHeight) {
  static std::map<std::pair<int, int>, MeshData> meshes;
  // Cap heights are rounded to thousandths so that tiny float differences share a mesh: 0.5 and
  // 0.5004 both give key 500. Other shapes use 0, one mesh each. References handed out stay valid
  // as the map grows, because inserting into a std::map moves no entries.
  const int cap = shape == MeshShape::Capsule ? static_cast<int>(std::lround(capHeight * 1000.0f)) : 0;
  auto key = std::make_pair(static_cast<int>(shape), cap);
  auto it = meshes.find(key);
  if (it == meshes.end()) it = meshes.emplace(key, makeMesh(shape, capHeight)).first;
  return it->second;
}

}  // namespace

// Gathers the visible meshes of an object and its active children. The active flag is tested on
// children only, so a model whose root is switched off is still collected.
void UiDrawList::collectModel(GameObject& g, const Mat4& toModel, const Mat4& turn) {
  for (const auto& comp : g.components()) {
    const auto* m = dynamic_cast<const MeshRenderer*>(comp.get());
    if (!m || !m->enabled() || !m->visible) continue;
    // Read from right to left: size the mesh, shift it by its offset, place it in the world, bring
    // it into the root's space, then turn it. The depth is that of the part's origin, one value
    // for the whole part.
    Mat4 model = turn * toModel * g.transform().localToWorld() * glm::translate(Mat4(1.0f), m->offset) *
                 glm::scale(Mat4(1.0f), m->size);
    modelParts_.push_back({m, model, model[3].z});
  }
  for (Transform* c : g.transform().children())
    if (c->gameObject().activeSelf()) collectModel(c->gameObject(), toModel, turn);
}

void UiDrawList::addModel(const Rect& r, const UiModelView& view) {
  GameObject* root = view.model.get();
  if (!root || r.width <= 0.0f || r.height <= 0.0f || view.viewHeight <= 0.0f) return;
  // Pixels per model unit: a rectangle 260 high with a view height of 2.6 gives 100. With baseY at
  // -0.15, model height 0 then lands 15 pixels above the bottom edge.
  const float s = r.height / view.viewHeight;
  const float cx = r.x + r.width * 0.5f;
  // Cancels the root's own position, rotation and scale, so where the hidden model stands in the
  // world does not affect the picture.
  const Mat4 toModel = glm::inverse(root->transform().localToWorld());
  const Mat4 turn = glm::rotate(Mat4(1.0f), glm::radians(view.yawDeg), Vec3(0, 1, 0));
  modelParts_.clear();
  collectModel(*root, toModel, turn);
  // Far parts first; the viewer stands on +z, so a larger z is nearer.
  std::sort(modelParts_.begin(), modelParts_.end(),
            [](const ModelPart& a, const ModelPart& b) { return a.depth < b.depth; });
  const Vec3 light = glm::normalize(view.lightDirection);
  for (const ModelPart& part : modelParts_) {
    const MeshRenderer& m = *part.mesh;
    float cap = 0.5f;
    if (m.shape == MeshShape::Capsule)
      cap = capsuleCapHeight({glm::length(Vec3(part.model[0])), glm::length(Vec3(part.model[1])),
                              glm::length(Vec3(part.model[2]))});
    const MeshData& mesh = cachedMesh(m.shape, cap);
    const Material& mat = m.drawnMaterial();
    use(pictureId(mat.mainTexture));
    // The inverse transpose keeps normals perpendicular to their surfaces when a part is scaled
    // unevenly.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(part.model)));
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
      // The first vertex's normal stands for the whole triangle, both for dropping it and for its
      // single flat shade. Brightness runs from 0.55 facing away from the light to 1 facing it.
      const Vec3 n = glm::normalize(normals * mesh.vertices[i].normal);
      if (n.z <= 0.0f) continue;  // faces away from the viewer
      const float shade = 0.55f + 0.45f * std::max(0.0f, glm::dot(n, light));
      const Vec4 c(Vec3(mat.color) * shade, mat.color.a);
      for (size_t k = i; k < i + 3; ++k) {
        const MeshVertex& v = mesh.vertices[k];
        const Vec3 p = Vec3(part.model * Vec4(v.position, 1.0f));
        // Seen from the front, the model's own left (-x) is on the screen's right.
        vertices_.push_back({{cx - p.x * s, r.y + (p.y - view.baseY) * s, 0.0f},
                             v.uv * mat.textureScale + mat.textureOffset,
                             c});
      }
      batches_.back().count += 3;
    }
  }
}

// Draws an object's image, then its text, then its model, then its children, so children cover
// their parent. An object without a RectTransform draws nothing itself, but its children are still
// visited.
void UiDrawList::drawTree(GameObject& g, int w, int h, float k) {
  if (!g.activeInHierarchy()) return;
  const bool wasClipping = clipping_;
  const Rect wasClip = clip_;
  if (auto* rt = g.getComponent<RectTransform>()) {
    Rect r = rt->screenRect(w, h);
    if (g.getComponent<UiClip>()) {
      // The clip of the whole tree under here: this rectangle, inside any clip above it.
      Rect c = r;
      if (clipping_) {
        const float x0 = std::max(c.x, clip_.x), y0 = std::max(c.y, clip_.y);
        const float x1 = std::min(c.x + c.width, clip_.x + clip_.width);
        const float y1 = std::min(c.y + c.height, clip_.y + clip_.height);
        // Clips that do not meet give a size of zero, not a negative one: spans 0 to 100 and 150
        // to 250 give x0 = 150, x1 = 100 and width 0. quad() then drops everything under it.
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
      clip_ = c;
      clipping_ = true;
    }
    if (auto* img = g.getComponent<UiImage>(); img && img->enabled()) {
      if (const Material* m = img->sharedMaterial.get())
        addImageRegion(r, pictureId(m->mainTexture), img->color * m->color, m->textureOffset,
                       m->textureOffset + m->textureScale);
      else
        addImage(r, pictureId(img->picture), img->color, k);
    }
    if (auto* txt = g.getComponent<UiText>(); txt && txt->enabled())
      addText(r, *txt, k, g.transform().localScale().y * UiSystem::textScale());
    if (auto* view = g.getComponent<UiModelView>(); view && view->enabled()) addModel(r, *view);
  }
  for (Transform* c : g.transform().children()) drawTree(c->gameObject(), w, h, k);
  clipping_ = wasClipping;
  clip_ = wasClip;
}

// Rebuilds everything from the current world; clearing the vectors keeps their memory for the next
// frame.
void UiDrawList::build(World& world, int screenW, int screenH) {
  vertices_.clear();
  batches_.clear();
  canvases_.clear();
  clipping_ = false;
  world.forEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    auto* c = g.getComponent<Canvas>();
    if (!c || !c->enabled()) return;
    // A canvas nested in another is drawn as part of its parent's tree.
    for (Transform* p = g.transform().parent(); p; p = p->parent())
      if (p->gameObject().getComponent<Canvas>()) return;
    canvases_.push_back(c);
  });
  // Insertion sort: stable, and allocation-free for the handful of canvases a scene has.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
  float k = Canvas::scaleFor(screenW);
  for (Canvas* c : canvases_) drawTree(c->gameObject(), screenW, screenH, k);
  // By now every tree has put the clip state back, so the ring is not cut by a scrolling view's
  // window. It goes around the focus mark when a button has one.
  if (Behaviour* f = UiFocus::shown()) {
    GameObject* ringed = &f->gameObject();
    if (auto* btn = dynamic_cast<UiButton*>(f); btn && btn->focusMark.get()) ringed = btn->focusMark.get();
    if (auto* rt = ringed->getComponent<RectTransform>()) addFocusRing(rt->screenRect(screenW, screenH), k);
  }
  // A last texture choice that drew nothing leaves an empty batch. One removal is enough, as use()
  // never leaves an empty batch behind another.
  if (!batches_.empty() && batches_.back().count == 0) batches_.pop_back();
}

}  // namespace engine
