// SDL events built by hand: no window, no device and no SDL_Init are needed to translate them.

#include "platform/input/sdl_input_backend.h"

#include "platform/log/log.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace qv::input {
namespace {

// SDL_Event is a union and starts out uninitialized, so it is cleared first. Fields that a helper
// leaves alone are then 0, including the device id of controller buttons.
SDL_Event blank(Uint32 type) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  return e;
}

// The state is derived from the type so the two agree, as they do in events sent by SDL. A repeat
// above 0 marks a key press generated while the key is held down.
SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event e = blank(type);
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = scancode;
  return e;
}

// The button state stays 0, which is SDL_RELEASED, even for a press, so the backend has to tell
// down from up by the event type. The id in which separates a real mouse from SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e = blank(type);
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e = blank(SDL_MOUSEMOTION);
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger positions are fractions of the window, not pixels. The default touch device is an
// ordinary one; SDL_MOUSE_TOUCHID would mark a touch that SDL made up from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e = blank(type);
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The device id 0 is the one the button helper and the removal event use too, so they all speak of
// the same controller.
SDL_Event axis(SDL_GameControllerAxis which, Sint16 value) {
  SDL_Event e = blank(SDL_CONTROLLERAXISMOTION);
  e.caxis.which = 0;
  e.caxis.axis = static_cast<Uint8>(which);
  e.caxis.value = value;
  return e;
}

SDL_Event button(Uint32 type, SDL_GameControllerButton which) {
  SDL_Event e = blank(type);
  e.cbutton.button = static_cast<Uint8>(which);
  e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// The two numbers are the new width and height for a size change; a focus event leaves them at 0.
SDL_Event window(Uint8 event, int data1 = 0, int data2 = 0) {
  SDL_Event e = blank(SDL_WINDOWEVENT);
  e.window.event = event;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// The window size is a round 800 by 600 so that finger fractions turn into exact pixel positions.
class SdlEvents : public ::testing::Test {
 protected:
  SdlInputBackend backend{800, 600};
};

TEST_F(SdlEvents, KeysGoDownAndUpAndRepeatsAreNotPresses) {
  backend.beginFrame();
  EXPECT_TRUE(backend.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_W)));
  EXPECT_TRUE(backend.keyPressed(Key::W));
  backend.beginFrame();
  // The repeat comes in a new frame, so a pressed edge here could come from the repeat alone. The
  // key must stay held all the same.
  backend.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
  EXPECT_FALSE(backend.keyPressed(Key::W));
  EXPECT_TRUE(backend.keyHeld(Key::W));
  backend.handleEvent(key(SDL_KEYUP, SDL_SCANCODE_W));
  EXPECT_TRUE(backend.keyReleased(Key::W));
  EXPECT_FALSE(backend.keyHeld(Key::W));
  // The result of handleEvent tells whether the event was used: a key without a mapping and a kind
  // of event that input does not handle both give false.
  EXPECT_FALSE(backend.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_F10)));
  EXPECT_FALSE(backend.handleEvent(blank(SDL_TEXTINPUT)));
}

TEST_F(SdlEvents, EscapeAndThePhonesBackKeyAreTheBackKey) {
  for (const SDL_Scancode back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    backend.handleEvent(key(SDL_KEYDOWN, back));
    EXPECT_TRUE(backend.backKeyHeld()) << back;
    // The next frame clears edges but not the held state, so the back key stays down until its own
    // key-up arrives.
    backend.beginFrame();
    EXPECT_TRUE(backend.backKeyHeld()) << back;
    backend.handleEvent(key(SDL_KEYUP, back));
    EXPECT_FALSE(backend.backKeyHeld()) << back;
  }
}

TEST_F(SdlEvents, LeftMouseButtonIsPointerZero) {
  // Moving the mouse with no button down updates the mouse position but creates no pointer; a
  // pointer exists from the press on.
  backend.handleEvent(mouseMotion(5, 6));
  EXPECT_TRUE(backend.pointers().empty());
  EXPECT_EQ(backend.mousePosition(), glm::vec2(5, 6));

  EXPECT_TRUE(backend.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 40)));
  const Pointer* mouse = backend.pointer(kMousePointer);
  ASSERT_NE(mouse, nullptr);
  EXPECT_TRUE(mouse->wentDown);
  EXPECT_EQ(mouse->kind, PointerKind::Mouse);
  EXPECT_EQ(mouse->position, glm::vec2(30, 40));

  backend.beginFrame();
  backend.handleEvent(mouseMotion(35, 50));
  // The delta runs from the press at (30, 40) to (35, 50), which gives (5, 10).
  EXPECT_EQ(backend.pointer(kMousePointer)->delta, glm::vec2(5, 10));
  // The lift has its own coordinates, and the pointer takes them, so the game sees where the
  // button was really let go.
  backend.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 36, 51));
  EXPECT_TRUE(backend.pointer(kMousePointer)->wentUp);
  EXPECT_EQ(backend.pointer(kMousePointer)->position, glm::vec2(36, 51));

  // The new frame drops the lifted pointer first, so the empty list below shows that the right
  // button added none.
  backend.beginFrame();
  EXPECT_FALSE(backend.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
  EXPECT_TRUE(backend.pointers().empty());
}

// SDL can send a touch a second time as a mouse event, and a mouse press a second time as a touch.
// Taking both would turn one contact into two pointers, so the copies are refused in both
// directions and leave the mouse position alone.
TEST_F(SdlEvents, MouseEventsMadeUpFromTouchesAreIgnored) {
  EXPECT_FALSE(backend.handleEvent(
      mouseButton(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(backend.handleEvent(mouseMotion(70, 80, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(backend.pointers().empty());
  EXPECT_EQ(backend.mousePosition(), glm::vec2(0, 0));
  EXPECT_FALSE(backend.handleEvent(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
  EXPECT_TRUE(backend.pointers().empty());
}

TEST_F(SdlEvents, FingersBecomeWindowPixelPointersWithSmallIds) {
  // Finger ids from SDL can be large, so they are mapped to small ones counted from 1, as 0
  // belongs to the mouse. Finger 70 becomes pointer 1, at 0.25 * 800 = 200 and 0.5 * 600 = 300.
  EXPECT_TRUE(backend.handleEvent(finger(SDL_FINGERDOWN, 70, 0.25f, 0.5f)));
  backend.handleEvent(finger(SDL_FINGERDOWN, 71, 1.0f, 1.0f));
  ASSERT_NE(backend.pointer(1), nullptr);
  EXPECT_EQ(backend.pointer(1)->kind, PointerKind::Touch);
  EXPECT_EQ(backend.pointer(1)->position, glm::vec2(200, 300));
  ASSERT_NE(backend.pointer(2), nullptr);
  EXPECT_EQ(backend.pointer(2)->position, glm::vec2(800, 600));

  backend.beginFrame();
  backend.handleEvent(finger(SDL_FINGERMOTION, 70, 0.5f, 0.5f));
  EXPECT_EQ(backend.pointer(1)->position, glm::vec2(400, 300));
  backend.handleEvent(finger(SDL_FINGERUP, 70, 0.5f, 0.5f));
  EXPECT_TRUE(backend.pointer(1)->wentUp);
  backend.handleEvent(finger(SDL_FINGERDOWN, 72, 0.0f, 0.0f));  // id 1 is still showing its lift
  // Finger 72 gets id 3, because 2 is in use and 1 still has to show its lift in this frame.
  // Reusing 1 at once would mix two fingers in one pointer.
  EXPECT_TRUE(backend.pointer(3)->wentDown);

  // The new frame frees id 1, so finger 73 takes it as the lowest free one. Its position uses the
  // new size: half of 400 by 200 is (200, 100).
  backend.beginFrame();
  backend.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 200));
  backend.handleEvent(finger(SDL_FINGERDOWN, 73, 0.5f, 0.5f));
  ASSERT_NE(backend.pointer(1), nullptr);
  EXPECT_EQ(backend.pointer(1)->position, glm::vec2(200, 100));
  // A move or lift of a finger whose press was not seen is refused and creates no pointer. What
  // remains are fingers 71, 72 and 73.
  EXPECT_FALSE(backend.handleEvent(finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f)));
  EXPECT_FALSE(backend.handleEvent(finger(SDL_FINGERUP, 99, 0.1f, 0.1f)));
  EXPECT_EQ(backend.pointers().size(), 3u);
}

TEST_F(SdlEvents, ControllerAxesPassThroughTheDeadzone) {
  // Raw values are scaled first and then pass the deadzone: 19660 / 32767 is about 0.6, and (0.6 -
  // 0.2) / 0.8 gives 0.5. 5000 is about 0.15 and falls inside the stick deadzone; 1000 is about
  // 0.03 and falls inside that of the trigger.
  struct Case {
    SDL_GameControllerAxis sdlAxis;
    Sint16 raw;
    GamepadAxis axis;
    float expected;
  };
  // Default deadzones: 0.2 on sticks, 0.05 on triggers.
  for (const Case& c :
       {Case{SDL_CONTROLLER_AXIS_LEFTX, 5000, GamepadAxis::LeftX, 0.0f},
        Case{SDL_CONTROLLER_AXIS_LEFTX, -6000, GamepadAxis::LeftX, 0.0f},
        Case{SDL_CONTROLLER_AXIS_LEFTX, 19660, GamepadAxis::LeftX, 0.5f},
        Case{SDL_CONTROLLER_AXIS_LEFTX, -32768, GamepadAxis::LeftX, -1.0f},
        Case{SDL_CONTROLLER_AXIS_LEFTY, -32767, GamepadAxis::LeftY, 1.0f},
        Case{SDL_CONTROLLER_AXIS_RIGHTX, 32767, GamepadAxis::RightX, 1.0f},
        Case{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000, GamepadAxis::RightTrigger, 0.0f},
        Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, GamepadAxis::LeftTrigger, 1.0f}}) {
    // The rows share one backend, so each event has to replace the last value of its axis. No
    // controller was opened; the event alone is enough.
    EXPECT_TRUE(backend.handleEvent(axis(c.sdlAxis, c.raw)));
    EXPECT_NEAR(backend.gamepad().axis(c.axis), c.expected, 1e-3f)
        << gamepadAxisName(c.axis) << " " << c.raw;
  }
}

// Builds its own backend, as the settings are passed at construction and the fixture uses the
// defaults. Both values would come out the other way there: 0.4 is outside a stick deadzone of
// 0.2, and 1000 / 32767 is inside a trigger deadzone of 0.05.
TEST(SdlEventsSettings, DeadzoneComesFromTheSettings) {
  SdlInputSettings settings;
  settings.deadzones = {.stick = 0.5f, .trigger = 0.0f};
  SdlInputBackend backend{800, 600, settings};
  backend.handleEvent(axis(SDL_CONTROLLER_AXIS_LEFTX, 13107));  // 0.4
  EXPECT_EQ(backend.gamepad().axis(GamepadAxis::LeftX), 0.0f);
  backend.handleEvent(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1000));
  EXPECT_GT(backend.gamepad().leftTrigger(), 0.0f);
}

TEST_F(SdlEvents, ControllerButtonsHaveEdgesAndUnpluggingReleasesThem) {
  backend.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  // The trigger is pulled so that the zero after unplugging shows a reset.
  backend.handleEvent(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  EXPECT_TRUE(backend.gamepad().buttonPressed(GamepadButton::A));
  backend.beginFrame();
  EXPECT_TRUE(backend.gamepad().buttonHeld(GamepadButton::A));
  EXPECT_FALSE(backend.gamepad().buttonPressed(GamepadButton::A));

  // An unplugged controller sends no more button-up events, so its removal must release what it
  // held, with a release edge, or the button would stay down for good.
  SDL_Event removed = blank(SDL_CONTROLLERDEVICEREMOVED);
  removed.cdevice.which = 0;
  backend.handleEvent(removed);
  EXPECT_TRUE(backend.gamepad().buttonReleased(GamepadButton::A));
  EXPECT_FALSE(backend.gamepad().buttonHeld(GamepadButton::A));
  EXPECT_EQ(backend.gamepad().rightTrigger(), 0.0f);
  EXPECT_FALSE(backend.gamepad().connected);
}

TEST_F(SdlEvents, AControllerThatCannotOpenIsReportedNotKept) {
  // The sink has to exist before the event is handled, or the message would be logged with nothing
  // to capture it.
  log::CaptureSink sink;
  SDL_Event added = blank(SDL_CONTROLLERDEVICEADDED);
  // For an added controller SDL passes a device index, not the instance id used by later events.
  // No device has that index here, as SDL was not initialized, so opening it fails.
  added.cdevice.which = 42;
  backend.handleEvent(added);
  EXPECT_EQ(backend.controllerCount(), 0u);
  EXPECT_FALSE(backend.gamepad().connected);
  EXPECT_TRUE(sink.contains("cannot open game controller 42"));
}

TEST_F(SdlEvents, LosingFocusReleasesEverythingHeld) {
  backend.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  backend.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 3, 4));
  backend.handleEvent(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  backend.handleEvent(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
  // A new frame clears the press edges, so the releases checked below belong to the loss of focus.
  backend.beginFrame();
  // Releases that happen while another window has the focus may not arrive, so everything held is
  // let go at once. The releases show up as ordinary edges, and game code needs no special case.
  EXPECT_TRUE(backend.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST)));
  EXPECT_TRUE(backend.keyReleased(Key::Up));
  EXPECT_FALSE(backend.keyHeld(Key::Up));
  EXPECT_TRUE(backend.gamepad().buttonReleased(GamepadButton::B));
  for (const Pointer& p : backend.pointers()) EXPECT_TRUE(p.wentUp && !p.held) << p.id;
  // The finger's late lift after focus came back changes nothing.
  EXPECT_FALSE(backend.handleEvent(finger(SDL_FINGERUP, 5, 0.1f, 0.1f)));
  // The late lift must not have brought the finger back, so the next frame starts with no
  // pointers.
  backend.beginFrame();
  EXPECT_TRUE(backend.pointers().empty());
}

TEST_F(SdlEvents, WithoutASensorTiltComesFromTheKeys) {
  EXPECT_FALSE(backend.hasAccelerometer());
  // The reading would be a full tilt on x. With no sensor opened it is refused, and the
  // acceleration stays at rest.
  SDL_Event reading = blank(SDL_SENSORUPDATE);
  reading.sensor.data[0] = SDL_STANDARD_GRAVITY;
  EXPECT_FALSE(backend.handleEvent(reading));
  EXPECT_EQ(backend.acceleration(), kRestingAcceleration);

  backend.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_Q));
  // Sixty steps of 1/60 add up to one second, within which a held key must bring the tilt almost
  // to its end.
  for (int frame = 0; frame < 60; ++frame) backend.update(1.0f / 60.0f);
  EXPECT_LT(backend.acceleration().x, -0.99f);
  // Q is let go before the right stick is pushed, so the two do not work against each other. The
  // stick then has one second to carry the tilt from the far left to the far right.
  backend.handleEvent(key(SDL_KEYUP, SDL_SCANCODE_Q));
  backend.handleEvent(axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  for (int frame = 0; frame < 60; ++frame) backend.update(1.0f / 60.0f);
  EXPECT_GT(backend.acceleration().x, 0.99f);
}

}  // namespace
}  // namespace qv::input
