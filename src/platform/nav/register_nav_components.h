#pragma once
// Registers NavAgent with its scene-file fields. Calling it again on the same registry does
// nothing.

#include "platform/scene/type_registry.h"

namespace qv::nav {

void registerNavComponents(scene::TypeRegistry& registry);

}  // namespace qv::nav
