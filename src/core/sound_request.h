#pragma once
// Requests to the sound controller from code below the menus layer, which owns it: the
// settings accessor (the click after the sound switch, the music after the music switch), and
// the screens, HUDs and level setup of the layers that may not depend on the menus.
//
// The sound controller installs its handler when it is constructed; requestSound() then reaches
// the registered controller (Game_Controller::ref_soundController) through it. Each request
// behaves as the controller's own operation, sound and music switches included.

namespace quorvale {

class Sound_Controller;

enum class SoundRequest {
  buttonClick,  // _BtnSound
  startMusic,   // Play_backGroundMusic
  stopMusic,    // stops the music source
  whistle,      // play_whistle_fishes
  voiceOver,    // playVoiceOvers
  listenerOn,   // enables the audio listener on the controller's node
  listenerOff,  // disables it (a gameplay scene brings its own)
};

using SoundRequestHandler = void (*)(Sound_Controller&, SoundRequest);

void installSoundRequestHandler(SoundRequestHandler handler);

// Passes `request` to the registered sound controller if it is alive. False when there is none
// (no menu scene has run yet, or its controller was destroyed): the request is dropped.
bool requestSound(SoundRequest request);

}  // namespace quorvale
