// locker_shot [--data-dir DIR] [--gold N] [--top CODE] [--bottom CODE] [--bottoms] [--right N]
//             [--units-only] [--frames N] [--screenshot FILE]
// The uniform locker alone in a window: gold and the chosen kit are set first, then the locker
// opens as the home screen would open it (showing the chosen kit), on the bottoms panel with
// --bottoms, scrolled --right N times. Behind it, three unit figures wear the play materials
// (--units-only closes the locker again to look at them).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/app/window_app.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "engine/storage/storage.h"
#include "game/look/look_data.h"
#include "game/menus/uniform_locker_scene.h"
#include "game/meta/uniform_group.h"
#include "game/meta/uniform_panel.h"
#include "game/services/data_mr.h"
#include "game/services/uniform_materials.h"

using namespace engine;

namespace {

void unitFigure(World& w, Vec3 pos) {
  GameObject& g = w.createObject("Unit");
  g.transform().setPosition(pos);
  auto part = [&](MeshShape shape, Vec3 size, Vec3 offset, Vec4 colour, std::shared_ptr<Material> mat) {
    GameObject& p = w.createObject("Part", &g.transform());
    auto& m = p.addComponent<MeshRenderer>();
    m.shape = shape;
    m.size = size;
    m.offset = offset;
    m.material.color = colour;
    m.sharedMaterial = std::move(mat);
  };
  const Vec4 skin{0.96f, 0.8f, 0.66f, 1.0f};
  part(MeshShape::Capsule, {0.8f, 1.1f, 0.55f}, {0, 1.15f, 0}, Vec4(1),
       UniformMaterials::shared().topUniform);
  part(MeshShape::Box, {0.7f, 0.35f, 0.5f}, {0, 0.6f, 0}, Vec4(1), UniformMaterials::shared().bottomUniform);
  part(MeshShape::Box, {0.22f, 0.45f, 0.28f}, {-0.13f, 0.22f, 0}, skin, nullptr);
  part(MeshShape::Box, {0.22f, 0.45f, 0.28f}, {0.13f, 0.22f, 0}, skin, nullptr);
  part(MeshShape::Sphere, Vec3(0.48f), {0, 1.95f, 0}, skin, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, shot;
  int gold = 1200, top = -1, bottom = -1, right = 0, frames = 30;
  bool bottoms = false, hideLocker = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "locker_shot: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--data-dir")
      dataDir = next();
    else if (a == "--gold")
      gold = std::atoi(next());
    else if (a == "--top")
      top = std::atoi(next());
    else if (a == "--bottom")
      bottom = std::atoi(next());
    else if (a == "--right")
      right = std::atoi(next());
    else if (a == "--frames")
      frames = std::atoi(next());
    else if (a == "--screenshot")
      shot = next();
    else if (a == "--bottoms")
      bottoms = true;
    else if (a == "--units-only")
      hideLocker = true;
    else {
      std::fprintf(stderr, "locker_shot: unknown flag %s\n", a.c_str());
      return 2;
    }
  }

  installLookData();
  World world;
  world.setStorage(dataDir.empty() ? Storage::inMemoryStore() : std::make_unique<Storage>(dataDir));
  world.storage().saveInt(DataMr::Key_GoldAmount, gold);  // read by the store as it starts
  world.createObject("DataMr").addComponent<DataMr>();
  world.flushAwake();

  GameObject& cam = world.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 2.2f, -6});
  cam.transform().lookAt({0, 1.0f, 0});
  cam.addComponent<Camera>();
  for (int k = -1; k <= 1; ++k) unitFigure(world, {1.6f * k, 0, 0});

  GameObject& group = buildUniformLocker(world, nullptr);
  auto* g = group.getComponent<UniformGroupCS>();
  if (top >= 0) g->SaveSelectedUniformNo(static_cast<UniformCodeNo>(top));
  if (bottom >= 0) g->SaveSelectedUniformNo(static_cast<UniformCodeNo>(bottom));
  g->ChangeUniformMat(static_cast<UniformCodeNo>(g->TakeSelectedTopUniformNo()));
  g->ChangeUniformMat(static_cast<UniformCodeNo>(g->TakeSelectedBottumUniformNo()));
  g->ChangeShowingUniform(static_cast<UniformCodeNo>(g->TakeSelectedTopUniformNo()));
  g->ChangeShowingUniform(static_cast<UniformCodeNo>(g->TakeSelectedBottumUniformNo()));
  group.setActive(true);
  world.flushAwake();
  if (bottoms) g->ui_selectBottom->setIsOn(true);
  UniformPanelCS* panel = bottoms ? g->bottumUniformSet.get() : g->topUniformSet.get();
  for (int k = 0; k < right; ++k) panel->BtnRightScroll();

  if (hideLocker) group.setActive(false);

  WindowOptions o;
  o.frames = frames;
  o.screenshot = shot;
  o.audio = false;
  o.fixedFrameTime = 1.0f / 60.0f;
  WindowApp app(o);
  return app.run(world);
}
