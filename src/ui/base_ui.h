#pragma once
// BaseUI: the click sequence every menu button runs, and the base of the screens that act on
// their buttons.
//
// A button calls ButtonClicked with its name. That starts a timed sequence on the screen and
// returns at once; the sequence plays the button click through the registered sound controller
// (nothing when none is registered or sound is off), waits 0.1 seconds of game time, then
// hands the name to buttonAction. The wait runs with the game's time scale, so while the game
// is paused (time scale 0) the action never comes. Clicks are not serialised: a second click
// during the wait starts a second sequence, and both act.
//
// A plain BaseUI (the pause and game-over panels) knows the names "Resume", "Home", "Restart"
// and "Next" and does nothing for any of them. A screen that acts derives from it:
//   - buttonAction: the action of each name, names compared in a fixed order;
//   - clicksFor: whether a name plays the click before the wait (the main menu's "Exit" does
//     not);
//   - ButtonClicked: an entry that does more before the sequence (the top bar asks for an ad);
//   - startClickSequence: for entries that take a number (a level, a panel index).
// Register a derived type's ButtonClicked as &BaseUI::ButtonClicked: the call dispatches to the
// override.

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class BaseUI : public qv::scene::Component {
 public:
  // Game-time seconds between the click and the action.
  static constexpr float kClickWaitSeconds = 0.1f;

  // Starts the click sequence with `name` and returns at once.
  virtual void ButtonClicked(std::string name);

  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  // The click (when `click` is set), the wait, then `action`. The sequence belongs to this
  // component: it ends unfinished when the component is destroyed or its node is hidden.
  void startClickSequence(std::function<void()> action, bool click = true);
  // What the named button does after the wait; an unknown name does nothing.
  virtual void buttonAction(const std::string& name);
  [[nodiscard]] virtual bool clicksFor(std::string_view name) const;
};

// The button click of every menu: the sound controller's _BtnSound, when one is registered.
void playButtonClick();

}  // namespace quorvale
