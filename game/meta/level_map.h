#pragma once
// The home screen's level map: the 30 levels as spots on a winding chalk path across a mown
// pitch, each with its best stars; the next level to clear carries the ball, levels not open yet
// are grey and locked, and the chosen one wears a white ring. The path runs left to right on a
// wide screen and bottom to top on a tall one.
//
// A tap on an open level chooses it and a second tap (or PLAY) starts it; a tap on a locked one
// says which level opens it. The view is dragged, turned by the wheel, or follows the choice
// as the keys and the pad step it along the path (the map's stand-in control takes the focus;
// Enter or A then plays). The level choice itself is the home screen's (MainSceneCS).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"

class MainSceneCS;

class LevelMapCS : public engine::Behaviour {
 public:
  static constexpr int LEVEL_COUNT = 30;
  static constexpr int DOTS_PER_STEP = 4;  // chalk dots between two spots
  static constexpr int STRIPE_COUNT = 16;  // mown stripes along the pitch

  // One level's spot.
  struct Spot {
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::UiButton> button;
    engine::Ref<engine::UiImage> disc;
    engine::Ref<engine::UiText> number;
    engine::Ref<engine::UiText> stars;
    engine::Ref<engine::GameObject> lock;
  };

  // Set in the scene.
  engine::Ref<MainSceneCS> cs_home;
  engine::Ref<engine::ScrollView> ui_scroll;
  engine::Ref<engine::UiButton> ui_mapFocus;  // the map's stand-in for the keys and the pad
  std::vector<Spot> spots;                    // level 1 first
  std::vector<engine::Ref<engine::UiImage>> dots;
  std::vector<engine::Ref<engine::RectTransform>> stripes;
  engine::Ref<engine::RectTransform> tr_lineA, tr_lineB;  // the touchlines along the pitch
  engine::Ref<engine::GameObject> go_goal;                // at the far end, past level 30
  engine::Ref<engine::GameObject> go_chosenRing, go_nextRing, go_ball;
  engine::Ref<engine::UiText> ui_hint;  // "Level 8 is locked: clear level 6 first"
  engine::Ref<engine::UiImage> ui_hintBack;
  engine::Ref<engine::UiButton> ui_watchBestBtn;  // shown for a level with a kept best play
  // Whether a level has a best play kept, and replaying it (false: it could not start). Both
  // given by the scene; left empty, the map never offers "Watch best".
  std::function<bool(int lv)> hasBestPlay;
  std::function<bool(int lv)> watchBestPlay;
  // The spots' and the path's colours (the look's palette).
  engine::Vec4 clearedColour{0.2f, 0.55f, 0.95f, 1.0f}, nextColour{1.0f, 0.6f, 0.1f, 1.0f},
      lockedColour{0.5f, 0.5f, 0.5f, 1.0f}, pathColour{1.0f}, pathAheadColour{0.0f, 0.0f, 0.0f, 0.4f};

  void start() override;
  void update() override;

  // A tap on level lv's spot.
  void DoTapLevel(int lv);
  // A key or pad move while the map has the focus; true when it stepped the choice.
  bool DoFocusMove(int dx, int dy);
  void DoBtnWatchBest();

  int selectedLv() const;
  int openedLv() const;
  bool isOpen(int lv) const { return lv >= 1 && lv <= openedLv(); }
  bool runsUp() const { return _runsUp; }  // the path runs bottom to top (a tall screen)
  // A spot's centre in the map's content, reference units from its bottom-left corner.
  engine::Vec2 spotCentre(int lv) const;
  engine::Vec2 spotSize() const { return engine::Vec2(_spot); }
  bool watchBestShown() const;
  const std::string& hint() const { return _hintText; }

 private:
  void Layout(engine::Vec2 view, bool runsUp);
  void Restyle();
  engine::Vec2 PathAt(float t) const;  // t: 0 at level 1, 29 at level 30
  engine::Vec2 BallRest() const;
  void ShowWatchBest();
  void Say(std::string text);

  bool _runsUp = false;
  engine::Vec2 _laidFor{-1.0f};
  float _spot = 64.0f;       // a spot's diameter
  float _step = 112.0f;      // along the path from one spot to the next
  float _amplitude = 40.0f;  // how far the path winds across
  float _across = 100.0f;    // the middle line across
  float _start = 64.0f;      // level 1's place along
  int _shownSel = -1, _shownOpened = -1;
  std::vector<int> _shownStars;
  bool _followChoice = false;  // the keys moved the choice: the view goes after it
  bool _revealChoice = false;  // a tap chose it: the view brings it in whole
  float _hintLeft = 0.0f;
  std::string _hintText;
  float _clock = 0.0f;
  std::array<int8_t, LEVEL_COUNT + 1> _hasBest = MakeUnknown();  // -1 not asked yet, else 0 or 1
  static std::array<int8_t, LEVEL_COUNT + 1> MakeUnknown() {
    std::array<int8_t, LEVEL_COUNT + 1> a;
    a.fill(-1);
    return a;
  }
};
