// effects_showcase [--size WxH] [--frames N] [--screenshot FILE] [--play K@SECONDS]...
// The game's stand-alone effects scene: the number keys 1 to 6 play a sprite animation with its
// sound (jump, explosion, coin, power-up, game over, laser). The sheets and sounds are made at
// build time (fx_sheets, synth). Each start is told on stdout ("effect 1 jump: started, sound
// playing"), which the windowed e2e reads; --play starts one at a set time (look-book pictures,
// with a fixed frame time).
#include <SDL.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/window_app.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/pictures.h"
#include "engine/render/render_components.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "tools/effects_showcase/sheets.h"

using namespace engine;

namespace {

// Command-line flags become window options and a list of timed starts, the six sheets are
// registered as pictures, and a small scene is built that one behaviour drives every frame. Key
// presses and timed starts both go through play(), which resets the clock that update() then turns
// into a sheet frame. The behaviour and the sprite's image share one material, so changing its
// texture or offset changes what is drawn. Sheets must load before the scene runs, while sounds
// arrive after the first frame, and a start before that is shown without one.
constexpr float kFramesPerSecond = 12.0f;

// A start asked for by --play: effect counts from 0, at is in seconds of unscaled world time, and
// done keeps it from firing again on later frames.
struct Planned {
  int effect;
  float at;
  bool done = false;
};

class ShowcaseCS : public Behaviour {
 public:
  Ref<UiImage> sprite;
  Ref<UiText> caption;
  std::vector<Ref<UiText>> keys;
  std::shared_ptr<Material> material;
  // Empty until the afterFrame hook in main fills them; a slot whose clip fails to load stays
  // null, which play() checks.
  std::shared_ptr<AudioClip> sounds[6];
  AudioSource* voice = nullptr;
  std::vector<Planned> planned;

  void update() override {
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (int k = 0; k < 6; ++k) {
      // SDL numbers the scancodes for 1 to 6 consecutively, on the main row and on the keypad, so
      // adding k reaches the right key.
      const bool down = state && (state[SDL_SCANCODE_1 + k] || state[SDL_SCANCODE_KP_1 + k]);
      // Only the change from up to down starts an effect, so a key kept down does not restart it
      // every frame.
      if (down && !held_[k]) play(k);
      held_[k] = down;
    }
    const float now = World::current().time().unscaledTime;
    for (Planned& p : planned)
      if (!p.done && now + 1e-4f >= p.at) {
        p.done = true;
        play(p.effect);
      }
    if (playing_ < 0) return;
    elapsed_ += World::current().time().unscaledDeltaTime;
    const int frame = static_cast<int>(elapsed_ * kFramesPerSecond);
    // With 8 frames at 12 a second, the last one shows from about 0.58 s and the sprite is hidden
    // at 10/12, about 0.83 s.
    if (frame >= fx::kFrames + 2) {  // held a moment on the last frame, then gone
      if (UiImage* s = sprite.get()) s->gameObject().setActive(false);
      playing_ = -1;
      return;
    }
    // The offset is a fraction of the sheet's width: frame 3 gives 3/8 = 0.375. Frames 8 and 9 are
    // clamped to 7, or 0.875, which makes the hold.
    material->textureOffset.x = static_cast<float>(std::min(frame, fx::kFrames - 1)) / fx::kFrames;
  }

 private:
  // Takes k from 0 to 5. A start during another effect replaces it, since there is one sprite and
  // one clock.
  void play(int k) {
    playing_ = k;
    elapsed_ = 0.0f;
    material->mainTexture = std::string("fx_") + fx::kEffects[k].name;
    material->textureOffset.x = 0.0f;
    if (UiImage* s = sprite.get()) s->gameObject().setActive(true);
    if (UiText* c = caption.get()) c->text = fx::kEffects[k].label;
    for (size_t i = 0; i < keys.size(); ++i)
      if (UiText* t = keys[i].get())
        t->color = static_cast<int>(i) == k ? Vec4(1, 0.84f, 0.2f, 1) : Vec4(1.0f);
    if (voice && sounds[k]) voice->playOneShot(sounds[k]);
    std::printf("effect %d %s: started, sound %s\n", k + 1, fx::kEffects[k].name,
                voice && voice->isPlaying() ? "playing" : "silent");
    // Piped output is buffered in blocks, so without the flush a waiting reader would get the line
    // late.
    std::fflush(stdout);
  }
  bool held_[6] = {};
  int playing_ = -1;
  float elapsed_ = 0.0f;
};

bool loadSheet(int i) {
  const std::string file = Resources::find(std::string("SPRITES/") + fx::kEffects[i].name + ".png");
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, which the copy of w * h * 4 bytes below
  // relies on.
  unsigned char* data = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) {
    std::fprintf(stderr, "effects_showcase: no sheet SPRITES/%s.png (build the fx_sheets_out target)\n",
                 fx::kEffects[i].name);
    return false;
  }
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  addPicture(std::string("fx_") + fx::kEffects[i].name, std::move(p));
  return true;
}

RectTransform& node(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& g = w.createObject(name, parent);
  auto& rt = g.addComponent<RectTransform>();
  rt.setAnchor(anchor);
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return rt;
}

UiText& text(RectTransform& rt, const std::string& s, int size) {
  auto& t = rt.gameObject().addComponent<UiText>();
  t.text = s;
  t.fontSize = size;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  WindowOptions o;
  o.title = "orcpass effects showcase";
  std::vector<Planned> planned;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "effects_showcase: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--size") {
      const std::string v = next();
      if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2) return 2;
    } else if (a == "--frames") {
      o.frames = std::atoi(next().c_str());
    } else if (a == "--screenshot") {
      o.screenshot = next();
      o.fixedFrameTime = 1.0f / 60.0f;
    } else if (a == "--play") {
      const std::string v = next();
      int k = 0;
      float at = 0.0f;
      if (std::sscanf(v.c_str(), "%d@%f", &k, &at) != 2 || k < 1 || k > 6) {
        std::fprintf(stderr, "effects_showcase: --play takes K@SECONDS, K from 1 to 6\n");
        return 2;
      }
      planned.push_back({k - 1, at});
    } else {
      std::fprintf(stderr, "effects_showcase: unknown flag %s\n", a.c_str());
      return 2;
    }
  }
  for (int i = 0; i < 6; ++i)
    if (!loadSheet(i)) return 2;

  World world;
  world.setStorage(Storage::inMemoryStore());
  GameObject& cam = world.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>().background = Vec4(0.08f, 0.09f, 0.16f, 1.0f);

  GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<Canvas>();
  Transform* root = &canvas.transform();
  text(node(world, "Title", root, {0.5f, 1.0f}, {0, -50}, {700, 60}), "Effects showcase", 44).bold = true;
  text(node(world, "Hint", root, {0.5f, 1.0f}, {0, -100}, {700, 36}), "Press a number key, 1 to 6", 22);
  auto& show = canvas.addComponent<ShowcaseCS>();
  show.material = std::make_shared<Material>();
  // One eighth of the width, so a single frame fills the sprite.
  show.material->textureScale = {1.0f / fx::kFrames, 1.0f};
  RectTransform& spriteRt = node(world, "Sprite", root, {0.5f, 0.5f}, {0, 10}, {200, 200});
  auto& img = spriteRt.gameObject().addComponent<UiImage>();
  img.sharedMaterial = show.material;
  img.raycastTarget = false;
  // Hidden until the first start. The behaviour sits on the canvas, not here, so hiding the sprite
  // does not stop update().
  spriteRt.gameObject().setActive(false);
  show.sprite = &img;
  show.caption = &text(node(world, "Caption", root, {0.5f, 0.5f}, {0, -115}, {600, 44}), "", 32);
  for (int k = 0; k < 6; ++k) {
    const std::string label = std::to_string(k + 1) + " " + fx::kEffects[k].label;
    // Centres run from -325 to 325 in steps of 130, symmetric about the middle; added in effect
    // order because play() matches keys by index.
    show.keys.emplace_back(&text(
        node(world, "Key", root, {0.5f, 0.0f}, {-325.0f + 130.0f * static_cast<float>(k), 50}, {126, 40}),
        label, 20));
  }
  show.planned = planned;
  show.voice = &canvas.addComponent<AudioSource>();

  WindowApp app(o);
  // The clips load once the window's audio is up.
  app.afterFrame = [&show, &world, loaded = false, frames = 0]() mutable {
    // Said once the loop takes keys (the window's first frame leaves its events for the second).
    if (++frames == 2) {
      std::printf("showcase: ready\n");
      std::fflush(stdout);
    }
    if (loaded) return;
    // Set before loading, so a missing clip is warned about once and not tried again each frame.
    loaded = true;
    for (int k = 0; k < 6; ++k) {
      show.sounds[k] = world.audio().loadClip(fx::kEffects[k].sound);
      if (!show.sounds[k]) logWarning(std::string("effects_showcase: no sound ") + fx::kEffects[k].sound);
    }
  };
  return app.run(world);
}
