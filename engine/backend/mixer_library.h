#pragma once
// SDL_mixer, loaded the first time sound is opened rather than linked: with the codecs it links
// (fluidsynth, glib, jack, sndfile, ...) it is about fifty shared libraries that every start of
// the game would load, headless runs, tools and muted runs included. The browser build links it
// as a static library and fills the same table directly.
#include <SDL_mixer.h>

namespace engine {

struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Paused) Paused = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;

  // The library, loaded on the first call; null (with one warning) when it cannot be loaded,
  // and the game plays silently.
  static const MixerLibrary* get();
  // Whether get() has loaded it in this process (tests of what a start loads).
  static bool loaded();
};

}  // namespace engine
