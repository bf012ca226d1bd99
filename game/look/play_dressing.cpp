#include "game/look/play_dressing.h"

#include "engine/core/game_object.h"
#include "engine/render/render_components.h"
#include "game/look/palette.h"
#include "game/match/ball.h"
#include "game/match/unit_markers.h"

using engine::GameObject;

namespace {

engine::SpriteRenderer& markObject(engine::World& w, const char* name, engine::Vec4 color) {
  GameObject& g = w.createObject(name);
  auto& s = g.addComponent<engine::SpriteRenderer>();
  s.picture = "marker";
  s.color = color;
  g.setActive(false);
  return s;
}

}  // namespace

GameObject& buildUnitMarkers(engine::World& w, BallCS& ball) {
  GameObject& root = w.createObject("UnitMarkers");
  auto& markers = root.addComponent<UnitMarkersCS>();
  markers.cs_ball = &ball;
  markers.img_holderMark = &markObject(w, "HolderMark", colour::holderMark);
  markers.img_receiverMark = &markObject(w, "ReceiverMark", colour::receiverMark);
  return root;
}
