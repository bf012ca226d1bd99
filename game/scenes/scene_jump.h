#pragma once
// Stand-in for the home and loading scenes until they are built: on its first frame it loads
// another scene. The home stand-in goes straight to the highest opened level; the loading
// stand-in goes home.
#include "engine/core/behaviour.h"

class SceneJumpCS : public engine::Behaviour {
 public:
  int targetScene = -1;  // < 0: the highest opened level's scene, read from the save
  void start() override;

  // Level L + 1 for the highest level the save lets the player play ("maxClearedLv" + 1, at
  // most 30, and at most the last level that has a file).
  static int openedLevelScene();
};
