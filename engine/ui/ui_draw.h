#pragma once
// The CPU half of drawing the screen controls: every shown Canvas (lower sortOrder first, each
// tree in order) becomes textured triangles in screen pixels, origin bottom-left. Pictures
// with a border are nine-sliced so panels and buttons keep round corners at any size.
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/ui.h"

namespace engine {

class World;
class GameObject;
class MeshRenderer;
class UiModelView;

class UiDrawList {
 public:
  void build(World& world, int screenW, int screenH);
  const std::vector<DynVertex>& vertices() const { return vertices_; }
  const std::vector<DynBatch>& batches() const { return batches_; }

  // Building blocks, public for tests.
  void addImage(const Rect& r, int picture, Vec4 color, float pixelsPerUnit);
  // A stretched picture showing the texture region uv0..uv1 (v = 0 at the top of the picture).
  void addImageRegion(const Rect& r, int picture, Vec4 color, Vec2 uv0, Vec2 uv1);
  void addText(const Rect& r, const UiText& text, float pixelsPerUnit, float scale);
  // The pixel size a text is drawn at in its box (0: not drawn): its font size at this canvas
  // scale and the object's scale, with Larger text held to the box's width. The layout check
  // measures with it, so what it measures is what is drawn.
  static float textPixels(const Rect& r, const UiText& text, float pixelsPerUnit, float scale);
  // The keyboard and pad focus's ring around a control's rectangle.
  void addFocusRing(const Rect& r, float pixelsPerUnit);
  void addModel(const Rect& r, const UiModelView& view);

 private:
  void drawTree(GameObject& g, int w, int h, float k);
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Vec4 c);
  void use(int texture);

  std::vector<DynVertex> vertices_;
  std::vector<DynBatch> batches_;
  std::vector<Canvas*> canvases_;
  std::vector<GlyphQuad> glyphs_;
  // The clip of the tree being drawn (a UiClip above it), in pixels.
  Rect clip_{};
  bool clipping_ = false;
  struct ModelPart {
    const MeshRenderer* mesh;
    Mat4 model;
    float depth;
  };
  std::vector<ModelPart> modelParts_;
  void collectModel(GameObject& g, const Mat4& toModel, const Mat4& turn);
};

}  // namespace engine
