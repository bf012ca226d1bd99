#pragma once
// The best stars of the level chosen on the home screen ("★★☆"), kept up with the choice and
// with the save: the text changes only when the level or its stars do.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class MainSceneCS;

class LevelStarsViewCS : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<MainSceneCS> cs_home;
  engine::Ref<engine::UiText> ui_stars;

  void update() override;

  int shownLv() const { return _shownLv; }
  int shownStars() const { return _shownStars; }

 private:
  int _shownLv = -1;
  int _shownStars = -1;
};
