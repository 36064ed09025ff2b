/*
 * Switches between two line nodes according to lit_. The first frame applies the starting state,
 * and after that setLit touches the nodes only on a change.
 */
#include "gameplay/bay_lines.h"

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

void BayLines::onFirstFrame() {
  show();
}

void BayLines::setLit(bool lit) {
  if (lit == lit_) return;
  lit_ = lit;
  show();
}

void BayLines::show() {
  // Each node is looked up separately, so one missing set does not stop the other.
  if (auto* lines = requireNode(ref_lines, "ref_lines", *this, warnings_)) lines->setShown(!lit_);
  if (auto* lines = requireNode(ref_lines_lit, "ref_lines_lit", *this, warnings_)) {
    lines->setShown(lit_);
  }
}

void BayLines::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<BayLines>("BayLines")
      .field("ref_lines", &BayLines::ref_lines)
      .field("ref_lines_lit", &BayLines::ref_lines_lit);
}

}  // namespace quorvale
