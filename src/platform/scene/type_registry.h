#pragma once
// The type registry: each component type registers its name, its fields (which scene files
// may set) and its public operations (which bindings, scripts and scheduled steps may call by
// name) once. One registry serves scene loading, button bindings and scheduled steps.
//
//   registry.add<MainMenuUI>("MainMenuUI")
//       .field("ref_Exit_Panel", &MainMenuUI::ref_Exit_Panel)
//       .operation("ButtonClicked", &MainMenuUI::ButtonClicked);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/value_types.h"

namespace qv::scene {

struct FieldInfo {
  std::string name;
  std::string_view kind;
  std::function<bool(Component&, const Json&, FieldContext&)> read;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::none;
  std::function<void(Component&, const Value&)> invoke;
};

struct ComponentTypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  [[nodiscard]] const FieldInfo* field(std::string_view fieldName) const;
  [[nodiscard]] const OperationInfo* operation(std::string_view operationName) const;
};

template <class T>
constexpr ArgKind argKindOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, std::int32_t>)
    return ArgKind::integer;
  else if constexpr (std::is_same_v<U, float>)
    return ArgKind::number;
  else if constexpr (std::is_same_v<U, bool>)
    return ArgKind::boolean;
  else if constexpr (std::is_same_v<U, std::string>)
    return ArgKind::text;
  else
    static_assert(sizeof(T) == 0, "operation arguments are int, float, bool or string");
}

template <class T>
T valueAs(const Value& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, float>) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return static_cast<float>(*i);
  }
  if (const auto* t = std::get_if<U>(&v)) return *t;
  return U{};
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentTypeInfo& info) : info_(info) {}

  template <class F, class C>
  requires std::derived_from<T, C> TypeBuilder& field(std::string name, F C::*member) {
    info_.fields.push_back({std::move(name), FieldCodec<F>::kind,
                            [member](Component& c, const Json& j, FieldContext& ctx) {
                              return FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx);
                            }});
    return *this;
  }

  template <class R, class C>
  requires std::derived_from<T, C> TypeBuilder& operation(std::string name, R (C::*fn)()) {
    info_.operations.push_back(
        {std::move(name), ArgKind::none,
         [fn](Component& c, const Value& /*arg*/) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  template <class R, class C, class A>
  requires std::derived_from<T, C> TypeBuilder& operation(std::string name, R (C::*fn)(A)) {
    info_.operations.push_back(
        {std::move(name), argKindOf<A>(),
         [fn](Component& c, const Value& arg) { (static_cast<T&>(c).*fn)(valueAs<A>(arg)); }});
    return *this;
  }

  // Takes over the fields and operations of an already registered base type.
  TypeBuilder& inherits(const ComponentTypeInfo& base) {
    info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
    info_.operations.insert(info_.operations.end(), base.operations.begin(), base.operations.end());
    return *this;
  }

 private:
  ComponentTypeInfo& info_;
};

class TypeRegistry {
 public:
  // The registry the game's executable fills at start-up.
  static TypeRegistry& global();

  template <class T>
  requires std::derived_from<T, Component> && std::default_initializable<T> TypeBuilder<T> add(
      std::string name) {
    ComponentTypeInfo& info = addInfo(std::move(name), std::type_index(typeid(T)));
    info.create = []() -> std::unique_ptr<Component> {
      auto made = std::make_unique<T>();
      made->steps_ = Component::stepsOf<T>();
      return made;
    };
    return TypeBuilder<T>(info);
  }

  template <class T>
  [[nodiscard]] const ComponentTypeInfo& info() const {
    return require(std::type_index(typeid(T)));
  }

  [[nodiscard]] const ComponentTypeInfo* find(std::string_view name) const;
  [[nodiscard]] const ComponentTypeInfo* find(std::type_index type) const;
  // Creates a component by its registered name; null when unknown.
  [[nodiscard]] std::unique_ptr<Component> create(std::string_view name) const;

  // Calls `operation` on `component`; false with a message when there is no such operation
  // or the argument does not fit.
  bool invoke(Component& component, std::string_view operation, const Value& arg,
              std::string* error = nullptr) const;

  [[nodiscard]] std::vector<std::string> names() const;

 private:
  ComponentTypeInfo& addInfo(std::string name, std::type_index type);
  [[nodiscard]] const ComponentTypeInfo& require(std::type_index type) const;

  std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
};

// Whether `arg` may be passed where `expected` is taken (ints widen to floats).
bool argumentFits(ArgKind expected, const Value& arg);

}  // namespace qv::scene
