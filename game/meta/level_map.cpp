#include "game/meta/level_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/meta/main_scene.h"
#include "game/services/data_mr.h"
#include "game/services/level_stars.h"
#include "game/services/sound_manager.h"

using engine::Vec2;
using engine::Vec4;

namespace {
const char* const kStarRows[kMaxStars + 1] = {"☆☆☆", "★☆☆", "★★☆", "★★★"};

void place(engine::RectTransform* rt, Vec2 centre, Vec2 size) {
  if (!rt) return;
  rt->setAnchor(Vec2(0.0f));
  rt->pivot = Vec2(0.5f);
  rt->anchoredPosition = centre;
  rt->sizeDelta = size;
}
void place(const engine::Ref<engine::GameObject>& g, Vec2 centre, Vec2 size) {
  if (engine::GameObject* o = g.get()) place(o->getComponent<engine::RectTransform>(), centre, size);
}
engine::RectTransform* rectOf(const engine::Ref<engine::GameObject>& g) {
  return g.get() ? g->getComponent<engine::RectTransform>() : nullptr;
}
void tint(const engine::Ref<engine::GameObject>& g, Vec4 c) {
  if (engine::GameObject* o = g.get())
    if (auto* img = o->getComponent<engine::UiImage>()) img->color = c;
}
}  // namespace

int LevelMapCS::selectedLv() const {
  const MainSceneCS* home = cs_home.get();
  return home ? home->playSceneLv() : 1;
}

int LevelMapCS::openedLv() const { return DataMr::instance() ? DataMr::instance()->openedMaxLv() : 1; }

Vec2 LevelMapCS::PathAt(float t) const {
  // Winding across while it runs along: a gentle wave, so a spot's neighbours are near it.
  if (_runsUp) return {_across + _amplitude * std::sin(t * 0.55f), _start + t * _step};
  return {_start + t * _step, _across + _amplitude * std::sin(t * 0.9f)};
}

Vec2 LevelMapCS::BallRest() const {
  // The ball waits on the shoulder of the next level to clear; with all 30 cleared, in the goal.
  const DataMr* data = DataMr::instance();
  if (data && data->clearedMaxLv() >= LEVEL_COUNT)
    return PathAt(29.0f) + (_runsUp ? Vec2(0.0f, _step * 0.95f) : Vec2(_step * 0.95f, 0.0f));
  return spotCentre(openedLv()) + Vec2(0.42f * _spot, 0.42f * _spot);
}

Vec2 LevelMapCS::spotCentre(int lv) const { return PathAt(static_cast<float>(std::clamp(lv, 1, 30) - 1)); }

void LevelMapCS::start() {
  _shownStars.assign(LEVEL_COUNT + 1, -1);
  if (engine::UiButton* focus = ui_mapFocus.get()) {
    engine::Ref<LevelMapCS> self(this);
    focus->onFocusMove = [self](int dx, int dy) {
      LevelMapCS* m = self.get();
      return m && m->DoFocusMove(dx, dy);
    };
  }
  if (engine::UiButton* b = ui_watchBestBtn.get()) b->gameObject().setActive(false);
}

void LevelMapCS::Layout(Vec2 view, bool runsUp) {
  _runsUp = runsUp;
  _laidFor = view;
  float length = 0.0f, width = 0.0f;  // along the path, and across it
  if (runsUp) {
    width = view.x;
    _spot = std::clamp(view.x / 8.0f, 70.0f, 100.0f);
    _step = 1.45f * _spot;  // a spot's stars clear the spot below it where the path turns
    _amplitude = std::max(0.0f, view.x * 0.5f - 0.95f * _spot);
    _across = view.x * 0.5f;
  } else {
    width = view.y;
    _spot = std::clamp(view.y / 2.6f, 46.0f, 96.0f);
    _step = 1.7f * _spot;
    _amplitude = std::clamp((view.y - 1.6f * _spot) * 0.5f - 4.0f, 0.0f, 0.9f * _spot);
    _across = view.y * 0.5f + 0.12f * _spot;  // the stars hang under a spot
  }
  _start = 0.9f * _spot;
  length = _start + 29.0f * _step + 2.0f * _spot;
  // Along and across (a place or a size), turned into the content's x and y.
  auto at = [runsUp](float along, float across) {
    return runsUp ? Vec2(across, along) : Vec2(along, across);
  };
  const auto& size = at;

  if (engine::ScrollView* s = ui_scroll.get()) {
    s->horizontal = !runsUp;
    s->vertical = runsUp;
    if (engine::RectTransform* c = s->content.get()) {
      c->setAnchor(Vec2(0.0f));
      c->pivot = Vec2(0.0f);
      c->sizeDelta = size(length, width);
    }
  }
  const float stripe = length / static_cast<float>(STRIPE_COUNT);
  for (size_t i = 0; i < stripes.size(); ++i)
    place(stripes[i].get(), at(stripe * (static_cast<float>(i) + 0.5f), width * 0.5f), size(stripe, width));
  place(tr_lineA.get(), at(length * 0.5f, 7.0f), size(length, 3.0f));
  place(tr_lineB.get(), at(length * 0.5f, width - 7.0f), size(length, 3.0f));
  // The goal past the last spot: its line across the pitch, the net and its posts (placed in the
  // goal's own rectangle, which starts at the goal line).
  if (engine::GameObject* goal = go_goal.get()) {
    const float half = 0.25f * _spot, line = length - 0.8f * _spot,
                mouth = std::min(width - 24.0f, 1.7f * _spot);
    place(goal->getComponent<engine::RectTransform>(), at(line + half, width * 0.5f),
          size(2.0f * half, width));
    for (engine::Transform* c : goal->transform().children()) {
      auto* rt = c->gameObject().getComponent<engine::RectTransform>();
      const std::string& n = c->gameObject().name();
      if (n == "GoalLine") place(rt, at(0.0f, width * 0.5f), size(3.0f, width));
      if (n == "GoalNet") place(rt, at(half, width * 0.5f), size(2.0f * half, mouth));
      if (n == "GoalPostA") place(rt, at(half, width * 0.5f - mouth * 0.5f), size(2.0f * half, 5.0f));
      if (n == "GoalPostB") place(rt, at(half, width * 0.5f + mouth * 0.5f), size(2.0f * half, 5.0f));
      if (n == "GoalBack") place(rt, at(2.0f * half, width * 0.5f), size(3.0f, mouth + 5.0f));
    }
  }
  for (size_t i = 0; i < dots.size(); ++i) {
    const int step = static_cast<int>(i) / DOTS_PER_STEP, k = static_cast<int>(i) % DOTS_PER_STEP + 1;
    const float t = static_cast<float>(step) + static_cast<float>(k) / (DOTS_PER_STEP + 1.0f);
    if (engine::UiImage* d = dots[i].get())
      place(d->gameObject().getComponent<engine::RectTransform>(), PathAt(t), Vec2(0.15f * _spot));
  }
  for (size_t i = 0; i < spots.size(); ++i) {
    const Spot& s = spots[i];
    place(s.go, PathAt(static_cast<float>(i)), Vec2(_spot));
    if (engine::UiText* t = s.number.get()) t->fontSize = static_cast<int>(std::lround(0.44f * _spot));
    if (engine::UiText* t = s.stars.get()) {
      t->fontSize = static_cast<int>(std::lround(0.3f * _spot));
      // Hanging just under the spot.
      place(t->gameObject().getComponent<engine::RectTransform>(),
            PathAt(static_cast<float>(i)) - Vec2(0.0f, 0.68f * _spot), Vec2(1.3f * _spot, 0.36f * _spot));
    }
    if (engine::RectTransform* rt = rectOf(s.lock)) {
      rt->setAnchor(Vec2(1.0f, 1.0f));
      rt->anchoredPosition = Vec2(-0.12f * _spot, -0.12f * _spot);
      rt->sizeDelta = Vec2(0.46f * _spot);
    }
  }
  if (engine::RectTransform* rt = rectOf(go_chosenRing)) rt->sizeDelta = Vec2(1.4f * _spot);
  if (engine::RectTransform* rt = rectOf(go_nextRing)) rt->sizeDelta = Vec2(1.2f * _spot);
  if (engine::RectTransform* rt = rectOf(go_ball)) rt->sizeDelta = Vec2(0.42f * _spot);
  _shownSel = -1;  // the rings and the ball go to their spots again
  if (engine::ScrollView* s = ui_scroll.get()) s->centreOn(spotCentre(selectedLv()), true);
}

void LevelMapCS::Restyle() {
  const int sel = selectedLv(), opened = openedLv();
  const DataMr* data = DataMr::instance();
  const int cleared = data ? data->clearedMaxLv() : 0;
  for (int lv = 1; lv <= static_cast<int>(spots.size()); ++lv) {
    const Spot& s = spots[static_cast<size_t>(lv - 1)];
    const bool open = lv <= opened;
    const int stars = data ? std::clamp(data->levelStars(lv), 0, kMaxStars) : 0;
    if (engine::UiImage* d = s.disc.get())
      d->color = !open ? lockedColour : lv <= cleared ? clearedColour : nextColour;
    if (engine::UiText* t = s.number.get()) t->color = open ? Vec4(1.0f) : Vec4(0.86f, 0.88f, 0.87f, 0.9f);
    if (engine::UiText* t = s.stars.get()) t->text = open ? kStarRows[stars] : "";
    if (engine::GameObject* l = s.lock.get(); l && l->activeSelf() == open) l->setActive(!open);
    _shownStars[static_cast<size_t>(lv)] = stars;
  }
  for (size_t i = 0; i < dots.size(); ++i)
    if (engine::UiImage* d = dots[i].get())
      d->color = static_cast<int>(i) / DOTS_PER_STEP + 2 <= opened ? pathColour : pathAheadColour;
  place(go_chosenRing, spotCentre(sel), Vec2(1.4f * _spot));
  place(go_nextRing, spotCentre(opened), Vec2(1.2f * _spot));
  const bool allCleared = cleared >= LEVEL_COUNT;
  place(go_ball, BallRest(), Vec2(0.42f * _spot));
  if (engine::GameObject* ring = go_nextRing.get(); ring && ring->activeSelf() == allCleared)
    ring->setActive(!allCleared);
  if (engine::UiButton* f = ui_mapFocus.get())
    f->focusMark = sel >= 1 && sel <= static_cast<int>(spots.size()) ? spots[static_cast<size_t>(sel - 1)].go
                                                                     : engine::Ref<engine::GameObject>();
  if (sel != _shownSel) {
    if (engine::ScrollView* s = ui_scroll.get()) {
      if (_followChoice) {
        s->centreOn(spotCentre(sel));
      } else if (_revealChoice) {
        // A tapped spot partly out of the window comes in whole, with its ring and stars, by as
        // little as it must (the finger's next tap should still find it).
        const Vec2 c = spotCentre(sel);
        s->reveal({c.x - 0.75f * _spot, c.y - 0.9f * _spot, 1.5f * _spot, 1.65f * _spot});
      }
    }
    _followChoice = _revealChoice = false;
    _shownSel = sel;
    ShowWatchBest();
  }
  _shownOpened = opened;
}

void LevelMapCS::update() {
  const engine::Input& in = engine::Input::get();
  if (engine::ScrollView* s = ui_scroll.get()) {
    const Vec2 view = s->viewSize();
    const bool tall = in.screenHeight() > in.screenWidth();
    if (view != _laidFor || tall != _runsUp) Layout(view, tall);
  }
  bool changed = selectedLv() != _shownSel || openedLv() != _shownOpened;
  if (!changed && DataMr::instance())
    for (int lv = 1; lv <= LEVEL_COUNT && !changed; ++lv)
      changed = std::clamp(DataMr::instance()->levelStars(lv), 0, kMaxStars) !=
                _shownStars[static_cast<size_t>(lv)];
  if (changed) Restyle();

  // A held spot darkens, as a button does.
  const DataMr* data = DataMr::instance();
  const int opened = openedLv(), cleared = data ? data->clearedMaxLv() : 0;
  for (int lv = 1; lv <= static_cast<int>(spots.size()); ++lv) {
    const Spot& s = spots[static_cast<size_t>(lv - 1)];
    engine::UiImage* d = s.disc.get();
    const engine::UiButton* b = s.button.get();
    if (!d || !b) continue;
    const Vec4 base = lv > opened ? lockedColour : lv <= cleared ? clearedColour : nextColour;
    d->color = b->pressed ? Vec4(base.r * 0.75f, base.g * 0.75f, base.b * 0.75f, base.a) : base;
  }

  // The chosen ring breathes, the next level's ring goes out like a ripple, the ball bobs.
  // Wrapped at a whole number of the breath's and the bob's periods: a float clock left to run
  // for days would step.
  _clock = std::fmod(_clock + engine::Time::unscaledDeltaTime(), 80.0f * std::numbers::pi_v<float>);
  if (engine::GameObject* ring = go_chosenRing.get()) {
    const float k = 1.0f + 0.04f * std::sin(_clock * 4.0f);
    ring->transform().setLocalScale(engine::Vec3(k, k, 1.0f));
  }
  if (engine::GameObject* ring = go_nextRing.get()) {
    const float phase = std::fmod(_clock, 1.6f) / 1.6f;
    ring->transform().setLocalScale(engine::Vec3(1.0f + 0.45f * phase, 1.0f + 0.45f * phase, 1.0f));
    tint(go_nextRing, Vec4(nextColour.r, nextColour.g, nextColour.b, 0.9f * (1.0f - phase)));
  }
  if (engine::RectTransform* ball = rectOf(go_ball); ball && _shownOpened >= 1)
    ball->anchoredPosition = BallRest() + Vec2(0.0f, 0.06f * _spot * std::fabs(std::sin(_clock * 3.0f)));
  if (_hintLeft > 0.0f) {
    _hintLeft -= engine::Time::unscaledDeltaTime();
    const float a = std::clamp(_hintLeft / 0.4f, 0.0f, 1.0f);
    if (engine::UiText* t = ui_hint.get()) {
      t->color.a = a;
      if (_hintLeft <= 0.0f) t->text.clear();
    }
    if (engine::UiImage* b = ui_hintBack.get()) b->color.a = 0.6f * a;
  }
}

void LevelMapCS::Say(std::string text) {
  _hintText = std::move(text);
  _hintLeft = 2.2f;
  if (engine::UiText* t = ui_hint.get()) {
    t->text = _hintText;
    t->color.a = 1.0f;
  }
  if (engine::UiImage* b = ui_hintBack.get()) b->color.a = 0.6f;
}

void LevelMapCS::DoTapLevel(int lv) {
  MainSceneCS* home = cs_home.get();
  if (!home || !home->isReady() || home->isLocked() || lv < 1 || lv > LEVEL_COUNT) return;
  if (!isOpen(lv)) {
    if (SoundManager* sound = SoundManager::instance()) sound->SoundButtonTap();
    Say("Level " + std::to_string(lv) + " is locked: clear level " + std::to_string(openedLv()) + " first");
    return;
  }
  if (lv == selectedLv()) {
    home->DoBtnPlay();  // plays its own tap
    return;
  }
  if (SoundManager* sound = SoundManager::instance()) sound->SoundButtonTap();
  _revealChoice = home->DoSelectPlayLv(lv);
}

bool LevelMapCS::DoFocusMove(int dx, int dy) {
  MainSceneCS* home = cs_home.get();
  // Along the path: left and right on a wide screen (up and down leave the map for the
  // controls above and below it); on a tall one up and down, and left and right too, as
  // nothing stands beside the map there.
  const int along = _runsUp ? (dy != 0 ? dy : dx) : dx;
  if (!home || along == 0) return false;
  const int to = selectedLv() + along;
  if (!isOpen(to)) return false;
  if (home->isLocked() || !home->isReady()) return true;  // a trip is under way: stay put
  _followChoice = true;
  home->DoBtnChangePlayLv(along);
  return true;
}

bool LevelMapCS::watchBestShown() const {
  const engine::UiButton* b = ui_watchBestBtn.get();
  return b && b->gameObject().activeSelf();
}

void LevelMapCS::ShowWatchBest() {
  engine::UiButton* b = ui_watchBestBtn.get();
  if (!b) return;
  const int sel = selectedLv();
  bool has = false;
  if (hasBestPlay && watchBestPlay && isOpen(sel)) {
    // Asked once a level for the visit (the store builds its keys): a best play is only kept at
    // the end of a play, in another scene.
    int8_t& known = _hasBest[static_cast<size_t>(sel)];
    if (known < 0) known = hasBestPlay(sel) ? 1 : 0;
    has = known == 1;
  }
  if (b->gameObject().activeSelf() != has) b->gameObject().setActive(has);
}

void LevelMapCS::DoBtnWatchBest() {
  MainSceneCS* home = cs_home.get();
  const int lv = selectedLv();
  if (!home || !watchBestPlay || !isOpen(lv) || !home->LockForTrip()) return;
  if (SoundManager* sound = SoundManager::instance()) sound->SoundButtonTap();
  if (!watchBestPlay(lv)) home->RefuseTrip();
}
