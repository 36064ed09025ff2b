// SDL_mixer loaded when the game first calls it, not when the game starts.
//
// The library brings about thirty more (MIDI synthesis, sound servers, codecs) that the dynamic
// loader would map and relocate before main, holding back the first frame on a phone-class
// device; the sound output only opens after that frame. The functions below stand in for the
// ones the game calls: each resolves its namesake in the library on its first call (the game is
// not linked against it). Where the library is missing, sound fails as if no device opened.
// The web build links SDL_mixer in and has none of this.

#ifndef __EMSCRIPTEN__

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include "platform/log/log.h"

namespace {

constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

void* mixerLibrary() {
  static void* const handle = [] {
    void* h = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) qv::log::errorf("audio: cannot load {}: {}", kMixerLibrary, dlerror());
    return h;
  }();
  return handle;
}

template <class Function>
Function resolve(const char* name) {
  void* library = mixerLibrary();
  void* found = library != nullptr ? dlsym(library, name) : nullptr;
  if (library != nullptr && found == nullptr) {
    qv::log::errorf("audio: {} has no {}", kMixerLibrary, name);
  }
  if (found == nullptr) SDL_SetError("%s is not available", kMixerLibrary);
  return reinterpret_cast<Function>(found);  // NOLINT: dlsym gives functions as void*
}

}  // namespace

// The real function, or `missing` returned when the library could not give it.
#define QV_MIXER_CALL(name, missing, ...)                   \
  static const auto real = resolve<decltype(&name)>(#name); \
  if (real == nullptr) return missing;                      \
  return real(__VA_ARGS__)

extern "C" {

int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize,
                        const char* device, int allowedChanges) {
  QV_MIXER_CALL(Mix_OpenAudioDevice, -1, frequency, format, channels, chunksize, device,
                allowedChanges);
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  QV_MIXER_CALL(Mix_QuerySpec, 0, frequency, format, channels);
}

void Mix_CloseAudio() {
  QV_MIXER_CALL(Mix_CloseAudio, void());
}

int Mix_AllocateChannels(int channels) {
  QV_MIXER_CALL(Mix_AllocateChannels, 0, channels);
}

Mix_Chunk* Mix_LoadWAV(const char* file) {
  QV_MIXER_CALL(Mix_LoadWAV, nullptr, file);
}

Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
  QV_MIXER_CALL(Mix_QuickLoad_RAW, nullptr, mem, len);
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  QV_MIXER_CALL(Mix_FreeChunk, void(), chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  QV_MIXER_CALL(Mix_PlayChannel, -1, channel, chunk, loops);
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
  QV_MIXER_CALL(Mix_PlayChannelTimed, -1, channel, chunk, loops, ticks);
}

int Mix_HaltChannel(int channel) {
  QV_MIXER_CALL(Mix_HaltChannel, 0, channel);
}

void Mix_Pause(int channel) {
  QV_MIXER_CALL(Mix_Pause, void(), channel);
}

void Mix_Resume(int channel) {
  QV_MIXER_CALL(Mix_Resume, void(), channel);
}

int Mix_Playing(int channel) {
  QV_MIXER_CALL(Mix_Playing, 0, channel);
}

int Mix_Volume(int channel, int volume) {
  QV_MIXER_CALL(Mix_Volume, 0, channel, volume);
}

int Mix_RegisterEffect(int channel, Mix_EffectFunc_t effect, Mix_EffectDone_t done, void* arg) {
  QV_MIXER_CALL(Mix_RegisterEffect, 0, channel, effect, done, arg);
}

int Mix_UnregisterAllEffects(int channel) {
  QV_MIXER_CALL(Mix_UnregisterAllEffects, 0, channel);
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
