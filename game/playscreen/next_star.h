#pragma once
// The next star in sight while playing: which star a goal would earn next and how many more
// received passes it needs before the goal, so the player knows what the level asks for. It
// follows the play flow's count of received passes; once every star is in reach it says to score.
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "game/services/level_stars.h"

class PlayFlowCS;

class NextStarCS : public engine::Behaviour {
 public:
  // What the next star asks: the stars a goal would then earn (1 to 3) and the received passes
  // still missing for them (0 when only the goal is missing).
  struct Next {
    int stars = 1;
    int passes = 0;
  };
  static Next NextFor(int receivedPasses, const std::optional<StarThresholds>& t);
  // The lines shown for it: the caption, the stars, and what is still to do.
  static const char* CaptionFor(const Next& n, const std::optional<StarThresholds>& t);
  static std::string StarsFor(const Next& n);
  static std::string ToDoFor(const Next& n);

  // Set in the scene.
  engine::Ref<PlayFlowCS> cs_playFlow;
  engine::Ref<engine::UiText> tx_caption;
  engine::Ref<engine::UiText> tx_stars;
  engine::Ref<engine::UiText> tx_toDo;

  void onEnable() override;
  void update() override;

 private:
  int _shownPasses = -1;  // the count last written (texts change only when it does)
};
