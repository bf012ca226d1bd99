#include "game/services/uniform_materials.h"

namespace {

// Kit sheets hold the shirt in the upper half and the shorts in the lower half. A figure's torso
// runs once round the shirt, on the pitch and in the locker's turning display alike.
void wear(engine::Material& m, engine::Vec2 scale, engine::Vec2 offset) {
  m = engine::Material{};
  m.mainTexture = "uniform0";
  m.textureScale = scale;
  m.textureOffset = offset;
}

}  // namespace

UniformMaterials& UniformMaterials::shared() {
  // Per thread, as the world is: the daily proof's worlds on its worker dress in kit 0 and never
  // read what the locker changes on the main thread.
  static thread_local UniformMaterials materials = [] {
    UniformMaterials m;
    m.topUniform = std::make_shared<engine::Material>();
    m.bottomUniform = std::make_shared<engine::Material>();
    m.showingTop = std::make_shared<engine::Material>();
    m.showingBottom = std::make_shared<engine::Material>();
    m.reset();
    return m;
  }();
  return materials;
}

void UniformMaterials::reset() {
  wear(*topUniform, {1.0f, 0.5f}, {0.0f, 0.0f});
  wear(*bottomUniform, {1.0f, 0.5f}, {0.0f, 0.5f});
  wear(*showingTop, {1.0f, 0.5f}, {0.0f, 0.0f});
  wear(*showingBottom, {1.0f, 0.5f}, {0.0f, 0.5f});
}
