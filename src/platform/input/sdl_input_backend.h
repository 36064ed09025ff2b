#pragma once
// Device input from SDL2 on desktops and phones. The window owns the event loop and passes
// every event in; this class never polls and never creates a window.
//
// - Keyboard by scancode; key repeats are ignored.
// - The mouse is pointer 0 while its left button is down; SDL's mouse events made up from
//   touches are ignored, as are touches made up from the mouse, so nothing counts twice.
// - Fingers arrive in 0..1 across the window and become window pixels using the window size
//   given here (and kept up to date from the window's resize events).
// - Game controllers are opened as they are plugged in and closed as they go; with several,
//   their controls are merged into the one gamepad. The last one unplugged releases everything.
// - With an accelerometer open its readings are used; without one (desktops) the tilt is
//   simulated from Q/E or the gamepad's right stick x (see TiltSimulator), advanced by update().
// - Losing focus or going to the background releases everything held.

#include "platform/input/input.h"
#include "platform/input/input_state_builder.h"
#include "platform/input/tilt_simulator.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_sensor.h>
#include <SDL_touch.h>

#include <functional>
#include <optional>
#include <vector>

namespace qv::input {

struct SdlInputSettings {
  GamepadDeadzones deadzones;
  TiltSettings tilt;
};

class SdlInputBackend final : public Input {
 public:
  SdlInputBackend(int windowWidth, int windowHeight, SdlInputSettings settings = {});
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  [[nodiscard]] const InputState& state() const override { return builder_.state(); }
  void beginFrame() override { builder_.beginFrame(); }

  // Returns whether the event was input this backend took in.
  bool handleEvent(const SDL_Event& event);
  // Once per frame after the events: advances the simulated tilt when there is no sensor.
  void update(float dtSeconds);

  void setWindowSize(int width, int height);
  // Opens the first accelerometer SDL knows of (needs SDL_INIT_SENSOR); false when none.
  // The constructor already tries; call again when the sensor subsystem starts later.
  bool openAccelerometer();
  [[nodiscard]] bool hasAccelerometer() const { return accelerometer_ != nullptr; }
  // A motion sensor SDL does not know (the browser's): polled by update(); while it has a
  // reading, that reading is the tilt.
  void setAccelerationSource(std::function<std::optional<glm::vec3>()> source) {
    accelerationSource_ = std::move(source);
  }
  [[nodiscard]] std::size_t controllerCount() const { return controllers_.size(); }

 private:
  struct Controller {
    SDL_JoystickID id;
    SDL_GameController* handle;
  };
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    PointerId pointer;
  };

  bool handleKey(const SDL_KeyboardEvent& key);
  bool handleMouseButton(const SDL_MouseButtonEvent& button);
  bool handleMouseMotion(const SDL_MouseMotionEvent& motion);
  bool handleFinger(const SDL_TouchFingerEvent& finger);
  bool handleWindow(const SDL_WindowEvent& window);
  void addController(int deviceIndex);
  void removeController(SDL_JoystickID id);
  void handleAxis(const SDL_ControllerAxisEvent& axis);
  void handleButton(const SDL_ControllerButtonEvent& button);
  void forgetTouches();
  std::optional<PointerId> fingerPointer(SDL_TouchID touch, SDL_FingerID finger) const;
  PointerId freePointerId() const;

  InputStateBuilder builder_;
  SdlInputSettings settings_;
  TiltSimulator tilt_;
  int windowWidth_;
  int windowHeight_;
  std::vector<Controller> controllers_;
  std::vector<Finger> fingers_;
  std::function<std::optional<glm::vec3>()> accelerationSource_;
  SDL_Sensor* accelerometer_ = nullptr;
  SDL_SensorID accelerometerId_ = -1;
};

}  // namespace qv::input
