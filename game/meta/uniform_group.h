#pragma once
// The uniform locker: the tops and bottoms panels, the kit materials and pictures, and the stored
// choice of top and bottom that the player's units wear.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"
#include "game/meta/uniform_types.h"

class UniformPanelCS;

class UniformGroupCS : public engine::Behaviour {
 public:
  static constexpr const char* SELECTED_TOP_U_KEY = "SELECTED_TOPUKEY";
  static constexpr const char* SELECTED_BOTTUM_U_KEY = "SELECTED_BOTTUMUKEY";

  engine::Ref<engine::GameObject> go_topUniformPanel;
  engine::Ref<engine::GameObject> go_bottumUniformPanel;
  engine::Ref<UniformPanelCS> topUniformSet;
  engine::Ref<UniformPanelCS> bottumUniformSet;
  engine::Ref<engine::UiToggle> ui_selectTop;
  engine::Ref<engine::UiToggle> ui_selectBottom;
  std::shared_ptr<engine::Material> mat_topUniform;
  std::shared_ptr<engine::Material> mat_bottomUniform;
  std::shared_ptr<engine::Material> mat_showingTop;
  std::shared_ptr<engine::Material> mat_showingBottom;
  // Kit picture names.
  std::string tx_uniform0, tx_uniform1, tx_uniform2, tx_uniform3, tx_uniform4, tx_uniform5, tx_uniform6;

  // The rewarded advert, wired to the platform services by whoever builds the home screen:
  // whether one is ready, and showing it. Unset hooks mean no advert.
  std::function<bool()> verifyReadyRewardAd;
  std::function<void()> showRewardAd;

  void onEnable() override;

  int32_t TakeSelectedTopUniformNo() const;
  int32_t TakeSelectedBottumUniformNo() const;
  int32_t TakeUniformCapacity(UniformCodeNo codeNo) const;
  void ChangeUniformMat(UniformCodeNo uniformCode);
  void ChangeShowingUniform(UniformCodeNo uniformCode);
  void SaveSelectedUniformNo(UniformCodeNo codeNo);

  void BtnExit();
  void BtnTopUniformPanel();
  void BtnBottumUniformPanel();
  void BtnShowRewardAd();

  bool protectToggleOn() const { return _protectToggleOn; }

 private:
  void ChangeWearingMat(engine::Material* material, UniformCodeNo code);

  bool _protectToggleOn = true;
};
