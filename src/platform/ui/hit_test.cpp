/*
 * Relies on the layout's order: walking the entries backwards meets the topmost first, and a
 * subtree is one contiguous range, so two comparisons tell whether an entry belongs to the modal
 * node.
 */
#include "platform/ui/hit_test.h"

namespace qv::ui {

bool blockedByModal(const UiLayout& layout, std::uint32_t entry) {
  if (!layout.topModal) return false;
  const std::uint32_t modal = *layout.topModal;
  return entry < modal || entry >= layout.entries[modal].subtreeEnd;
}

HitResult hitTest(const UiLayout& layout, glm::vec2 windowPoint) {
  HitResult result;
  scene::Node* modalNode = layout.topModal ? layout.entries[*layout.topModal].node : nullptr;
  for (std::size_t i = layout.entries.size(); i-- > 0;) {
    const LayoutEntry& e = layout.entries[i];
    if (!e.hittable || !entryContains(e, windowPoint)) continue;
    const auto index = static_cast<std::uint32_t>(i);
    // The topmost hittable entry under the point decides. If it is blocked the search ends, even
    // when an entry of the dialog lies beneath it.
    if (blockedByModal(layout, index)) break;
    result.entry = index;
    result.node = e.node;
    return result;
  }
  // Nothing of the dialog was hit: outside it, or on a bare part of it; either way swallowed.
  result.blockedBy = modalNode;
  return result;
}

std::optional<std::uint32_t> receiverOf(const UiLayout& layout, std::uint32_t entry) {
  // The index is signed because a negative parent ends the climb.
  for (std::int32_t i = static_cast<std::int32_t>(entry); i >= 0; i = layout.entries[i].parent) {
    if (layout.entries[static_cast<std::size_t>(i)].target) return static_cast<std::uint32_t>(i);
  }
  return std::nullopt;
}

}  // namespace qv::ui
