#pragma once
// Which node a window point lands on. The topmost entry that takes hits wins: the highest
// canvas first, then the last in tree order. Only shown nodes count, and only nodes with an
// enabled pointer target or an enabled graphic with `raycastTarget`. While a modal blocker is
// shown, a point landing anywhere outside the blocker's subtree is swallowed.

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

#include "platform/ui/ui_layout.h"

namespace qv::ui {

struct HitResult {
  std::optional<std::uint32_t> entry;  // the entry hit
  scene::Node* node = nullptr;         // its node
  scene::Node* blockedBy = nullptr;    // the modal node that swallowed the point
  // The UI took the point (the game view behind should not react to it).
  [[nodiscard]] bool overUi() const { return node || blockedBy; }
};

HitResult hitTest(const UiLayout& layout, glm::vec2 windowPoint);

// The entry whose pointer target takes a hit on `entry`: itself or the nearest ancestor with
// a target (a button's icon passes the tap to the button). Nullopt when none.
std::optional<std::uint32_t> receiverOf(const UiLayout& layout, std::uint32_t entry);

// Whether a shown modal blocker keeps pointers away from `entry`.
bool blockedByModal(const UiLayout& layout, std::uint32_t entry);

}  // namespace qv::ui
