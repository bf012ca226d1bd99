/*
 * Builds marker objects for a level and wires them to the components that hold them, passing each
 * component the ball. Every mark starts inactive while its root is left active, so the component's
 * code has to switch marks on. The pitch marks are sprites in the world; the edge marks are UI
 * images under a canvas.
 */
#include "game/look/play_dressing.h"

#include "engine/core/game_object.h"
#include "engine/render/render_components.h"
#include "game/look/palette.h"
#include "game/look/ui_build.h"
#include "game/match/ball.h"
#include "game/match/unit_markers.h"
#include "game/playscreen/mate_edge_marks.h"

using engine::GameObject;

namespace {

engine::SpriteRenderer& markObject(engine::World& w, const char* name, engine::Vec4 color) {
  GameObject& g = w.createObject(name);
  auto& s = g.addComponent<engine::SpriteRenderer>();
  s.picture = "marker";
  s.color = color;
  // Only the mark's own object is switched off; the returned renderer is still valid to store.
  g.setActive(false);
  return s;
}

}  // namespace

GameObject& buildUnitMarkers(engine::World& w, BallCS& ball) {
  GameObject& root = w.createObject("UnitMarkers");
  auto& markers = root.addComponent<UnitMarkersCS>();
  markers.cs_ball = &ball;
  // Both marks are created without a parent, so moving or hiding the returned root does not carry
  // them along.
  markers.img_holderMark = &markObject(w, "HolderMark", colour::holderMark);
  markers.img_receiverMark = &markObject(w, "ReceiverMark", colour::receiverMark);
  return root;
}

GameObject& buildMateEdgeMarks(engine::World& w, engine::Transform* canvas, BallCS& ball) {
  GameObject& root = ui_build::uiStretch(w, "MateEdgeMarks", canvas);
  auto& marks = root.addComponent<MateEdgeMarksCS>();
  marks.cs_ball = &ball;
  // `canvas` is dereferenced here, so it must not be null.
  marks.go_screen = &canvas->gameObject();
  marks.receiverColor = colour::receiverMark;
  for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
    // Size and tint come from the component's own fields, so it has to be added before this loop.
    GameObject& m = ui_build::uiNode(w, "MateEdgeMark", &root.transform(), engine::Vec2(0.0f),
                                     engine::Vec2(0.0f), engine::Vec2(marks.markSize));
    engine::UiImage& img = ui_build::uiImage(m, "edge_up", marks.mateColor);
    img.raycastTarget = false;  // a tap there still aims at the pitch
    marks.rect_marks[i] = m.getComponent<engine::RectTransform>();
    marks.img_marks[i] = &img;
    m.setActive(false);
  }
  return root;
}
