/*
 * Checks the menu's sound controller from the outside: a test loads a scene whose node carries it,
 * makes a call and compares the clips that the world's audio recorded as play, one-shot and stop
 * events. Calls reach the controller directly, through the setters on Constants, or through
 * requestSound as lower layers use it. The two switches are the stored integers SoundValue and
 * MusicValue, so tests change the prefs and not the controller. Loading a scene is what makes the
 * controller available through Game_Controller::Instance(), so that has to come before the first
 * use.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/sound_request.h"
#include "menu_world.h"
#include "menus/sound_controller.h"
#include "platform/log/log.h"

namespace quorvale {
namespace {

using qv::audio::EventKind;
using Clips = std::vector<std::string>;

// The constructor loads the scene, so a test body starts with a live controller and no play event
// recorded. source() reads the first recorded event, so it may be called only after something has
// played and not straight after clearEvents().
class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    menu.game.writeScene("Main_MenuS", testing::sceneWith(testing::kSoundNode));
    menu.game.loadScene("Main_MenuS");
  }
  // Looked up on every call instead of being kept, so that after a reload it gives whichever
  // controller is registered then. The reload test compares addresses on this basis.
  Sound_Controller& sound() { return *Game_Controller::Instance().ref_soundController.get(); }
  Constants& constants() { return *Game_Controller::Instance().ref_Constants.get(); }
  // The source the controller plays on, known from the first event that used it.
  qv::audio::SourceId source() const { return menu.audio.events().front().source; }
  // An empty value erases the key, which is a different case from a stored 0: the reader then
  // falls back to its default.
  void storeSwitch(const char* key, std::optional<std::int32_t> value) {
    if (value) {
      menu.game.prefs->setInt(key, *value);
    } else {
      menu.game.prefs->erase(key);
    }
  }

  testing::MenuWorld menu;
};

TEST_F(SoundTest, AOneShotPlaysOverTheMusicWithoutStoppingIt) {
  sound().Play_backGroundMusic();
  sound()._BtnSound();
  EXPECT_EQ(menu.clips(EventKind::play), Clips{"menu_music"});
  EXPECT_EQ(menu.clips(EventKind::oneShot), Clips{"click"});
  EXPECT_TRUE(menu.clips(EventKind::stop).empty());
  // The click shares the music's source, yet the current clip must still be the music; a click
  // started with a plain play would have replaced it.
  EXPECT_EQ(menu.audio.currentClip(source()), "menu_music");
  EXPECT_EQ(menu.audio.oneShotsPlaying(source()), 1u);
  EXPECT_TRUE(menu.audio.events().back().heard);
}

TEST_F(SoundTest, EachStartOfTheMusicRestartsItEvenWhilePlaying) {
  sound().Play_backGroundMusic();
  menu.audio.advanceTime(10.0);
  sound().Play_backGroundMusic();
  // The second play event is the proof of a restart. The current clip alone would read the same if
  // the second call had been ignored.
  EXPECT_EQ(menu.clips(EventKind::play), (Clips{"menu_music", "menu_music"}));
  EXPECT_EQ(menu.audio.currentClip(source()), "menu_music");
}

// The turn moves on only when a clip really plays. For {0, 1, 1, 0, 0} the calls give w0, nothing,
// nothing, w1, w2; a turn that also advanced while muted would give w0, w0, w1. After the last
// clip it wraps to the first, which the fourth whistle and the third voice-over show.
TEST(SoundTurns, ClipsPlayInTurnAndTheTurnWaitsWhileSoundIsOff) {
  struct Row {
    const char* what;
    void (Sound_Controller::*play)();
    std::vector<std::int32_t> soundValueAtEachCall;
    Clips played;
  };
  const Row rows[] = {
      {"whistles", &Sound_Controller::play_whistle_fishes, {0, 0, 0, 0}, {"w0", "w1", "w2", "w0"}},
      {"whistles, off", &Sound_Controller::play_whistle_fishes, {1, 2, -1, 0}, {"w0"}},
      {"whistles, off midway",
       &Sound_Controller::play_whistle_fishes,
       {0, 1, 1, 0, 0},
       {"w0", "w1", "w2"}},
      {"voice-overs", &Sound_Controller::playVoiceOvers, {0, 0, 0}, {"v0", "v1", "v0"}},
  };
  for (const Row& row : rows) {
    // Each row needs its own world because the turn lives on in the controller: after the first
    // row's four whistles the next one would be w1, and the second row expects w0.
    testing::MenuWorld fresh;
    fresh.game.writeScene("Main_MenuS", testing::sceneWith(testing::kSoundNode));
    fresh.game.loadScene("Main_MenuS");
    Sound_Controller& controller = *Game_Controller::Instance().ref_soundController.get();
    for (std::int32_t value : row.soundValueAtEachCall) {
      fresh.game.prefs->setInt("SoundValue", value);
      (controller.*row.play)();
    }
    EXPECT_EQ(fresh.clips(EventKind::oneShot), row.played) << row.what;
  }
}

TEST_F(SoundTest, OnlyAStoredZeroOrNoValueSwitchesSoundAndMusicOn) {
  struct Row {
    std::optional<std::int32_t> stored;
    bool on;
  };
  // Any value but 0 means off, negative ones included, and a missing key counts as on. Both
  // switches get the same value, but the click answers to SoundValue and the music to MusicValue.
  const Row rows[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, false}, {-1, false}};
  for (const Row& row : rows) {
    // Events pile up over the rows, so they are cleared for the counts below to cover this row
    // alone.
    menu.audio.clearEvents();
    storeSwitch("SoundValue", row.stored);
    storeSwitch("MusicValue", row.stored);
    sound()._BtnSound();
    sound().Play_backGroundMusic();
    // The 99 only labels the row that has no stored value in a failure message.
    EXPECT_EQ(menu.clips(EventKind::oneShot).size(), row.on ? 1u : 0u) << row.stored.value_or(99);
    EXPECT_EQ(menu.clips(EventKind::play).size(), row.on ? 1u : 0u) << row.stored.value_or(99);
  }
}

// The switch is looked at by the named effects such as _BtnSound and not by this call, so a caller
// that should stay quiet has to check the switch itself.
TEST_F(SoundTest, APlainOneShotIgnoresTheSoundSwitch) {
  menu.game.prefs->setInt("SoundValue", 1);
  sound().ref_play_one_shot(qv::ClipRef{"horn"});
  EXPECT_EQ(menu.clips(EventKind::oneShot), Clips{"horn"});
}

TEST_F(SoundTest, TheSoundSwitchClicksOnlyWhenItIsTurnedOn) {
  struct Row {
    std::int32_t given;
    bool click;
  };
  // The rows run on one store, so each 0 follows a nonzero value and is a real change from off to
  // on. 7 and -1 count as off just like 1.
  const Row rows[] = {{1, false}, {0, true}, {7, false}, {0, true}, {-1, false}};
  for (const Row& row : rows) {
    menu.audio.clearEvents();
    constants()._Set_Sound_Status(row.given);
    EXPECT_EQ(menu.clips(EventKind::oneShot), row.click ? Clips{"click"} : Clips{}) << row.given;
  }
}

TEST_F(SoundTest, TheMusicSwitchStopsAndStartsTheMenuMusic) {
  sound().Play_backGroundMusic();
  ASSERT_EQ(menu.audio.currentClip(source()), "menu_music");
  constants()._Set_Music_Status(2);
  // The setter stores 1 for the 2 it was given, so the key holds a plain on or off value.
  EXPECT_EQ(menu.game.prefs->getInt("MusicValue"), 1);
  EXPECT_EQ(menu.clips(EventKind::stop), Clips{"menu_music"});
  EXPECT_FALSE(menu.audio.isPlaying(source()));
  constants()._Set_Music_Status(0);
  // The default of 9 tells a stored 0 from a missing key, which would otherwise look alike.
  EXPECT_EQ(menu.game.prefs->getInt("MusicValue", 9), 0);
  EXPECT_EQ(menu.clips(EventKind::play), (Clips{"menu_music", "menu_music"}));
  EXPECT_EQ(menu.audio.currentClip(source()), "menu_music");
}

// The first controller outlives the scene it came from, and each later load brings a second sound
// node that has to give way. If the newcomer won, pointers held to the first would dangle; if both
// stayed, there would be two sources and two listeners.
TEST_F(SoundTest, LoadingTheMenuAgainKeepsTheFirstController) {
  Sound_Controller* first = &sound();
  for (int load = 0; load < 2; ++load) {
    menu.game.loadScene("Main_MenuS");
    // The frame lets the removal of the copy finish before anything is counted.
    menu.game.frame();
  }
  EXPECT_EQ(menu.game.world->findComponents<Sound_Controller>().size(), 1u);
  EXPECT_EQ(menu.game.world->findComponents<qv::audio::AudioSource>().size(), 1u);
  EXPECT_EQ(&sound(), first);
  EXPECT_EQ(menu.audio.listenerCount(), 1) << "the copies' listeners went with their nodes";
  sound().Play_backGroundMusic();
  EXPECT_EQ(menu.clips(EventKind::play), Clips{"menu_music"});
  EXPECT_TRUE(menu.audio.events().back().heard);
}

TEST_F(SoundTest, RequestsFromLowerLayersActAsTheControllersOwnOperations) {
  struct Row {
    SoundRequest request;
    EventKind kind;
    Clips clips;
    int listeners;
  };
  // The order of the rows matters: stopMusic can name a clip only because startMusic ran just
  // before it, and listenerOn has to bring the count back from the 0 that listenerOff left.
  // Clearing the events does not stop what is playing.
  const Row rows[] = {
      {SoundRequest::buttonClick, EventKind::oneShot, {"click"}, 1},
      {SoundRequest::whistle, EventKind::oneShot, {"w0"}, 1},
      {SoundRequest::voiceOver, EventKind::oneShot, {"v0"}, 1},
      {SoundRequest::startMusic, EventKind::play, {"menu_music"}, 1},
      {SoundRequest::stopMusic, EventKind::stop, {"menu_music"}, 1},
      {SoundRequest::listenerOff, EventKind::play, {}, 0},
      {SoundRequest::listenerOn, EventKind::play, {}, 1},
  };
  for (const Row& row : rows) {
    menu.audio.clearEvents();
    EXPECT_TRUE(requestSound(row.request));
    EXPECT_EQ(menu.clips(row.kind), row.clips) << static_cast<int>(row.request);
    EXPECT_EQ(menu.audio.listenerCount(), row.listeners) << static_cast<int>(row.request);
  }
  menu.game.prefs->setInt("SoundValue", 1);
  menu.audio.clearEvents();
  requestSound(SoundRequest::buttonClick);
  EXPECT_TRUE(menu.audio.events().empty()) << "the sound switch still applies";
}

// The return value tells whether a live controller took the request, not whether a sound was
// heard. It is false both before a scene is loaded and after the controller's node is gone, so
// lower layers may ask at any time.
TEST(SoundRequests, WithoutALiveControllerARequestIsDropped) {
  testing::MenuWorld menu;
  EXPECT_FALSE(requestSound(SoundRequest::buttonClick));
  menu.game.writeScene("Main_MenuS", testing::sceneWith(testing::kSoundNode));
  menu.game.loadScene("Main_MenuS");
  EXPECT_TRUE(requestSound(SoundRequest::buttonClick));
  Game_Controller::Instance().ref_soundController->node().destroy();
  // As with the copies above, the destroyed node is given a frame to go before the next request.
  menu.game.frame();
  EXPECT_FALSE(requestSound(SoundRequest::buttonClick));
}

// Without Constants in the scene the switches cannot be read, and the controller then stays
// silent, music included, instead of taking sound as on.
TEST(SoundWithoutSettings, EffectsNeedTheSettingsAccessor) {
  testing::MenuWorld menu;
  menu.game.writeScene("Bare", testing::sceneWith(R"({"name": "Sound", "components": [
      {"type": "AudioSource", "clip": "menu_music"},
      {"type": "Sound_Controller", "ButtonSound": "click", "ref_whistles": ["w0", "w1"]}]})"));
  menu.game.loadScene("Bare");
  Sound_Controller& sound = *Game_Controller::Instance().ref_soundController.get();
  qv::log::CaptureSink log;
  sound._BtnSound();
  sound.play_whistle_fishes();
  sound.Play_backGroundMusic();
  EXPECT_TRUE(menu.audio.events().empty());
  EXPECT_TRUE(log.contains("no settings accessor is registered"));

  // Adding the component to the running world is enough to register it; no reload is needed. The
  // whistle that follows is w0, so the refused call before it did not use up a turn.
  menu.game.world->createNode("Settings").addComponent<Constants>();
  sound.play_whistle_fishes();
  EXPECT_EQ(menu.clips(EventKind::oneShot), Clips{"w0"}) << "the turn had not moved";
}

TEST(SoundWithoutSource, AControllerWithoutAnAudioSourceWarnsAndStaysSilent) {
  testing::MenuWorld menu;
  // The sink is set up before the load because the warning comes while the scene loads, not when a
  // sound is asked for.
  qv::log::CaptureSink log;
  menu.game.writeScene("Bare", testing::sceneWith(R"({"name": "Sound", "components": [
      {"type": "Sound_Controller", "ButtonSound": "click"}, {"type": "Constants"}]})"));
  menu.game.loadScene("Bare");
  EXPECT_TRUE(log.contains("there is no AudioSource on its node"));
  Sound_Controller& sound = *Game_Controller::Instance().ref_soundController.get();
  sound._BtnSound();
  sound.Play_backGroundMusic();
  sound.ref_play_one_shot(qv::ClipRef{"horn"});
  EXPECT_TRUE(menu.audio.events().empty());
}

// An empty list has no clip to take a turn, so the call has to stop before it picks one; it warns
// and records no event.
TEST(SoundWithEmptyLists, PlayingInTurnFromAnEmptyListWarns) {
  testing::MenuWorld menu;
  menu.game.writeScene("Bare", testing::sceneWith(R"({"name": "Sound", "components": [
      {"type": "AudioSource"}, {"type": "Sound_Controller"}, {"type": "Constants"}]})"));
  menu.game.loadScene("Bare");
  qv::log::CaptureSink log;
  Game_Controller::Instance().ref_soundController->playVoiceOvers();
  EXPECT_TRUE(log.contains("no voice-over clips are set up"));
  EXPECT_TRUE(menu.audio.events().empty());
}

}  // namespace
}  // namespace quorvale
