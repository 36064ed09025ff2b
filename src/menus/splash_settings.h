#pragma once
// Splash_settings: the splash scene, the game's first. It plays its sound once, fills its bar by
// kFillStep every frame (per frame, so a slow device shows it longer) and, once the bar is full,
// asks for the menu scene "Main_MenuS" (read in the background in a player's game, the full bar
// showing meanwhile). From an empty bar that is the 168th frame. It asks once:
// when the menu cannot be loaded (its errors are in the log) it shows `ref_loadFailed`, whose
// button calls RetryMenu, instead of asking again every frame.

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
  qv::scene::Ref<qv::scene::Node> ref_loadFailed;  // the "could not load the menu" panel

  void onFirstFrame() override;
  void onFrame() override;
  void RetryMenu();

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  bool menuAsked_ = false;
};

}  // namespace quorvale
