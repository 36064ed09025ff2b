#pragma once
// Splash_settings: the splash scene, the game's first. It plays its sound once, fills its bar by
// kFillStep every frame (per frame, so a slow device shows it longer) and, once the bar is full,
// asks for the menu scene "Main_MenuS" in every frame until the scene changes. From an empty bar
// that is the 168th frame.

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "platform/ui/image.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Splash_settings : public qv::scene::Component {
 public:
  static constexpr float kFillStep = 0.006f;
  static constexpr const char* kMenuScene = "Main_MenuS";

  qv::ClipRef ref_audio;
  qv::scene::Ref<qv::ui::Image> ref_inmg;  // the bar; its fill runs from 0 to 1
  qv::scene::Ref<qv::audio::AudioSource> ref_source;

  void onFirstFrame() override;
  void onFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);
};

}  // namespace quorvale
