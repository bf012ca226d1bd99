#pragma once
#include "engine/math/math.h"

namespace engine {
class GameObject;

// What a behaviour is told when its body stops touching another collider.
struct Collision {
  GameObject* other = nullptr;
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
