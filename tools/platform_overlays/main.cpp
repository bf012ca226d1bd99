// platform_overlays --overlay advert|leaderboard [--frames N] [--screenshot FILE]: a small scene
// with the local platform's advert or leaderboard overlay on top, in a window, at a fixed frame
// time so a screenshot is the same every run.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/window_app.h"
#include "engine/core/world.h"
#include "engine/platform/ads.h"
#include "engine/platform/game_service.h"
#include "engine/render/render_components.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Something for the overlay to cover: a pitch under a camera and a screen button.
void build(World& w) {
  GameObject& cam = w.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 7, -11});
  cam.transform().lookAt({0, 0.5f, 6});
  cam.addComponent<Camera>();
  GameObject& pitch = w.createObject("pitch");
  pitch.transform().setPosition({0, 0, 10});
  auto& m = pitch.addComponent<MeshRenderer>();
  m.shape = MeshShape::Plane;
  m.size = {30, 1, 40};
  m.material.color = {0.25f, 0.62f, 0.25f, 1};
  m.material.mainTexture = "grass";

  GameObject& canvas = w.createObject("canvas");
  canvas.addComponent<Canvas>();
  GameObject& button = w.createObject("button", &canvas.transform());
  auto& rt = button.addComponent<RectTransform>();
  rt.setAnchor({0.5f, 0.15f});
  rt.sizeDelta = {220, 60};
  auto& img = button.addComponent<UiImage>();
  img.picture = "button";
  img.color = {1.0f, 0.6f, 0.15f, 1};
  button.addComponent<UiButton>();
}

// Starts the chosen overlay once the scene runs.
struct Driver : Behaviour {
  bool advert = true;
  std::shared_ptr<RewardedAd> ad;
  bool shown = false;
  int64_t now = 1'766'448'000;  // a fixed date, so the picture does not change from day to day
  void start() override {
    if (advert) {
      ad = RewardedAd::create("local-demo-unit");
      ad->onAdLoaded = [this] { ad->show(); };
      ad->load(AdRequest{});
      return;
    }
    GameService& gs = GameService::instance();
    gs.settings().clock = [this] { return now += 86'400; };
    gs.initialize(GameServiceClientConfiguration::Builder().build());
    gs.activate();
    gs.authenticate([](bool ok) {
      if (!ok) return;
      for (int s : {1204, 3560, 980, 29012, 15, 7420, 2301, 11870, 660, 4318, 27})
        GameService::instance().reportScore(s, "demo-board", {});
    });
  }
  void update() override {
    if (!advert && !shown && GameService::instance().loadScores("demo-board").size() >= 10) {
      shown = GameService::instance().showLeaderboardUI("demo-board");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  WindowOptions o;
  o.title = "orcpass platform overlays";
  o.audio = false;
  o.frames = 60;
  o.fixedFrameTime = 1.0f / 60.0f;
  std::string which = "advert";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--overlay" && i + 1 < argc) {
      which = argv[++i];
    } else if (a == "--frames" && i + 1 < argc) {
      o.frames = std::atoi(argv[++i]);
    } else if (a == "--screenshot" && i + 1 < argc) {
      o.screenshot = argv[++i];
    } else {
      which.clear();
      break;
    }
  }
  if (which != "advert" && which != "leaderboard") {
    std::fprintf(stderr,
                 "usage: platform_overlays --overlay advert|leaderboard [--frames N] [--screenshot FILE]\n");
    return 2;
  }
  adSettings().loadSeconds = 0.1f;
  adSettings().showSeconds = 30.0f;
  World world;
  world.setStorage(Storage::inMemoryStore());
  world.setBuildList({[which](World& w) {
    build(w);
    w.createObject("driver").addComponent<Driver>().advert = which == "advert";
  }});
  world.loadScene(0);
  WindowApp app(o);
  return app.run(world);
}
