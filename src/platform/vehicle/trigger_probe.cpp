#include "platform/vehicle/trigger_probe.h"

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/label.h"

namespace qv::vehicle {

void TriggerProbe::onTriggerStay(const scene::Contact& /*contact*/) {
  ++stays_;
  ++staysSinceEntry_;
  show();
}

void TriggerProbe::onTriggerExit(const scene::Contact& contact) {
  ++exits_;
  log::infof("probe: left {} ({}) after {} ticks inside, at ({:.2f}, {:.2f}, {:.2f})",
             contact.other ? contact.other->path() : std::string("a trigger"), contact.otherTag,
             staysSinceEntry_, node().position().x, node().position().y, node().position().z);
  staysSinceEntry_ = 0;
  show();
}

void TriggerProbe::onCollisionEnter(const scene::Contact& /*contact*/) {
  ++hits_;
  show();
}

void TriggerProbe::show() {
  if (ui::Label* l = label.getIfAlive()) {
    l->setText(fmt::format("stays {} exits {} hits {}", stays_, exits_, hits_));
  }
}

void TriggerProbe::registerType(scene::TypeRegistry& registry) {
  registry.add<TriggerProbe>("TriggerProbe").field("label", &TriggerProbe::label);
}

}  // namespace qv::vehicle
