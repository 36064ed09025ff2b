/*
 * Keeps one description per component type and answers questions about it by name or by exact C++
 * type. Descriptions are filled through the TypeBuilder that add returns and are then read by
 * create, invoke and the callers of find. Lookups walk the lists in order, so registration order
 * decides which entry wins. A failed lookup gives null or false with a message, while registering
 * twice or requiring an unknown type throws.
 */
#include "platform/scene/type_registry.h"

#include <fmt/format.h>

#include <stdexcept>

namespace qv::scene {

const FieldInfo* ComponentTypeInfo::field(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const OperationInfo* ComponentTypeInfo::operation(std::string_view operationName) const {
  // A derived type's own operation is registered after the inherited ones and wins.
  for (auto it = operations.rbegin(); it != operations.rend(); ++it) {
    if (it->name == operationName) return &*it;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

// Each description has its own heap allocation, so the reference returned here, and pointers
// handed out by find, stay valid when types_ grows. Both the name and the C++ type must be new.
ComponentTypeInfo& TypeRegistry::addInfo(std::string name, std::type_index type) {
  if (find(name) || find(type)) {
    throw std::logic_error("component type " + name + " is registered twice");
  }
  auto info = std::make_unique<ComponentTypeInfo>();
  info->name = std::move(name);
  info->type = type;
  types_.push_back(std::move(info));
  return *types_.back();
}

const ComponentTypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const auto& t : types_) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

const ComponentTypeInfo* TypeRegistry::find(std::type_index type) const {
  for (const auto& t : types_) {
    if (t->type == type) return t.get();
  }
  return nullptr;
}

const ComponentTypeInfo& TypeRegistry::require(std::type_index type) const {
  if (const auto* t = find(type)) return *t;
  throw std::logic_error(fmt::format("component type {} is not registered", type.name()));
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
  const ComponentTypeInfo* info = find(name);
  if (!info) return nullptr;
  auto component = info->create();
  // The component carries its registered name from the start, which also makes
  // World::registerSubtree skip its own lookup by type.
  component->typeName_ = info->name;
  return component;
}

bool argumentFits(ArgKind expected, const Value& arg) {
  switch (expected) {
    case ArgKind::none:
      return true;  // extra arguments are ignored, as a binding would
    case ArgKind::integer:
      return std::holds_alternative<std::int32_t>(arg);
    case ArgKind::number:
      // A whole number is accepted for a float parameter; valueAs then converts it, so 3 arrives
      // as 3.0f. The reverse is refused: 3.0f does not fit an integer parameter.
      return std::holds_alternative<float>(arg) || std::holds_alternative<std::int32_t>(arg);
    case ArgKind::boolean:
      return std::holds_alternative<bool>(arg);
    case ArgKind::text:
      return std::holds_alternative<std::string>(arg);
  }
  return false;
}

bool TypeRegistry::invoke(Component& component, std::string_view operation, const Value& arg,
                          std::string* error) const {
  // typeid of a reference gives the object's most derived class, so that exact class must be
  // registered; having only its base registered finds nothing.
  const ComponentTypeInfo* info = find(std::type_index(typeid(component)));
  const OperationInfo* op = info ? info->operation(operation) : nullptr;
  if (!op) {
    if (error) *error = fmt::format("{} has no operation {}", component.describe(), operation);
    return false;
  }
  if (!argumentFits(op->arg, arg)) {
    if (error) {
      *error =
          fmt::format("{}.{} takes {}, not {}", info->name, operation, argKindName(op->arg),
                      valueToString(arg).empty() ? "nothing" : "\"" + valueToString(arg) + "\"");
    }
    return false;
  }
  op->invoke(component, arg);
  return true;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(types_.size());
  for (const auto& t : types_) out.push_back(t->name);
  return out;
}

}  // namespace qv::scene
