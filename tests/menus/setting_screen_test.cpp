// The settings dialog: the three steering modes with their stored numbers and flags, the stored
// mode applied once at start, the sound and music toggles with the global pause, and the
// sensitivity slider.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/saved_state_keys.h"
#include "menus/setting_screen.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vehicle_settings.h"
#include "ui/ui_world.h"

namespace quorvale {
namespace {

using testing::menuScene;
using testing::UiWorld;

// Starts with a comma because it continues a list of nodes. The Slider's onValueChanged entry is
// the path by which a new slider value reaches Setting_Screen, so its target must match the
// dialog's place under /Canvas. The three markers carry no shown setting and start visible, which
// is why a dialog without a valid stored mode reads "111".
const char* kDialog = R"(, {"name": "Settings", "components": [{"type": "Setting_Screen",
      "Sound_btn": "Sound", "Music_btn": "Music", "OnSprite": "on", "OffSprite": "off",
      "ref_steering": "WheelMark", "ref_Tilt": "TiltMark", "ref_Buttons": "ButtonsMark",
      "sensitivity_Slider": "Slider"}],
    "children": [
      {"name": "Sound", "components": [{"type": "Image"}]},
      {"name": "Music", "components": [{"type": "Image"}]},
      {"name": "WheelMark"}, {"name": "TiltMark"}, {"name": "ButtonsMark"},
      {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider",
        "minValue": 0.1, "maxValue": 1, "onValueChanged": [
          {"target": "/Canvas/Settings", "call": "Setting_Screen.Set_Sensitivity"}]}]}]})";

class SettingsTest : public ::testing::Test {
 protected:
  // The vehicle package's flags as its own set-up leaves them before the dialog starts.
  void open(bool tilt = true, bool wheel = true) {
    // The flags are set before the scene is loaded, so the dialog finds them in place when it
    // starts and can only change them from there.
    auto flags = qv::vehicle::VehicleSettings::fetch(*w.game.world);
    flags->steerByTilt = tilt;
    flags->steerByWheel = wheel;
    w.load(menuScene("", kDialog));
    w.frame();
  }
  Setting_Screen& dialog() { return w.component<Setting_Screen>("/Canvas/Settings"); }
  qv::vehicle::VehicleSettings& flags() {
    // Expects the settings to exist already, which open() sees to through fetch, so call open()
    // first.
    return *qv::vehicle::VehicleSettings::find(*w.game.world);
  }
  // One digit for each marker in the order buttons, tilt, wheel, with 1 for shown. For example,
  // "010" means that only the tilt marker is visible.
  std::string markers() {
    std::string out;
    for (const char* m : {"ButtonsMark", "TiltMark", "WheelMark"}) {
      out += w.shown(std::string("/Canvas/Settings/") + m) ? '1' : '0';
    }
    return out;
  }
  std::string sprite(const char* button) {
    return w.component<qv::ui::Image>(std::string("/Canvas/Settings/") + button).sprite.name;
  }
  // Keeps a missing key apart from a stored number, so a test can tell that nothing was written
  // from a written 0.
  std::optional<std::int32_t> controls() {
    if (!w.game.prefs->has(keys::kControls)) return std::nullopt;
    return w.game.prefs->getInt(keys::kControls, -1);
  }
  // A press on a switch is not finished when ButtonClicked returns. The toggle tests run these
  // eight frames before they look at the preferences, sprites, pause or clicks.
  void afterClick() { w.frames(8); }

  UiWorld w;
};

// One steering button and the whole state expected after pressing it. The same tilt and wheel
// values also give the opposite starting flags.
struct ModeCase {
  void (Setting_Screen::*press)();
  std::int32_t stored;
  bool tilt;
  bool wheel;
  const char* markers;  // buttons, tilt, wheel
  bool logsTilt;
};

class SteeringModeTest : public SettingsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SteeringModeTest, APressStoresTheDialogsNumberAndSetsTheFlags) {
  // Opens with both flags reversed, so the press has to change each of them. For Tilt, which ends
  // with tilt on and wheel off, the dialog opens with tilt off and wheel on.
  open(!GetParam().tilt, !GetParam().wheel);
  // Created after open(), so the log holds only what the press writes.
  qv::log::CaptureSink log;
  (dialog().*GetParam().press)();
  EXPECT_EQ(controls(), GetParam().stored);
  EXPECT_EQ(flags().steerByTilt, GetParam().tilt);
  EXPECT_EQ(flags().steerByWheel, GetParam().wheel);
  EXPECT_EQ(markers(), GetParam().markers);
  EXPECT_EQ(log.contains("Tilt Option Selected"), GetParam().logsTilt);
}

// The stored numbers are 1 for buttons, 2 for tilt and 3 for the wheel. Buttons clears both flags,
// the other two set just their own, and only Tilt writes the log line.
INSTANTIATE_TEST_SUITE_P(
    Modes, SteeringModeTest,
    ::testing::Values(ModeCase{&Setting_Screen::Buttons, 1, false, false, "100", false},
                      ModeCase{&Setting_Screen::Tilt, 2, true, false, "010", true},
                      ModeCase{&Setting_Screen::Steering, 3, false, true, "001", false}));

// The stored field is both the input and the value expected afterwards, because applying a mode at
// start must not rewrite it.
struct StoredModeCase {
  std::optional<std::int32_t> stored;
  const char* markers;
  bool tilt;
  bool wheel;
};

class StoredModeTest : public SettingsTest, public ::testing::WithParamInterface<StoredModeCase> {};

TEST_P(StoredModeTest, TheStoredModeIsAppliedOnceWithoutTheTiltLine) {
  // Without a value the key is left absent, which is a different case from a stored 0.
  if (GetParam().stored) w.game.prefs->setInt(keys::kControls, *GetParam().stored);
  // Created before open(), unlike in the press test, because a line from applying the stored mode
  // would be written while the dialog starts.
  qv::log::CaptureSink log;
  open(true, true);
  EXPECT_EQ(markers(), GetParam().markers);
  EXPECT_EQ(flags().steerByTilt, GetParam().tilt);
  EXPECT_EQ(flags().steerByWheel, GetParam().wheel);
  EXPECT_EQ(controls(), GetParam().stored);
  EXPECT_FALSE(log.contains("Tilt Option Selected"));
}

// An absent key, 0 and 7 name no mode, so the markers stay at "111" and both flags keep the true
// that open() gave them. The values 1 to 3 lead to the same markers and flags as the matching
// button presses.
INSTANTIATE_TEST_SUITE_P(Stored, StoredModeTest,
                         ::testing::Values(StoredModeCase{std::nullopt, "111", true, true},
                                           StoredModeCase{0, "111", true, true},
                                           StoredModeCase{7, "111", true, true},
                                           StoredModeCase{1, "100", false, false},
                                           StoredModeCase{2, "010", true, false},
                                           StoredModeCase{3, "001", false, true}));

TEST_F(SettingsTest, TheStoredModeIsNotAppliedAgainOnTheNextShow) {
  w.game.prefs->setInt(keys::kControls, 3);
  open();
  dialog().Tilt();
  w.node("/Canvas/Settings").setShown(false);
  w.frame();
  w.node("/Canvas/Settings").setShown(true);
  w.frame();
  EXPECT_EQ(markers(), "010");
}

TEST_F(SettingsTest, SoundOffIsSilentAndPausesAndSoundOnClicksAndResumes) {
  open();
  // Taken after opening, so the checks count only the clicks of the presses that follow.
  const std::size_t clicks = w.clicks();
  dialog().ButtonClicked("Sound");
  afterClick();
  EXPECT_EQ(w.clicks(), clicks + 1);  // the press's own click, heard before the switch
  // The stored value is 1 for off and 0 for on. The -1 default makes a missing key fail either
  // check.
  EXPECT_EQ(w.game.prefs->getInt(keys::kSoundValue, -1), 1);
  EXPECT_TRUE(w.audio.globalPaused());
  EXPECT_EQ(sprite("Sound"), "off");
  EXPECT_EQ(sprite("Music"), "on");
  dialog().ButtonClicked("Sound");
  afterClick();
  EXPECT_EQ(w.clicks(), clicks + 2);  // no press click; the one after switching on
  EXPECT_EQ(w.game.prefs->getInt(keys::kSoundValue, -1), 0);
  EXPECT_FALSE(w.audio.globalPaused());
  EXPECT_EQ(sprite("Sound"), "on");
}

class QuickToggleTest : public SettingsTest, public ::testing::WithParamInterface<const char*> {};

// No frame runs between the two presses, so the second arrives while the first is still being
// handled. The result must be as if both had taken full effect: 0 stored, no pause and the "on"
// sprite.
TEST_P(QuickToggleTest, TwoQuickClicksLeaveTheSwitchAsItWas) {
  open();
  dialog().ButtonClicked(GetParam());
  dialog().ButtonClicked(GetParam());
  afterClick();
  // The parameter is at once the button's name, the image node's name and the choice of key. It is
  // turned into a std::string because comparing two char pointers would compare addresses, not
  // text.
  const auto key = std::string(GetParam()) == "Sound" ? keys::kSoundValue : keys::kMusicValue;
  EXPECT_EQ(w.game.prefs->getInt(key, -1), 0);
  EXPECT_FALSE(w.audio.globalPaused());
  EXPECT_EQ(sprite(GetParam()), "on");
}

INSTANTIATE_TEST_SUITE_P(Switches, QuickToggleTest, ::testing::Values("Sound", "Music"));

TEST_F(SettingsTest, MusicOffStopsTheMusicAndSilencesTheClicksToo) {
  open();
  auto& music = w.component<qv::audio::AudioSource>("/Sound");
  // The music is started here so that isPlaying() being false later is the work of the press.
  music.Play();
  dialog().ButtonClicked("Music");
  afterClick();
  EXPECT_EQ(w.game.prefs->getInt(keys::kMusicValue, -1), 1);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(w.audio.globalPaused());
  EXPECT_EQ(sprite("Music"), "off");
  // Counts heard clicks, not requested ones. "Other" names neither switch, so its press changes no
  // setting, and with the global pause still on the count must stay the same.
  const std::size_t heard = w.heardClicks();
  dialog().ButtonClicked("Other");
  afterClick();
  EXPECT_EQ(w.heardClicks(), heard);
}

TEST_F(SettingsTest, TheSliderShowsTheStoredSensitivityAndStoresItsNewValue) {
  open();
  auto& slider = w.component<qv::ui::Slider>("/Canvas/Settings/Slider");
  // Nothing is stored yet, so 0.5 is the dialog's own default. The next check makes sure that
  // placing the slider there did not write the preference through onValueChanged.
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  EXPECT_FALSE(w.game.prefs->has(keys::kRotationSensitivity));  // showing stores nothing
  slider.setValue(0.8f);
  EXPECT_FLOAT_EQ(w.game.prefs->getFloat(keys::kRotationSensitivity, 0.0f), 0.8f);
  // Changes the preference behind the slider's back, which still stands at 0.8. Showing the dialog
  // again must read the 0.3, and no frame runs before the check, so the refresh has to happen
  // within setShown itself.
  w.game.prefs->setFloat(keys::kRotationSensitivity, 0.3f);
  dialog().Cancel_Button();
  EXPECT_FALSE(w.shown("/Canvas/Settings"));
  w.node("/Canvas/Settings").setShown(true);
  EXPECT_FLOAT_EQ(slider.value(), 0.3f);
}

}  // namespace
}  // namespace quorvale
