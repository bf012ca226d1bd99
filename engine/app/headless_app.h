#pragma once
// The headless run loop: the current scene for N frames at a fixed frame time, fed by an input
// script. Tests, tools and `orcpass --headless` use it.
#include <functional>

#include "engine/app/input_script.h"

namespace engine {

class World;

class HeadlessApp {
 public:
  HeadlessApp(World& world, float frameTime = 1.0f / 60.0f) : world_(world), frameTime_(frameTime) {}
  void setScript(InputScript* script) { script_ = script; }
  // Runs one frame; false once the world asked to quit.
  bool step();
  // Runs up to `frames` frames (stops early when the world quits).
  int run(int frames);
  // Called after every frame (events, checks).
  std::function<void()> afterFrame;

 private:
  World& world_;
  float frameTime_;
  InputScript* script_ = nullptr;
};

}  // namespace engine
