// The services every world starts with: the app layer is the one that knows them all, so core
// (which only runs their frame moments) includes none of them. A run swaps backends afterwards:
// the windowed loop puts SDL_mixer in for the silent audio, the game its save folder's store.
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"

namespace engine {

void wireDefaultServices(World& world) {
  world.setPhysics(std::make_unique<PhysicsWorld>());
  world.setInput(std::make_unique<Input>());
  world.setAudio(std::make_unique<SilentAudio>());
  world.setPlatform(std::make_unique<Platform>());
}

void wireDefaultStorage(World& world) { world.setStorage(Storage::inMemoryStore()); }

}  // namespace engine
