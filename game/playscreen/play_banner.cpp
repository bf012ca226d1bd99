#include "game/playscreen/play_banner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/match/ball.h"
#include "game/match/camera_follow.h"
#include "game/playscreen/watch_again.h"
#include "game/services/sound_manager.h"

namespace {

constexpr engine::Vec4 kGoalColor{1.0f, 0.84f, 0.2f, 1.0f};
constexpr engine::Vec4 kOutColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vec4 kTackledColor{1.0f, 0.42f, 0.32f, 1.0f};

}  // namespace

const char* PlayBannerCS::TextFor(BallStateType endState) {
  switch (endState) {
    case BallStateType::GoalIn:
      return "GOAL!";
    case BallStateType::OutLined:
      return "OUT";
    case BallStateType::OppOwned:
      return "TACKLED";
    default:
      return nullptr;
  }
}

float PlayBannerCS::PopScale(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= POP_SECONDS) return 1.0f;
  // Up to the overshoot in the first 60 %, then settling back to full size.
  const float k = t / POP_SECONDS;
  if (k < 0.6f) return POP_OVERSHOOT * std::sin(k / 0.6f * 1.5707964f);
  return POP_OVERSHOOT + (1.0f - POP_OVERSHOOT) * ((k - 0.6f) / 0.4f);
}

void PlayBannerCS::lateUpdate() {
  const BallCS* ball = cs_ball.get();
  engine::UiText* text = tx_banner.get();
  if (!text) return;
  if (!_ended && ball && ball->isPlayEnded()) {
    _ended = true;
    _endTime = engine::Time::time();
    _text = TextFor(ball->currState());
    if (_text) {
      text->text = _text;
      text->color = ball->currState() == BallStateType::GoalIn     ? kGoalColor
                    : ball->currState() == BallStateType::OppOwned ? kTackledColor
                                                                   : kOutColor;
      // OUT and TACKLED come with their own sound over the whistle or the miss; a goal has its
      // cheer already. Only when it happens, not again in the replay.
      if (SoundManager* sound = SoundManager::instance()) {
        if (ball->currState() == BallStateType::OutLined) sound->SoundBannerOut();
        if (ball->currState() == BallStateType::OppOwned) sound->SoundBannerTackled();
      }
    }
  }
  const WatchAgainCS* watch = cs_watchAgain.get();
  const bool watching = watch && watch->isWatching();
  const engine::GameObject* result = go_resultGroup.get();
  const bool dialogUp = result && result->activeInHierarchy() && !watching;
  const float t = watching ? watch->replayClock() - _endTime : engine::Time::time() - _endTime;
  _shown = _ended && _text && !dialogUp && t >= 0.0f;
  engine::GameObject& g = text->gameObject();
  if (g.activeSelf() != _shown) g.setActive(_shown);
  // Over the stands at every shape: higher on a tall screen, whose camera looks at the goal from
  // further back, so the word never covers the goal mouth.
  if (auto* rt = g.getComponent<engine::RectTransform>(); rt && _shown) {
    const engine::Input& in = engine::Input::get();
    const float aspect = in.screenHeight() > 0
                             ? static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight())
                             : 0.0f;
    rt->setAnchor(
        engine::Vec2(0.5f, LOW_ANCHOR_Y + (TALL_ANCHOR_Y - LOW_ANCHOR_Y) * CameraFollowCS::Tallness(aspect)));
  }
  if (_shown) g.transform().setLocalScale(engine::Vec3(PopScale(t)));
}
