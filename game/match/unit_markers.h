#pragma once
// Markers over the heads of the unit that holds the ball and, smaller, of the team-mate chosen
// to receive the next pass, so a player finds both at a glance whatever kit the side wears. They
// only show the play: nothing of the play reads them.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"

class BallCS;
class UnitACS;

class UnitMarkersCS : public engine::Behaviour {
 public:
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::SpriteRenderer> img_holderMark;
  engine::Ref<engine::SpriteRenderer> img_receiverMark;
  float holderMarkSize = 1.2f;  // world units
  float receiverMarkSize = 0.9f;

  static constexpr float MARK_HEIGHT = 3.6f;          // the arrow's tip above the feet, clear of the sign
  static constexpr float TIP_BELOW_CENTRE = 0.3125f;  // of the picture's height ("marker")
  static constexpr float BOB_HEIGHT = 0.2f;
  static constexpr float BOB_SPEED = 6.0f;  // radians per second

  void lateUpdate() override;

  // The unit that holds the ball, or none (in flight, lost, or the play has ended).
  static UnitACS* Holder(const BallCS& ball);
  // The team-mate running to receive a pass, or none.
  static UnitACS* Receiver(const BallCS& ball);

 private:
  void Place(engine::SpriteRenderer* mark, const UnitACS* unit, float size, float bob);
};
