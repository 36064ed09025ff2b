#pragma once
// The status HUD a mission may carry beside the gameplay HUD: a health bar, the repair-kit
// button with its count and a hint, wired to the status HUD's own operations, and sharing the
// gameplay HUD's pause, result and loading panels (its back-key pause shows the same panel the
// pause button does).

#include <nlohmann/json.hpp>

namespace qv::levelgen {

// The node, named "StatusHud", for a scene whose gameplay HUD is the node "/HUD".
nlohmann::ordered_json statusHudNode();

}  // namespace qv::levelgen
