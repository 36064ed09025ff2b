// Opening SDL_mixer, with the fall back to the dummy driver on machines without a sound device.

#include "platform/audio/mixer_audio_device.h"
#include "platform/log/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace qv::audio {
namespace {

std::atomic<bool> deviceOpen{false};

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA's own error handler prints every failed probe to stderr ("ALSA lib ... cannot find
// card '0'"): on a machine without sound that is eight alarming lines for a case we handle.
void quietAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                    const char* /*fmt*/, ...) {}

// SDL loads libasound itself; the handler is the library's global, so setting it on the one
// loaded copy silences SDL's probes too. The library stays loaded for the life of the process.
void silenceAlsaErrors() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(&quietAlsaError);
    return set != nullptr;
  }();
  (void)done;
}
#else
void silenceAlsaErrors() {}
#endif

std::string describe(const std::string& driver) {
  return driver.empty() ? std::string("SDL's default driver") : "driver '" + driver + "'";
}

// SDL reads the driver choice when the audio subsystem starts; the hint wins over the
// environment so an explicit fallback really is the dummy driver.
bool startAudioSubsystem(const std::string& driver) {
  if (!driver.empty()) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  }
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return started;
}

// A driver that does not open is an ordinary case (no sound card, no sound server): it is
// reported as information, and the caller falls back.
bool tryOpen(const std::string& driver, const MixerOptions& options) {
  if (!startAudioSubsystem(driver)) {
    log::infof("audio: {} failed to start: {}", describe(driver), SDL_GetError());
    return false;
  }
  // No allowed changes: SDL converts for us, so every chunk is 16-bit stereo at our rate and
  // the pitch effect can read it directly.
  if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames, nullptr, 0) !=
      0) {
    log::infof("audio: {} cannot open a device: {}", describe(driver), Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(const MixerOptions& options) {
  std::unique_ptr<MixerAudioDevice> device = openLater(options);
  if (!device || !device->openOutput()) return nullptr;
  return device;
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::openLater(const MixerOptions& options) {
  if (options.frequency <= 0 || options.bufferFrames <= 0 || options.channels <= 0 ||
      options.maxChannels < options.channels) {
    log::error("audio: mixer options need positive rate, buffer and channels (max >= initial)");
    return nullptr;
  }
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(options));
}

MixerAudioDevice::MixerAudioDevice(const MixerOptions& options)
    : options_(options), frameRate_(options.frequency) {}

bool MixerAudioDevice::openOutput() {
  if (open_) return true;
  if (deviceOpen.exchange(true)) {
    log::error("audio: a mixer device is already open");
    return false;
  }
  silenceAlsaErrors();
  bool opened = tryOpen(options_.driver, options_);
  if (!opened && options_.fallbackToDummy && options_.driver != "dummy") {
    log::info("audio: no sound device; falling back to SDL's silent dummy driver");
    opened = tryOpen("dummy", options_);
  }
  if (!opened) {
    log::error("audio: no audio driver could be opened; the game runs without sound");
    deviceOpen = false;
    return false;
  }
  // SDL_mixer marks a paused channel with the tick it was paused at, so a pause within the
  // first millisecond of SDL's clock (this may be the first subsystem started) would not hold.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  Uint16 format = 0;
  Mix_QuerySpec(&frameRate_, &format, &outputChannels_);
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "unknown";
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(options_.channels)));
  silence_.assign(std::size_t{4096} * 2 * static_cast<std::size_t>(std::max(outputChannels_, 1)),
                  0);
  silenceChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  open_ = true;
  log::infof("audio: using SDL driver '{}' ({} Hz, {} output channels, {} mixer channels)", driver_,
             frameRate_, outputChannels_, mixerChannels());
  clips_.forEachNamed([this](std::string_view name, Clip& clip) { loadSamples(name, clip); });
  startWaitingPlays();
  return true;
}

MixerAudioDevice::~MixerAudioDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  clips_.forEach([](Clip& clip) {
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  });
  if (silenceChunk_) Mix_FreeChunk(silenceChunk_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

}  // namespace qv::audio
