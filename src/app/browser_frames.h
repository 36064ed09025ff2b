#pragma once
// The web build's frame loop: the browser's animation callback runs the game's frame step.

#include <functional>

namespace qv::app {

// Hands `frame` to the browser, which calls it once per animation frame until it returns
// false. Returns to the browser at once (the C++ stack is unwound without destructors, so
// whatever `frame` reaches stays alive).
void runBrowserFrames(std::function<bool()> frame);

}  // namespace qv::app
