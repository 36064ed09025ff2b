#pragma once
// BayLines: the painted lines of a parking bay, on the bay's trigger node. The parking judge
// lights them while the car stands in the bay (the lit set, green, is shown instead of the
// usual one) and puts them out when the car leaves it.
//
//   {"type": "BayLines", "ref_lines": "Lines", "ref_lines_lit": "LinesLit"}

#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene

namespace quorvale {

class BayLines : public qv::scene::Component {
 public:
  qv::scene::Ref<qv::scene::Node> ref_lines;
  qv::scene::Ref<qv::scene::Node> ref_lines_lit;

  void setLit(bool lit);
  [[nodiscard]] bool lit() const { return lit_; }

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFirstFrame() override;

 private:
  void show();

  bool lit_ = false;
  SetupWarnings warnings_;
};

}  // namespace quorvale
