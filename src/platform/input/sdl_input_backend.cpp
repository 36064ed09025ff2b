/*
 * Routes each SDL event to a handler for its kind, which translates codes and units and writes the
 * result into the single builder behind state(). The finger and controller lists tie SDL's ids to
 * what is currently live, so later events reach the right pointer or handle. Acceleration has up
 * to three sources: sensor events write it as they arrive, while update() polls the outside source
 * or steps the simulated tilt.
 */
#include "platform/input/sdl_input_backend.h"

#include "platform/input/sdl_mapping.h"
#include "platform/log/log.h"

#include <SDL.h>

#include <algorithm>

namespace qv::input {

// Negative sizes become 0, as in setWindowSize(). A failed attempt to open the accelerometer is
// not an error here: update() then simulates the tilt.
SdlInputBackend::SdlInputBackend(int windowWidth, int windowHeight, SdlInputSettings settings)
    : settings_(settings),
      tilt_(settings.tilt),
      windowWidth_(std::max(windowWidth, 0)),
      windowHeight_(std::max(windowHeight, 0)) {
  openAccelerometer();
}

// The backend owns the controller and sensor handles, so it must be destroyed before SDL is shut
// down.
SdlInputBackend::~SdlInputBackend() {
  for (const Controller& c : controllers_) SDL_GameControllerClose(c.handle);
  if (accelerometer_ != nullptr) SDL_SensorClose(accelerometer_);
}

bool SdlInputBackend::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return handleKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return handleMouseButton(event.button);
    case SDL_MOUSEMOTION:
      return handleMouseMotion(event.motion);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return handleFinger(event.tfinger);
    case SDL_WINDOWEVENT:
      return handleWindow(event.window);
    case SDL_APP_WILLENTERBACKGROUND:
      // The builder and the finger list must be cleared together. A finger still down afterwards
      // is unknown, so its motion and lift are ignored until it touches again, instead of moving a
      // pointer already released.
      builder_.releaseAll();
      forgetTouches();
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      addController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      removeController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      handleAxis(event.caxis);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      handleButton(event.cbutton);
      return true;
    case SDL_SENSORUPDATE:
      // Other sensors report through the same event type, so only readings from the one opened
      // here are taken.
      if (accelerometer_ == nullptr || event.sensor.which != accelerometerId_) return false;
      builder_.setAcceleration(accelerationFromSdl(event.sensor.data));
      return true;
    default:
      return false;
  }
}

// A reading from the outside source wins and skips the simulator, whose tilt then stays where it
// was. When that source is unset or has nothing to give, an open accelerometer needs no work here
// because its events have already set the value; otherwise the simulator moves on by one step.
void SdlInputBackend::update(float dtSeconds) {
  if (accelerationSource_) {
    if (const auto reading = accelerationSource_()) {
      builder_.setAcceleration(*reading);
      return;
    }
  }
  if (accelerometer_ == nullptr) builder_.setAcceleration(tilt_.step(builder_.state(), dtSeconds));
}

void SdlInputBackend::setWindowSize(int width, int height) {
  windowWidth_ = std::max(width, 0);
  windowHeight_ = std::max(height, 0);
}

bool SdlInputBackend::openAccelerometer() {
  if (accelerometer_ != nullptr) return true;
  // Without the sensor subsystem there is nothing to list; this returns false, and a later call
  // can try again.
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return false;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    if (accelerometer_ == nullptr) {
      log::warningf("input: cannot open accelerometer {}: {}", i, SDL_GetError());
      // A sensor that will not open does not end the search, since a later one may still work.
      continue;
    }
    // The loop index only names a position in SDL's current list. Events carry the instance id, so
    // that is what gets kept for comparing.
    accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_);
    log::infof("input: accelerometer \"{}\" open", SDL_SensorGetName(accelerometer_));
    return true;
  }
  return false;
}

bool SdlInputBackend::handleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) return true;
  const auto mapped = keyFromScancode(key.keysym.scancode);
  if (!mapped) return false;
  if (key.type == SDL_KEYDOWN) {
    builder_.keyDown(*mapped);
  } else {
    builder_.keyUp(*mapped);
  }
  return true;
}

bool SdlInputBackend::handleMouseButton(const SDL_MouseButtonEvent& button) {
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return false;
  const glm::vec2 at{static_cast<float>(button.x), static_cast<float>(button.y)};
  builder_.setMousePosition(at);
  if (button.type == SDL_MOUSEBUTTONDOWN) {
    builder_.pointerDown(kMousePointer, PointerKind::Mouse, at);
  } else {
    builder_.pointerUp(kMousePointer, at);
  }
  return true;
}

bool SdlInputBackend::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
  if (motion.which == SDL_TOUCH_MOUSEID) return false;
  const glm::vec2 at{static_cast<float>(motion.x), static_cast<float>(motion.y)};
  builder_.setMousePosition(at);
  builder_.pointerMove(kMousePointer, at);
  return true;
}

// A touch is followed from down to up by its entry in fingers_. Down adds the entry, motion looks
// it up, and up removes it. A second down for a finger already listed counts as a move, so one
// finger never holds two pointers.
bool SdlInputBackend::handleFinger(const SDL_TouchFingerEvent& finger) {
  if (finger.touchId == SDL_MOUSE_TOUCHID) return false;
  const glm::vec2 at = touchToWindow(finger.x, finger.y, windowWidth_, windowHeight_);
  const auto known = fingerPointer(finger.touchId, finger.fingerId);
  switch (finger.type) {
    case SDL_FINGERDOWN:
      if (known) {
        builder_.pointerMove(*known, at);
      } else {
        const PointerId id = freePointerId();
        fingers_.push_back(Finger{finger.touchId, finger.fingerId, id});
        builder_.pointerDown(id, PointerKind::Touch, at);
      }
      return true;
    case SDL_FINGERMOTION:
      if (known) builder_.pointerMove(*known, at);
      return known.has_value();
    // handleEvent() sends only down, motion and up here, so this branch is the lift.
    default:
      if (!known) return false;
      builder_.pointerUp(*known, at);
      // The entry goes at once, but freePointerId() still sees the pointer in the builder's state
      // and holds the id back for the rest of the frame.
      std::erase_if(fingers_, [&](const Finger& f) { return f.pointer == *known; });
      return true;
  }
}

bool SdlInputBackend::handleWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      setWindowSize(window.data1, window.data2);
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      builder_.releaseAll();
      forgetTouches();
      return true;
    default:
      return false;
  }
}

// SDL gives a device index when a controller is added but an instance id when one is removed. The
// instance id is therefore looked up here and stored for removeController() to match.
void SdlInputBackend::addController(int deviceIndex) {
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (handle == nullptr) {
    log::warningf("input: cannot open game controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  const bool alreadyOpen = std::any_of(controllers_.begin(), controllers_.end(),
                                       [&](const Controller& c) { return c.id == id; });
  if (alreadyOpen) {
    SDL_GameControllerClose(handle);  // SDL counts opens; keep ours at one
    return;
  }
  controllers_.push_back(Controller{id, handle});
  builder_.setGamepadConnected(true);
  const char* name = SDL_GameControllerName(handle);
  log::infof("input: game controller \"{}\" connected", name != nullptr ? name : "unnamed");
}

void SdlInputBackend::removeController(SDL_JoystickID id) {
  const auto found = std::find_if(controllers_.begin(), controllers_.end(),
                                  [&](const Controller& c) { return c.id == id; });
  if (found != controllers_.end()) {
    SDL_GameControllerClose(found->handle);
    controllers_.erase(found);
    log::info("input: game controller disconnected");
  }
  // The merged gamepad is let go only when no controller is left; while another remains open it
  // stays connected.
  if (controllers_.empty()) {
    builder_.releaseGamepad();
    builder_.setGamepadConnected(false);
  }
}

void SdlInputBackend::handleAxis(const SDL_ControllerAxisEvent& axis) {
  const auto mapped = axisFromSdl(axis.axis);
  if (!mapped) return;
  const float deadzone =
      isTrigger(*mapped) ? settings_.deadzones.trigger : settings_.deadzones.stick;
  // The raw value is scaled to the game's range first, because the deadzone settings are applied
  // to that range and not to SDL's integers.
  builder_.setGamepadAxis(*mapped, applyDeadzone(axisValueFromSdl(*mapped, axis.value), deadzone));
}

void SdlInputBackend::handleButton(const SDL_ControllerButtonEvent& button) {
  const auto mapped = buttonFromSdl(button.button);
  if (!mapped) return;
  if (button.type == SDL_CONTROLLERBUTTONDOWN) {
    builder_.gamepadButtonDown(*mapped);
  } else {
    builder_.gamepadButtonUp(*mapped);
  }
}

void SdlInputBackend::forgetTouches() {
  fingers_.clear();
}

// Both ids have to match, so equal finger ids on two touch devices remain separate pointers.
std::optional<PointerId> SdlInputBackend::fingerPointer(SDL_TouchID touch,
                                                        SDL_FingerID finger) const {
  for (const Finger& f : fingers_) {
    if (f.touch == touch && f.finger == finger) return f.pointer;
  }
  return std::nullopt;
}

// Finds the lowest id that neither the state nor the finger list uses. With fingers 1 and 2 down,
// if 1 lifts and a new finger lands in the same frame it gets 3; a frame later it would get 1. The
// search always ends, because only finitely many ids are in use.
PointerId SdlInputBackend::freePointerId() const {
  // A finger lifted this frame still shows in the state until the next frame, so its id stays
  // taken until then.
  for (PointerId id = 1;; ++id) {
    const bool taken = builder_.state().pointer(id) != nullptr ||
                       std::any_of(fingers_.begin(), fingers_.end(),
                                   [id](const Finger& f) { return f.pointer == id; });
    if (!taken) return id;
  }
}

}  // namespace qv::input
