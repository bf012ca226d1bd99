/*
 * Ties the two uniform panels to the stored choice and to the kit materials. onEnable reads the
 * stored codes and passes them to the panels; a panel hands a code back through
 * SaveSelectedUniformNo, which stores it and dresses the worn material, or through
 * ChangeShowingUniform, which dresses the showing material and stores nothing. The code's range
 * decides which key, panel and material are used. _protectToggleOn holds back the panel switches
 * and the advert until onEnable has finished, and again after BtnExit.
 */
#include "game/meta/uniform_group.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "game/meta/uniform_panel.h"

namespace {

bool isTop(int32_t code) { return code >= 0 && code <= 99; }
bool isBottom(int32_t code) { return code >= 100; }

// The stored choice, when it is one of the seven uniforms of its kind; otherwise the first one,
// with a line naming the file and key (the file keeps its value until the next choice).
int32_t storedUniform(const engine::Storage& saves, const char* key, UniformCodeNo first) {
  // The first code of a kind serves as both the default and the lower bound. For bottoms it is
  // 100, so 100 to 106 are accepted, while a stored 3 or 107 is logged and read as 100.
  const int32_t base = static_cast<int32_t>(first);
  if (!saves.hasKey(key)) return base;
  const int32_t v = saves.loadInt(key);
  if (v >= base && v <= base + 6) return v;
  engine::logWarning(engine::Error{saves.file().string(), std::string("key \"") + key + "\"",
                                   "stored uniform " + std::to_string(v) + " is not one of " +
                                       std::to_string(base) + ".." + std::to_string(base + 6) + "; read as " +
                                       std::to_string(base)}
                         .message());
  return base;
}

void show(engine::GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->setActive(on);
}

}  // namespace

// The panels get their stored choice first, then the toggle is matched to whichever panel is
// active, and the protection is lifted last.
void UniformGroupCS::onEnable() {
  if (UniformPanelCS* top = topUniformSet.get()) top->DoInit(TakeSelectedTopUniformNo());
  if (UniformPanelCS* bottom = bottumUniformSet.get()) bottom->DoInit(TakeSelectedBottumUniformNo());
  // Still protected here, so the panel switch ignores the change this causes.
  engine::GameObject* topPanel = go_topUniformPanel.get();
  if (topPanel && topPanel->activeSelf()) {
    if (engine::UiToggle* t = ui_selectTop.get()) t->setIsOn(true);
  } else if (engine::UiToggle* t = ui_selectBottom.get()) {
    t->setIsOn(true);
  }
  _protectToggleOn = false;
}

int32_t UniformGroupCS::TakeSelectedTopUniformNo() const {
  engine::Storage& saves = engine::World::current().storage();
  return storedUniform(saves, SELECTED_TOP_U_KEY, UniformCodeNo::Top_0);
}

int32_t UniformGroupCS::TakeSelectedBottumUniformNo() const {
  engine::Storage& saves = engine::World::current().storage();
  return storedUniform(saves, SELECTED_BOTTUM_U_KEY, UniformCodeNo::Bottum_0);
}

// The bonus comes from the panel that holds the code's kind. A negative code or an unset panel
// gives 0, so the caller can add the result without a check.
int32_t UniformGroupCS::TakeUniformCapacity(UniformCodeNo codeNo) const {
  int32_t code = static_cast<int32_t>(codeNo);
  if (isTop(code)) {
    if (UniformPanelCS* p = topUniformSet.get()) return p->TakeCapacitySpec(codeNo);
  } else if (isBottom(code)) {
    if (UniformPanelCS* p = bottumUniformSet.get()) return p->TakeCapacitySpec(codeNo);
  }
  return 0;
}

void UniformGroupCS::ChangeWearingMat(engine::Material* material, UniformCodeNo code) {
  if (!material) return;
  int32_t n = static_cast<int32_t>(code);
  // Tops and bottoms share the seven pictures, so a code outside 0 to 6 is tried again as a
  // bottom: 103 becomes 3. None becomes -101 and 50 becomes -50, and the second test turns both
  // away before the array is indexed.
  if (n < 0 || n > 6) n -= 100;
  if (n < 0 || n > 6) return;
  const std::string* textures[] = {&tx_uniform0, &tx_uniform1, &tx_uniform2, &tx_uniform3,
                                   &tx_uniform4, &tx_uniform5, &tx_uniform6};
  material->mainTexture = *textures[n];
}

void UniformGroupCS::ChangeUniformMat(UniformCodeNo uniformCode) {
  int32_t code = static_cast<int32_t>(uniformCode);
  if (isTop(code))
    ChangeWearingMat(mat_topUniform.get(), uniformCode);
  else if (isBottom(code))
    ChangeWearingMat(mat_bottomUniform.get(), uniformCode);
}

void UniformGroupCS::ChangeShowingUniform(UniformCodeNo uniformCode) {
  int32_t code = static_cast<int32_t>(uniformCode);
  if (isTop(code))
    ChangeWearingMat(mat_showingTop.get(), uniformCode);
  else if (isBottom(code))
    ChangeWearingMat(mat_showingBottom.get(), uniformCode);
}

void UniformGroupCS::SaveSelectedUniformNo(UniformCodeNo codeNo) {
  int32_t code = static_cast<int32_t>(codeNo);
  if (isTop(code)) {
    engine::World::current().storage().saveInt(SELECTED_TOP_U_KEY, code);
    ChangeWearingMat(mat_topUniform.get(), codeNo);
  } else if (isBottom(code)) {
    engine::World::current().storage().saveInt(SELECTED_BOTTUM_U_KEY, code);
    ChangeWearingMat(mat_bottomUniform.get(), codeNo);
  }
}

// Both panels save while leaving, whichever one is visible. Raising the protection afterwards
// makes later toggle changes do nothing until the next onEnable.
void UniformGroupCS::BtnExit() {
  if (UniformPanelCS* p = topUniformSet.get()) p->SaveSelectUniform();
  if (UniformPanelCS* p = bottumUniformSet.get()) p->SaveSelectUniform();
  _protectToggleOn = true;
}

void UniformGroupCS::BtnTopUniformPanel() {
  if (_protectToggleOn) return;
  show(go_bottumUniformPanel.get(), false);
  show(go_topUniformPanel.get(), true);
}

void UniformGroupCS::BtnBottumUniformPanel() {
  if (_protectToggleOn) return;
  show(go_topUniformPanel.get(), false);
  show(go_bottumUniformPanel.get(), true);
}

void UniformGroupCS::BtnShowRewardAd() {
  // Both hooks are tested before either is called, because calling an empty std::function throws.
  if (_protectToggleOn || !verifyReadyRewardAd || !showRewardAd) return;
  if (verifyReadyRewardAd()) showRewardAd();
}
