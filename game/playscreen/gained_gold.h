#pragma once
// The floating gold labels: after a paid pass a free label rises from where the pass was
// received, drifting toward the goal while it slows, fades over its last moments and hides itself
// after 1.3 s so it can be used again. It reads "+N" beside a coin: the amount is its own text,
// the sign and the coin sit to its left. Labels are shown in a fixed order; when all are busy the pop-up is
// dropped (the gold is counted by the play flow regardless).
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"
#include "game/match/play_flow_ui.h"

class GainedGoldCS : public engine::Behaviour {
 public:
  static constexpr float LIFE_TIME = 1.3f;
  static constexpr float START_SPEED = 16.0f;
  static constexpr float SLOW_DOWN = 40.0f;  // units per second, per second
  static constexpr float MIN_SPEED = 6.0f;
  static constexpr float FADE_TIME = 0.6f;  // the last seconds of its life, fully shown before

  engine::Ref<engine::TextMesh> tx_gold;  // set in the scene
  // Optional, set in the scene: the "+" before the amount and the coin before that.
  engine::Ref<engine::TextMesh> tx_plus;
  engine::Ref<engine::SpriteRenderer> img_coin;

  void DoInit(engine::Vec3 startPos, int amount);
  void update() override;

  float during() const { return _during; }
  float speed() const { return _speed; }
  float alpha() const { return _alpha; }

 private:
  float _during = 0.0f;  // a label shown without DoInit hides itself in its first frame
  float _speed = 0.0f;
  engine::Transform* _itsT = nullptr;
  engine::Vec3 _itsPos{0.0f};
  float _alpha = 1.0f;

  void SetAlpha(float a);
};

class ShowGainedGoldCS : public PlayFlowGoldLabels {
 public:
  std::vector<engine::Ref<engine::GameObject>> go_goldGain;  // set in the scene

  void awake() override;
  void DisplayGainedGold(engine::Vec3 startPos, int amount) override;

 private:
  std::vector<engine::Ref<GainedGoldCS>> _gainGoldCS;
};
