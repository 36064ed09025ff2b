#pragma once
// Every clip the game plays, one function each. Recipes return raw signals; the catalog masters
// them (level, edges) before they are written.

#include "soundgen/signal.h"

namespace qv::soundgen {

// Interface
[[nodiscard]] Signal makeClick();
[[nodiscard]] Signal makeCoin();
[[nodiscard]] Signal makeUnlock();
[[nodiscard]] Signal makePurchase();
[[nodiscard]] Signal makeError();

// Stingers
[[nodiscard]] Signal makeSplash();
[[nodiscard]] Signal makeLevelComplete();
[[nodiscard]] Signal makeLevelFailed();

// Music loops
[[nodiscard]] Stereo makeMenuMusic();
[[nodiscard]] Stereo makeGameplayMusic();

// Referee and voice-over stand-ins
[[nodiscard]] Signal makeWhistle(int variant);
[[nodiscard]] Signal makeVoice(int variant);

// The car
[[nodiscard]] Signal makeEngineLoop();
[[nodiscard]] Signal makeCollisionThump();
[[nodiscard]] Signal makeTyreSqueal();
[[nodiscard]] Signal makeParkingBeep();
// The sensors' steady tone when an obstacle is very close: the beep's pitch, made to loop.
[[nodiscard]] Signal makeParkingTone();
[[nodiscard]] Signal makeHorn();

}  // namespace qv::soundgen
