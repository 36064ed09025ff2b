#pragma once
// The small components of the gameplay HUD's panels.
//
// GameCompletePanel sits on the level-complete panel: each time the panel is shown it records
//   the selected level as completed ("LevelsComplete<n>" = 1), which opens the next level in
//   the level selection of every mission.
// PausePanel and GameOverPanel are click-sequence screens with nothing of their own: their
//   buttons ("Resume", "Home", "Restart", "Next") click, wait and do nothing more. The actions
//   are the HUD's own operations, bound beside them, because the click sequence's wait never
//   ends while the game is frozen.
// LevelFailedPanel marks the level-failed panel and does nothing.
// Car_Start_Panel marks the panel shown before driving and does nothing.

#include "platform/scene/component.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class GameCompletePanel : public qv::scene::Component {
 public:
  static void registerType(qv::scene::TypeRegistry& registry);
  void onEnabled() override;
};

class PausePanel : public BaseUI {
 public:
  static void registerType(qv::scene::TypeRegistry& registry);
};

class GameOverPanel : public BaseUI {
 public:
  static void registerType(qv::scene::TypeRegistry& registry);
};

class LevelFailedPanel : public qv::scene::Component {
 public:
  static void registerType(qv::scene::TypeRegistry& registry);
};

class Car_Start_Panel : public qv::scene::Component {
 public:
  static void registerType(qv::scene::TypeRegistry& registry);
};

}  // namespace quorvale
