#pragma once
// The game keeps some state for the whole process: the single instances that survive scene
// loads and the event hubs' listener lists. Test binaries run many worlds one after another in
// one process, so every class that keeps such state can be cleared between cases.
//
// Test-only: the game never calls resetProcessStatics(); a running game that did would lose its
// game controller, its settings accessor and every subscribed listener.

namespace quorvale {

// Classes of the layers above the core (the sound controller, the screens) add their own
// clearing step here the first time they set process-wide state. Adding one twice keeps one.
void registerStaticsReset(void (*reset)());

// Clears the core's own process-wide state, then runs every registered step.
void resetProcessStatics();

}  // namespace quorvale
