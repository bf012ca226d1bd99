#pragma once
// The services a world runs (physics, input, audio, storage, platform) live in folders above
// core and are wired in from outside; the world knows them only through the moments of its frame
// named here, so core includes none of them.
namespace engine {

class World;

class WorldService {
 public:
  virtual ~WorldService() = default;
  // Before the frame's input is fed.
  virtual void beginFrame() {}
  // One fixed step, after the behaviours' fixed updates; then the step's events.
  virtual void fixedStep(float dt) { (void)dt; }
  virtual void afterFixedStep() {}
  // After the late updates, with the frame's unscaled time.
  virtual void endOfFrame(float unscaledDt) { (void)unscaledDt; }
  // Around a batch of object removals (a body removed from a step in progress would be unsafe).
  virtual void holdRemovals() {}
  virtual void releaseRemovals() {}
};

// Fills a new world with the engine's default services. Declared here for the World's
// constructor and defined by the app layer (engine/app/default_services.cpp), the one folder that
// knows them all.
void wireDefaultServices(World& world);
// The store a world gets when it is first asked for one and none was given (an in-memory one);
// defined beside wireDefaultServices.
void wireDefaultStorage(World& world);

}  // namespace engine
