#pragma once
// The menu scene's services for tests: the game world of the core tests plus the audio
// components and menu components, a recording audio device with the clips the scenes name, and
// an ad package on house ads without launch grace.

#include <memory>
#include <string>
#include <vector>

#include "core/support/game_world.h"
#include "menus/register_menus.h"
#include "platform/ads/ad_mediation.h"
#include "platform/ads/house_ads.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"

namespace quorvale::testing {

class MenuWorld {
 public:
  MenuWorld()
      : game([](qv::scene::TypeRegistry& r) {
          qv::audio::registerAudioComponents(r);
          registerMenuComponents(r);
        }) {
    for (const char* clip : {"click", "w0", "w1", "w2", "v0", "v1", "horn"}) {
      audio.registerClip(clip, 0.3);
    }
    audio.registerClip("menu_music", 60.0);
    game.world->setService<qv::audio::AudioDevice>(&audio);
    qv::ads::AdSettings settings;
    settings.launchGraceSeconds = 0.0;
    auto backend = std::make_unique<qv::ads::HouseAds>();
    house = backend.get();
    ads = std::make_unique<qv::ads::AdMediation>(std::move(backend), settings, game.prefs.get());
    game.world->setService<qv::ads::AdMediation>(ads.get());
  }
  ~MenuWorld() { game.world.reset(); }

  // Clip names of the events of one kind, in order.
  [[nodiscard]] std::vector<std::string> clips(qv::audio::EventKind kind) const {
    std::vector<std::string> out;
    for (const auto& e : audio.events()) {
      if (e.kind == kind) out.push_back(e.clip);
    }
    return out;
  }

  qv::audio::RecordingAudioDevice audio;
  GameWorld game;
  qv::ads::HouseAds* house = nullptr;
  std::unique_ptr<qv::ads::AdMediation> ads;
};

// The sound node as a menu scene carries it.
inline const char* kSoundNode = R"({"name": "Sound", "components": [
    {"type": "AudioSource", "clip": "menu_music", "loop": true},
    {"type": "AudioListener"},
    {"type": "Sound_Controller", "ButtonSound": "click", "ref_whistles": ["w0", "w1", "w2"],
     "VoiceOvers": ["v0", "v1"], "gameComplete": "horn", "gameFailed": "horn"},
    {"type": "Constants"}, {"type": "ActionHandler"}]})";

inline std::string sceneWith(const std::string& nodes) {
  return R"({"nodes": [)" + nodes + "]}";
}

}  // namespace quorvale::testing
