#pragma once
// "Watch best": a level's kept best play shown again. The level scene is built from the play's
// code (its level, seed and uniform bonuses) and its input is fed in after each frame's own, on
// the scene's own clock, which stands still while the game is paused; the play runs with the
// play's camera, as "Watch again" shows it, under a caption saying what it is. Until the result
// the devices are held (Input::setDevicesHeld): their moves change nothing, and a press, a key or
// a pad button leaves for home. The result dialog says whose play it was. It stores nothing.
#include <functional>
#include <string>

#include "engine/app/input_script.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/levels/play_code.h"

class BallCS;
class SharePanelCS;

class WatchBestCS : public engine::Behaviour {
 public:
  static constexpr const char* kCaptionTitle = "BEST PLAY";
  static constexpr const char* kCaptionHint = "Tap to go back";

  engine::InputScript script;
  PlayBonuses bonuses;       // the play's, in force while it is watched
  PlayBonuses savedBonuses;  // the player's, given back when the watch ends
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::GameObject> go_pauseBtn;  // a pause would only stop the film
  engine::Ref<engine::GameObject> go_caption;
  engine::Ref<engine::GameObject> go_resultGroup;
  engine::Ref<engine::GameObject> go_shareBtn;  // on the result: the watched play can be sent on
  engine::Ref<SharePanelCS> share;
  std::string code;  // the watched play's code

  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

  // Seconds of the watched play fed so far.
  double clock() const { return _clock; }
  void DoSharePlay();

 private:
  void Feed();
  double _clock = 0.0;
  bool _leaving = false;
  std::function<void()> _previousHook;
};

// Turns the level scene just built from `play`'s level into its replay (`code` is the play's code).
void addBestPlayWatch(engine::World& w, const PlayCode& play, const std::string& code);
