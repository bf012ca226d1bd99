#include "game/menus/home_scene.h"

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "engine/render/scene_parts.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui.h"
#include "game/editor/my_levels_panel.h"
#include "game/look/palette.h"
#include "game/look/ui_build.h"
#include "game/look/unit_figure.h"
#include "game/match/game_events.h"
#include "game/menus/daily_entry.h"
#include "game/menus/level_map.h"
#include "game/menus/uniform_locker_scene.h"
#include "game/meta/level_map.h"
#include "game/meta/main_scene.h"
#include "game/meta/save_warning.h"
#include "game/meta/setting.h"
#include "game/meta/uniform_group.h"
#include "game/services/best_plays.h"
#include "game/services/global_mr.h"
#include "game/services/loading.h"
#include "game/services/run_managers.h"
#include "game/services/uniform_materials.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::World;
using namespace ui_build;

namespace {

const Vec4 kGrass{0.22f, 0.58f, 0.22f, 1.0f};
const Vec4 kLine{0.97f, 0.97f, 0.97f, 1.0f};

// A still picture of the pitch behind the menu: grass, a line, the ball and a few figures.
void buildBackdrop(World& w) {
  const Vec3 eye(0.0f, 6.0f, -10.0f);
  engine::addMainCamera(w, eye, engine::math::lookRotation(Vec3(0.0f, 0.0f, 8.0f) - eye)).fieldOfViewDeg =
      55.0f;
  engine::addMesh(engine::part(w, "Field"), engine::MeshShape::Plane, Vec3(80.0f, 1.0f, 120.0f), kGrass,
                  {.texture = "grass", .castShadow = false});
  engine::addMesh(engine::part(w, "Line", nullptr, Vec3(0.0f, 0.01f, 6.0f)), engine::MeshShape::Plane,
                  Vec3(60.0f, 1.0f, 0.25f), kLine, {.castShadow = false});
  engine::addMesh(engine::part(w, "Ball", nullptr, Vec3(-4.2f, 0.3f, 0.2f)), engine::MeshShape::Sphere,
                  Vec3(0.6f), Vec4(1.0f), {.texture = "checker"});
  // The same figures as on the pitch: our side in the chosen kit, turned toward the viewer,
  // and the orcs facing them.
  UniformMaterials& kit = UniformMaterials::shared();
  struct Placed {
    Vec3 pos;
    float yawDeg;
    const char* state;
  };
  const Placed mates[] = {{{-5.2f, 0.0f, -0.5f}, 150.0f, "Idle"},
                          {{-9.0f, 0.0f, 9.0f}, 20.0f, "C_Run"},
                          {{9.5f, 0.0f, 10.0f}, -30.0f, "Idle"}};
  for (const Placed& p : mates) {
    GameObject& mate = w.createObject("Mate");
    mate.transform().setPosition(p.pos);
    mate.transform().setRotation(engine::math::euler(0.0f, p.yawDeg, 0.0f));
    GameObject& body = w.createObject("Body", &mate.transform());
    body.addComponent<engine::Animator>().play(p.state);
    buildPlayerFigure(body, {kit.topUniform, kit.bottomUniform, true});
  }
  const Placed orcs[] = {{{4.8f, 0.0f, 0.5f}, 200.0f, "OrcUnit"},
                         {{-3.0f, 0.0f, 14.0f}, 170.0f, "UnitMove"},
                         {{3.0f, 0.0f, 18.0f}, 185.0f, "OrcUnit"}};
  for (const Placed& p : orcs) {
    GameObject& orc = w.createObject("Orc");
    orc.transform().setPosition(p.pos);
    orc.transform().setRotation(engine::math::euler(0.0f, p.yawDeg, 0.0f));
    GameObject& body = w.createObject("Body", &orc.transform());
    body.addComponent<engine::Animator>().play(p.state);
    buildOrcFigure(body, {orcShirt(colour::fieldShirt), 1.0f, false, true});
  }
}

// "Watch best" on the level map: the kept best play of the chosen level, replayed through the
// loading scene (the best-play store's calls).
void wireWatchBest(LevelMapCS& map) {
  map.hasBestPlay = [](int lv) { return HasBestPlay(lv); };
  map.watchBestPlay = [](int lv) { return WatchBestPlay(lv); };
}

// A settings row: the switch's name on the left, the ON/OFF switch on the right.
engine::UiToggle& uiToggle(World& w, const char* name, Transform* parent, Vec2 pos, const char* label) {
  GameObject& row = uiNode(w, name, parent, Vec2(0.5f, 1.0f), pos, Vec2(340.0f, 64.0f));
  auto& text =
      uiText(uiNode(w, "Label", &row.transform(), Vec2(0.0f, 0.5f), Vec2(90.0f, 0.0f), Vec2(180.0f, 50.0f)),
             label, 30);
  text.align = engine::TextAlign::Left;
  return uiSwitch(w, "Switch", &row.transform(), Vec2(1.0f, 0.5f), Vec2(-65.0f, 0.0f));
}

}  // namespace

void buildHomeScene(World& w) {
  // The run's managers live from the first home scene on (a second progress store removes itself).
  placeRunManagers(w);
  buildBackdrop(w);

  GameObject& canvasGo = w.createObject(home_scene::kCanvas);
  canvasGo.addComponent<engine::Canvas>();
  Transform* root = &canvasGo.transform();
  auto& home = canvasGo.addComponent<MainSceneCS>();
  Ref<MainSceneCS> homeRef(&home);
  auto call = [homeRef](void (MainSceneCS::*fn)()) {
    return [homeRef, fn] {
      if (MainSceneCS* h = homeRef.get()) (h->*fn)();
    };
  };

  GameObject& group = uiStretch(w, home_scene::kMainGroup, root);
  GameObject& menu = uiStretch(w, home_scene::kMainMenu, &group.transform());
  Transform* m = &menu.transform();
  GameObject& titleGo = uiNode(w, "Title", m, Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(600.0f, 90.0f));
  auto& title = uiText(titleGo, "ORC PASS", 72, colour::gold);
  title.bold = true;
  zoomable(titleGo);
  // Under the title: said only while progress cannot reach the save file.
  GameObject& warningGo =
      uiNode(w, "SaveWarning", m, Vec2(0.5f, 1.0f), Vec2(0.0f, -115.0f), Vec2(760.0f, 26.0f));
  auto& warning = warningGo.addComponent<SaveWarningCS>();
  // In the gap between the title and the level panel, on the shortest screen too.
  warning.ui_text = &uiText(warningGo, "", 18, Vec4(1.0f, 0.55f, 0.35f, 1.0f));

  // The player's gold, top left: what the locker can spend.
  GameObject& goldGo = uiNode(w, "HomeGold", m, Vec2(0.0f, 1.0f), Vec2(108.0f, -40.0f), Vec2(186.0f, 56.0f));
  uiImage(goldGo, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.35f));
  uiImage(uiNode(w, "HomeCoin", &goldGo.transform(), Vec2(0.0f, 0.5f), Vec2(30.0f, 0.0f), Vec2(40.0f, 40.0f)),
          "coin");
  auto& goldText = uiText(uiNode(w, "HomeGoldAmount", &goldGo.transform(), Vec2(0.5f, 0.5f),
                                 Vec2(24.0f, 0.0f), Vec2(132.0f, 50.0f)),
                          "0", 26, colour::gold);
  zoomable(goldGo);

  // The level map: the path of the 30 levels; the chosen one is what PLAY starts.
  LevelMapCS& map = buildLevelMap(w, m, homeRef);
  wireWatchBest(map);

  // The play button taps by itself (DoBtnPlay), so its wrapper does not click as well. Under
  // its word, the level it starts.
  GameObject& play = uiButton(w, "PlayBtn", m, Vec2(0.5f, 0.0f), Vec2(0.0f, 135.0f), "PLAY",
                              call(&MainSceneCS::DoBtnPlay), Vec2(280.0f, 84.0f), 40, colour::go, false)
                         .gameObject();
  zoomable(play);
  for (engine::Transform* c : play.transform().children())
    if (c->gameObject().name() == "Label")
      if (auto* rt = c->gameObject().getComponent<engine::RectTransform>()) rt->anchoredPosition.y = 10.0f;
  auto& lvText =
      uiText(uiNode(w, "PlayLv", &play.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 18.0f), Vec2(200.0f, 26.0f)),
             "Level 1", 20);
  lvText.bold = true;

  // The best play kept for the chosen level, played back (shown only for a level that has one).
  auto& watchBest = uiButton(
      w, "WatchBestBtn", m, Vec2(0.5f, 0.0f), Vec2(-290.0f, 135.0f), "Watch best",
      [mapRef = Ref<LevelMapCS>(&map)] {
        if (LevelMapCS* lm = mapRef.get()) lm->DoBtnWatchBest();
      },
      Vec2(190.0f, 84.0f), 26, colour::button, false);
  zoomable(watchBest.gameObject());
  map.ui_watchBestBtn = &watchBest;

  buildDailyEntry(w, m, homeRef);

  // The row along the bottom (a two-by-two block in portrait).
  struct RowButton {
    const char* name;
    const char* label;
    void (MainSceneCS::*fn)();
  };
  const RowButton rowButtons[] = {{"LockerBtn", "Locker", &MainSceneCS::DoShowUniformSettingGroup},
                                  {"RankBtn", "Rank", &MainSceneCS::DoBtnRank},
                                  {"RateBtn", "Rate", &MainSceneCS::DoBtnRate},
                                  {"SettingsBtn", "Settings", &MainSceneCS::DoShowSettingGroup}};
  std::vector<Ref<GameObject>> row;
  for (const RowButton& r : rowButtons) {
    GameObject& b =
        uiButton(w, r.name, m, Vec2(0.5f, 0.0f), Vec2(0.0f), r.label, call(r.fn), Vec2(170.0f, 64.0f), 26)
            .gameObject();
    zoomable(b);
    row.emplace_back(&b);
  }
  // Three layouts by the canvas's height. Wide screens: the title and gold along the top, the
  // map across the middle, PLAY between Watch best and DAILY, and the side buttons along the
  // bottom (all a little smaller on a short screen such as a phone held sideways). Tall screens:
  // everything larger, the map running up the middle and the side buttons in a block, so every
  // target is a good thumb's width.
  GameObject* daily = nullptr;
  for (engine::Transform* c : m->children())
    if (c->gameObject().name() == "DailyBtn") daily = &c->gameObject();
  auto& shape = menu.addComponent<engine::ShapeWatch>();
  shape.onSize = [title = Ref<GameObject>(&titleGo), gold = Ref<GameObject>(&goldGo),
                  playBtn = Ref<GameObject>(&play), watch = Ref<GameObject>(&watchBest.gameObject()),
                  dailyBtn = Ref<GameObject>(daily), warn = Ref<GameObject>(&warningGo),
                  mapRef = Ref<LevelMapCS>(&map), row](engine::Vec2 canvas) {
    const bool portrait = canvas.y > canvas.x;
    const bool compact = !portrait && canvas.y < 430.0f;
    auto put = [](const Ref<GameObject>& g, Vec2 anchor, Vec2 pos, float zoom) {
      if (GameObject* o = g.get()) arrange(*o, anchor, pos, zoom);
    };
    const Vec2 top(0.5f, 1.0f), bottom(0.5f, 0.0f);
    if (portrait) {
      put(gold, Vec2(0.0f, 1.0f), Vec2(150.0f, -70.0f), 1.5f);
      put(title, top, Vec2(0.0f, -190.0f), 1.15f);
      put(warn, top, Vec2(0.0f, -262.0f), 1.0f);
      put(watch, bottom, Vec2(-283.0f, 360.0f), 1.15f);
      put(playBtn, bottom, Vec2(0.0f, 360.0f), 1.15f);
      put(dailyBtn, bottom, Vec2(283.0f, 360.0f), 1.15f);
    } else {
      const float z = compact ? 0.85f : 1.0f, y = compact ? 102.0f : 135.0f;
      put(gold, Vec2(0.0f, 1.0f), Vec2(compact ? 96.0f : 108.0f, compact ? -34.0f : -40.0f), z);
      put(title, top, Vec2(0.0f, compact ? -34.0f : -40.0f), compact ? 0.55f : 0.66f);
      put(warn, top, Vec2(0.0f, compact ? -70.0f : -76.0f), 1.0f);
      put(watch, bottom, Vec2(-290.0f, y), z);
      put(playBtn, bottom, Vec2(0.0f, y), z);
      put(dailyBtn, bottom, Vec2(290.0f, y), z);
    }
    // The row stands in the middle, unless the browser page's full-screen button (44 CSS pixels,
    // 10 from the bottom right corner: more reference units on a smaller screen) would cover its
    // right end; then it moves left as far as it must.
    const float rowStep = compact ? 180.0f : 178.0f, halfButton = (compact ? 0.85f : 0.94f) * 85.0f;
    const int screenW = std::max(1, engine::Input::get().screenWidth());
    const float corner = 54.0f * engine::kCanvasReferenceWidth / static_cast<float>(screenW) + 6.0f;
    const float rowStart = std::min(-1.5f * rowStep, 800.0f - corner - halfButton - 400.0f - 3.0f * rowStep);
    for (size_t i = 0; i < row.size(); ++i) {
      const float k = static_cast<float>(i);
      if (portrait)
        put(row[i], bottom, Vec2(i % 2 == 0 ? -150.0f : 150.0f, i < 2 ? 225.0f : 100.0f), 1.6f);
      else
        put(row[i], bottom, Vec2(rowStart + rowStep * k, compact ? 34.0f : 50.0f), compact ? 0.85f : 0.94f);
    }
    if (LevelMapCS* lm = mapRef.get()) {
      if (portrait)
        placeLevelMap(*lm, 285.0f, 425.0f, 0.0f);
      else
        placeLevelMap(*lm, compact ? 86.0f : 92.0f, compact ? 146.0f : 186.0f, 0.0f);
    }
  };

  // The settings panel, over the backdrop in place of the main menu.
  // Two columns: sound on the left, the accessibility switches on the right.
  GameObject& settings = uiNode(w, home_scene::kSettings, &group.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f),
                                Vec2(780.0f, 360.0f));
  uiImage(settings, "panel", colour::panel);
  settings.addComponent<engine::FitToScreen>().maxZoom = 1.6f;
  uiText(uiNode(w, "SettingsTitle", &settings.transform(), Vec2(0.5f, 1.0f), Vec2(0.0f, -45.0f),
                Vec2(380.0f, 60.0f)),
         "Settings", 40)
      .bold = true;
  auto& setting = settings.addComponent<SettingCS>();
  Ref<SettingCS> settingRef(&setting);
  auto& sound = uiToggle(w, "SoundToggle", &settings.transform(), Vec2(-190.0f, -115.0f), "Sound");
  auto& music = uiToggle(w, "MusicToggle", &settings.transform(), Vec2(-190.0f, -190.0f), "Music");
  auto& safe = uiToggle(w, "ColourSafeToggle", &settings.transform(), Vec2(190.0f, -115.0f), "Colour-safe");
  auto& large = uiToggle(w, "LargeTextToggle", &settings.transform(), Vec2(190.0f, -190.0f), "Larger text");
  sound.focusFirst = true;
  for (auto [toggle, fn] : {std::pair{&sound, &SettingCS::BtnSoundToggle},
                            {&music, &SettingCS::BtnMusicToggle},
                            {&safe, &SettingCS::BtnColourSafeToggle},
                            {&large, &SettingCS::BtnLargeTextToggle}}) {
    auto handler = fn;  // a structured binding cannot be captured by clang 14 (the fuzz build)
    toggle->onValueChanged = [label = std::move(toggle->onValueChanged), settingRef, handler](bool on) {
      if (label) label(on);
      SettingCS* s = settingRef.get();
      if (!s) return;
      // Only the player's own turns click: the panel's setting of them on showing does not.
      if (!s->protectToggleOn()) clickSound();
      (s->*handler)();
    };
  }
  setting.ui_soundToggle = &sound;
  setting.ui_musicToggle = &music;
  setting.ui_colourSafeToggle = &safe;
  setting.ui_largeTextToggle = &large;
  uiButton(w, "SettingsBackBtn", &settings.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 55.0f), "Back",
           call(&MainSceneCS::DoShowMainMenuGroup))
      .cancel = true;  // Escape or B goes back
  settings.setActive(false);

  // The uniform locker's group, shown in place of the main group; its exit keeps the uniforms
  // on show as the choice, then goes back to the main menu.
  GameObject& locker = buildUniformLocker(w, root);
  if (auto* uniforms = locker.getComponent<UniformGroupCS>()) {
    uniforms->verifyReadyRewardAd = [] {
      GlobalMr* services = GlobalMr::instance();
      return services && services->VerifyReadyRewardAd();
    };
    uniforms->showRewardAd = [] {
      if (GlobalMr* services = GlobalMr::instance()) services->ShowRewardAd();
    };
  }
  if (engine::UiButton* exit = uniform_locker::exitButton(locker)) {
    exit->cancel = true;
    exit->onClick = [prev = exit->onClick, homeRef] {
      if (prev) prev();
      if (MainSceneCS* h = homeRef.get()) h->DoShowMainMenuFromUniform();
    };
  }

  buildMyLevelsPanel(w, root, group, m);

  home.ui_playLvText = &lvText;
  home.ui_goldText = &goldText;
  home.mainGroupCanvas = &group;
  home.mainMenuPanel = &menu;
  home.SettingMenuPanel = &settings;
  home.go_uniformSettingGroup = &locker;
  GameEvents::emit("scene_loaded", {{"scene", LoadingCS::HOME_SCENE_NUM}, {"level", 0}});
}

void buildLoadingScene(World& w) {
  engine::addMainCamera(w).background = loading_look::kBackground;
  GameObject& canvasGo = w.createObject("LoadingCanvas");
  canvasGo.addComponent<engine::Canvas>();
  uiText(uiNode(w, "LoadingText", &canvasGo.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(400.0f, 80.0f)),
         loading_look::kText, loading_look::kFontSize)
      .bold = true;
  w.createObject("Loading").addComponent<LoadingCS>();
  GameEvents::emit("scene_loaded", {{"scene", LoadingCS::LOADING_SCENE_NUM}, {"level", 0}});
}
