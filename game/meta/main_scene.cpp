#include "game/meta/main_scene.h"

#include "game/meta/uniform_group.h"
#include "game/services/data_mr.h"
#include "game/services/global_mr.h"
#include "game/services/loading.h"
#include "game/services/sound_manager.h"

namespace {
void show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get(); o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void MainSceneCS::start() {
  GlobalMr* services = GlobalMr::instance();
  if (services) services->InitGameSevice();
  if (SoundManager* sound = SoundManager::instance()) {
    sound->Init();
    sound->StopLoopPlay();
    sound->PlayMenuMusic();
  }
  _playSceneLv = DataMr::instance() ? DataMr::instance()->openedMaxLv() : 1;
  ShowPlayLv();
  // The worn uniforms are put on once per run, at the first home screen (without the run's
  // services there is no run to remember it for: every home screen then puts them on).
  if (!services || !services->resetedUniform()) {
    ResetCurrentUniform();
    if (services) services->resetedUniform(true);
  }
  _isReadyToGetInput = true;
}

void MainSceneCS::update() {
  // Only on a change; a gold amount is short enough never to take heap memory.
  const DataMr* data = DataMr::instance();
  engine::UiText* t = ui_goldText.get();
  if (!data || !t || data->goldAmount() == _shownGold) return;
  _shownGold = data->goldAmount();
  _goldSb = std::to_string(_shownGold);
  t->text = _goldSb;
}

void MainSceneCS::ShowPlayLv() {
  if (engine::UiText* t = ui_playLvText.get()) {
    _sb = "Level " + std::to_string(_playSceneLv);
    t->text = _sb;
  }
}

bool MainSceneCS::DoSelectPlayLv(int lv) {
  if (!Free()) return false;
  const int opened = DataMr::instance() ? DataMr::instance()->openedMaxLv() : 1;
  if (lv < 1 || lv > opened) return false;
  _playSceneLv = DataMr::TrimPlayLv(lv);
  ShowPlayLv();
  return true;
}

bool MainSceneCS::LockForTrip() {
  if (!Free()) return false;
  _isBtned = true;
  return true;
}

void MainSceneCS::RefuseTrip() {
  invoke(0.1f, [this] { ReSetBtn(); });
}

void MainSceneCS::DoBtnPlay() {
  if (!Free()) return;
  _isBtned = true;
  if (SoundManager* sound = SoundManager::instance()) sound->SoundButtonTap();
  const int opened = DataMr::instance() ? DataMr::instance()->openedMaxLv() : 1;
  if (_playSceneLv > opened || _playSceneLv >= DataMr::LIMIT_LEVEL + 1) {
    invoke(0.1f, [this] { ReSetBtn(); });
    return;
  }
  ReadCurrentUniform();
  // The tap sound plays out before the scene goes; the menu stays locked until then.
  invoke(0.6f, [this] { PlayLv(); });
}

void MainSceneCS::PlayLv() { LoadingCS::LoadPlayScene(_playSceneLv); }

void MainSceneCS::DoBtnChangePlayLv(int dirLv) {
  if (!Free()) return;
  const int opened = DataMr::instance() ? DataMr::instance()->openedMaxLv() : 1;
  if (dirLv >= 1) {
    _playSceneLv += 1;
    if (_playSceneLv > opened) _playSceneLv = opened;
  } else if (dirLv < 0) {
    _playSceneLv -= 1;
  } else {
    return;
  }
  _playSceneLv = DataMr::TrimPlayLv(_playSceneLv);
  ShowPlayLv();
}

void MainSceneCS::DoBtnRank() {
  if (!Free()) return;
  _isBtned = true;
  invoke(0.4f, [this] { ReSetBtn(); });
  if (GlobalMr* services = GlobalMr::instance()) services->ShowLeaderBoard();
}

void MainSceneCS::DoBtnRate() {
  if (!Free()) return;
  _isBtned = true;
  invoke(1.0f, [this] { ReSetBtn(); });
  if (GlobalMr* services = GlobalMr::instance()) services->GoRateUrl();
}

void MainSceneCS::DoShowSettingGroup() {
  if (!Free()) return;
  _isBtned = true;
  show(go_uniformSettingGroup, false);
  show(mainGroupCanvas, true);
  show(mainMenuPanel, false);
  show(SettingMenuPanel, true);
}

void MainSceneCS::DoShowUniformSettingGroup() {
  if (!Free()) return;
  _isBtned = true;
  show(mainGroupCanvas, false);
  ResetShowingUniform();
  show(go_uniformSettingGroup, true);
  // The advert button must work on the first visit too: the request made when leaving the
  // locker comes too late for it. A request while one is loaded or loading does nothing.
  if (GlobalMr* services = GlobalMr::instance()) services->RequestRewardAd();
}

void MainSceneCS::ShowMainMenu(bool fromUniform) {
  if (!_isReadyToGetInput) return;
  _isBtned = false;
  show(go_uniformSettingGroup, false);
  // Leaving the locker: a rewarded advert starts loading for the next visit.
  if (GlobalMr* services = GlobalMr::instance(); services && fromUniform) services->RequestRewardAd();
  show(mainGroupCanvas, true);
  show(SettingMenuPanel, false);
  show(mainMenuPanel, true);
}

void MainSceneCS::DoShowMainMenuGroup() { ShowMainMenu(false); }
void MainSceneCS::DoShowMainMenuFromUniform() { ShowMainMenu(true); }

UniformGroupCS* MainSceneCS::Uniforms() const {
  engine::GameObject* g = go_uniformSettingGroup.get();
  return g ? g->getComponent<UniformGroupCS>() : nullptr;
}

void MainSceneCS::ReadCurrentUniform() {
  const UniformGroupCS* u = Uniforms();
  if (!u || !DataMr::instance()) return;
  const auto top = static_cast<UniformCodeNo>(u->TakeSelectedTopUniformNo());
  const auto bottom = static_cast<UniformCodeNo>(u->TakeSelectedBottumUniformNo());
  DataMr::instance()->addRunSpeedFromTopU(static_cast<float>(u->TakeUniformCapacity(top)));
  DataMr::instance()->addRunSpeedFromBottumU(static_cast<float>(u->TakeUniformCapacity(bottom)));
}

void MainSceneCS::ResetCurrentUniform() {
  UniformGroupCS* u = Uniforms();
  if (!u) return;
  u->ChangeUniformMat(static_cast<UniformCodeNo>(u->TakeSelectedTopUniformNo()));
  u->ChangeUniformMat(static_cast<UniformCodeNo>(u->TakeSelectedBottumUniformNo()));
}

void MainSceneCS::ResetShowingUniform() {
  UniformGroupCS* u = Uniforms();
  if (!u) return;
  u->ChangeShowingUniform(static_cast<UniformCodeNo>(u->TakeSelectedTopUniformNo()));
  u->ChangeShowingUniform(static_cast<UniformCodeNo>(u->TakeSelectedBottumUniformNo()));
}
