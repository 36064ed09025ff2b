#pragma once
// A call that a scene file binds to a control: "when pressed, call MainMenuUI.ButtonClicked
// with "Play" on /Canvas/MainMenu".
//   {"target": "/Canvas/MainMenu", "call": "MainMenuUI.ButtonClicked", "arg": "Play"}
// The loader checks the target node, the component type, the operation and the argument.

#include <string>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"

namespace qv::scene {

class TypeRegistry;

struct Call {
  Ref<Node> target;
  std::string component;
  std::string operation;
  Value arg;  // monostate: none given (a slider passes its value instead)
};

// Makes the call; `dynamicArg` is used when the binding gives no argument of its own.
// Problems (dead target, missing component) are logged, never thrown.
void invokeCall(const Call& call, const TypeRegistry& registry, const Value& dynamicArg = {});
void invokeCalls(const std::vector<Call>& calls, const TypeRegistry& registry,
                 const Value& dynamicArg = {});

bool readValue(const Json& j, Value& out, FieldContext& ctx);

template <>
struct FieldCodec<Call> {
  static constexpr std::string_view kind = "call";
  static bool read(const Json& j, Call& out, FieldContext& ctx);
};

}  // namespace qv::scene
