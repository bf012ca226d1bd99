#pragma once
// A small 3D model shown inside a screen rectangle, over whatever the canvas drew before it:
// the meshes under `model` (kept hidden in the world, so the scene's camera never draws it),
// turned about their up axis, seen from the front without perspective, lit by one light. Parts
// are drawn far to near and their back faces dropped, which is right for a figure made of
// convex parts. Drawn by the canvas like any other control.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;

class UiModelView : public Behaviour {
 public:
  Ref<GameObject> model;
  float yawDeg = 0.0f;                     // 0 shows the model's front (its +z toward the viewer)
  float turnDegPerSecond = 0.0f;           // turned by update() with the game's frame time
  float viewHeight = 2.6f;                 // model units that fill the rectangle's height
  float baseY = -0.15f;                    // model height at the rectangle's bottom edge
  Vec3 lightDirection{-0.4f, 0.7f, 0.6f};  // toward the light, in view space (+z toward the viewer)

  void update() override;
};

}  // namespace engine
