#pragma once
// Game_Controller: the one object that outlives every scene load. It holds the player's
// current mission, level and vehicle between the menus and a gameplay scene, records level and
// mission progress, and is the directory through which the components of different screens
// reach each other: each screen, HUD or service registers itself in its field when it is
// created or starts, and the others call it through that field.
//
// Reach it only as Game_Controller::Instance(). Registrations are never cleared: after a scene
// unload a field still refers to the destroyed component until the next scene's component
// registers over it, so callers that may run without a component test it with alive() first.

#include <cstdint>

#include "core/singleton.h"
#include "platform/scene/ref.h"

namespace quorvale {

// The components that register here; each is written by the layer that owns it.
class UIController;
class Sound_Controller;
class Constants;
class UIScreens;
class Mission_SelectionUI;
class Level_SelectionUI;
class Store_ScreenUI;
class MainMenuUI;
class TopBarUI;
class UI_helpingHand;
class Level_Meta_handler;
class GamePlayCanvasPanel;

class Game_Controller : public Singleton<Game_Controller> {
 public:
  qv::scene::Ref<UIController> ref_UIController;         // status HUD of the gameplay scene
  qv::scene::Ref<Sound_Controller> ref_soundController;  // the sound controller
  qv::scene::Ref<Constants> ref_Constants;               // the settings accessor
  qv::scene::Ref<UIScreens> ref_UIScreens;               // the menu screen stack
  qv::scene::Ref<Mission_SelectionUI> ref_Mission_SelectionUI;
  qv::scene::Ref<Level_SelectionUI> ref_Level_SelectionUI;
  qv::scene::Ref<Store_ScreenUI> ref_Store_ScreenUI;
  qv::scene::Ref<MainMenuUI> ref_MainMenuUI;
  qv::scene::Ref<TopBarUI> ref_TopBarUI;
  qv::scene::Ref<UI_helpingHand> ref_UIHelpingHand;  // the menu's progress indicator
  std::int32_t totalMissions = 0;                    // mission entries of the mission screen
  std::int32_t totalLevels = 0;                      // level entries of the level screen
  std::int32_t selected_Mission = 1;                 // numbered from 1
  std::int32_t selected_Level = 0;  // numbered from 1; 0 until the level screen is shown
  // An index from 0 into the gameplay scene's vehicle array. It starts at 1, so until the
  // garage is visited the second vehicle is the one played.
  std::int32_t selected_vechicle = 1;
  // The menu screen the menu scene opens on the next time it starts (0: the main menu); a
  // level's "Next" asks for the level selection when no level follows.
  std::int32_t menuScreenOnStart = 0;
  qv::scene::Ref<Level_Meta_handler> ref_level_meta_handler;  // registered, never read
  qv::scene::Ref<GamePlayCanvasPanel> ref_GamePlayCanvas;     // gameplay HUD and level flow

  // Marks the selected level number as completed: "LevelsComplete<n>" = 1. The key has no
  // mission number, so the completion opens the next level in every mission.
  void unlockNextLevel();
  // Raises "UnlockedMissions" to `index`; a lower or equal number leaves it as it is, so unlocks
  // only ever go up.
  void unlockMissionNO(std::int32_t index);
};

}  // namespace quorvale
