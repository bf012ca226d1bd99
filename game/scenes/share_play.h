#pragma once
// "Share this play" on the result dialog of a cleared play: the play's code (its level, its seed
// and the player's input as PlayRecordCS kept it) in the share panel, with its link and QR code.
// Offered only for a goal, and only when the play can be played back from its input (see
// PlayRecordCS). The same code is kept as the level's best play when it beats the kept one.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/levels/level_file.h"
#include "game/levels/play_code.h"

class BallCS;
class PlayFlowCS;
class PlayUiCs;
class PlayRecordCS;
class SharePanelCS;

class SharePlayCS : public engine::Behaviour {
 public:
  engine::Ref<PlayRecordCS> record;
  engine::Ref<PlayUiCs> playUi;
  engine::Ref<BallCS> ball;
  engine::Ref<PlayFlowCS> playFlow;
  engine::Ref<engine::GameObject> go_resultGroup;
  engine::Ref<engine::GameObject> go_shareBtn;
  engine::Ref<engine::GameObject> go_meetingCard;  // a first-meeting card stops game time, not input
  engine::Ref<SharePanelCS> share;
  std::shared_ptr<const LevelFile> level;  // the level as it was played
  uint32_t seed = 1;                       // the play's seed
  PlayBonuses bonuses;                     // and its uniforms' bonuses

  void update() override;
  void DoSharePlay();

  // The play's code once the result shows for a shareable goal; "" before or otherwise.
  const std::string& code() const { return _code; }
  // Whether that code became the level's best play.
  bool keptAsBest() const { return _keptAsBest; }

 private:
  void KeepIfBest();
  bool _decided = false;
  bool _keptAsBest = false;
  std::string _code;
};

// Puts the recorder, the button and the share panel on a level scene just built (`level` is
// the file it was built from, `seed` its play's seed).
void addSharePlay(engine::World& w, const LevelFile& level, uint32_t seed);
