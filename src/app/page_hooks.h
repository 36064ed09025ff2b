#pragma once
// The web build's window into the running game for the page and its browser tests: where a
// UI node is on screen, its text, a node's position, a stored value and the scene's name, read
// through the same queries the input-script runner uses.

namespace qv::scene {
class World;
}

namespace qv::app {

class GameServices;

// Makes the running game answer the page's queries (qv_* functions exported to JavaScript).
void exposeToPage(scene::World& world, GameServices& services);

}  // namespace qv::app
