// The services every world starts with: the app layer is the one that knows them all, so core
// (which only runs their frame moments) includes none of them. The SDL parts are opened on first
// use: a world that never opens a link or reads the language never loads SDL. A run swaps backends
// afterwards: the windowed loop puts SDL_mixer in for the silent audio, the game its save folder's store.
#include "engine/audio/audio.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_system.h"
#include "engine/backend/web_platform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"

namespace engine {

void wireDefaultServices(World& world) {
  world.setPhysics(std::make_unique<PhysicsWorld>());
  world.setInput(std::make_unique<Input>());
  world.setAudio(std::make_unique<SilentAudio>(&sdlWavSeconds));
#ifdef __EMSCRIPTEN__
  world.setPlatform(std::make_unique<WebPlatform>());
#else
  world.setPlatform(std::make_unique<SdlPlatform>());
#endif
}

void wireDefaultStorage(World& world) { world.setStorage(Storage::inMemoryStore()); }

}  // namespace engine
