#pragma once
// loadingScene: sits on a loading screen. Two seconds of game time after the screen is first
// shown in its scene it begins loading the next scene in the background: `next_Scene` when
// isGamePlay is set, otherwise the scene of Game_Controller.selected_Mission from ref_sceneList
// (mission n is entry n - 1). Showing the screen again in the same scene loads nothing more. With
// the time scale at 0 the load never begins.
//
// A scene that cannot be loaded (its errors are in the log) must not leave the player behind a
// loading screen for good: the screen hides itself, uncovering the screen it was shown over, and
// the next time it is shown it tries again.
//
// The screen fills the window with its own backdrop, so while it is up the world behind it is
// not drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace qv::scene {
class BackgroundLoad;
class TypeRegistry;
}  // namespace qv::scene

namespace quorvale {

// What a loading screen is for; nothing depends on it.
enum class SceneType : std::int32_t { none = 0, home = 1, restart = 2, mainUI = 3 };

class loadingScene : public qv::scene::Component {
 public:
  static constexpr float kDelaySeconds = 2.0f;

  bool isGamePlay = false;
  std::string next_Scene;
  std::vector<std::string> ref_sceneList;  // gameplay scenes in mission order
  SceneType ref_selectSceneType = SceneType::none;

  // The scene this screen loads now, or empty (logged) when the set-up names none.
  [[nodiscard]] std::string targetScene() const;

  void onFirstFrame() override;
  void onEnabled() override;
  void onFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void startnextScene();

  std::shared_ptr<const qv::scene::BackgroundLoad> job_;
  bool lastLoadFailed_ = false;
};

}  // namespace quorvale

namespace qv::scene {
template <>
struct EnumNames<quorvale::SceneType> {
  static constexpr std::array values{std::pair{"none", quorvale::SceneType::none},
                                     std::pair{"home", quorvale::SceneType::home},
                                     std::pair{"restart", quorvale::SceneType::restart},
                                     std::pair{"mainUI", quorvale::SceneType::mainUI}};
};
}  // namespace qv::scene
