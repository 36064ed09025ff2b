/*
 * Reads calls from scene JSON, checks them, and later carries them out. FieldCodec<Call>::read
 * parses the fields at once but defers the checks on operation and component, which need a
 * resolved target. invokeCall looks up node and component afresh each time, since either may have
 * gone since loading, and logs what goes wrong.
 */
#include "platform/scene/call.h"

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/scene/type_registry.h"

namespace qv::scene {

bool readValue(const Json& j, Value& out, FieldContext& ctx) {
  if (j.is_string()) {
    out = j.get<std::string>();
  } else if (j.is_boolean()) {
    out = j.get<bool>();
  } else if (j.is_number_integer()) {
    // Integers are tested before numbers in general, because is_number() is true for them as well:
    // 3 becomes an int and 3.0 a float.
    std::int32_t v = 0;
    if (!FieldCodec<std::int32_t>::read(j, v, ctx)) return false;
    out = v;
  } else if (j.is_number()) {
    float v = 0.0f;
    if (!FieldCodec<float>::read(j, v, ctx)) return false;
    out = v;
  } else {
    ctx.error("expected an int, float, bool or string argument, got " + jsonTypeName(j));
    return false;
  }
  return true;
}

namespace {

bool splitCallName(const std::string& text, Call& out) {
  // Splits at the first dot, so "A.b.c" gives component "A" and operation "b.c". Both sides must
  // be non-empty, and out is written only on success.
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
  out.component = text.substr(0, dot);
  out.operation = text.substr(dot + 1);
  return true;
}

void checkOperation(const Call& call, FieldContext& ctx) {
  const TypeRegistry* registry = ctx.registry();
  if (!registry) return;
  const ComponentTypeInfo* type = registry->find(call.component);
  if (!type) {
    ctx.error("unknown component " + call.component);
    return;
  }
  const OperationInfo* op = type->operation(call.operation);
  if (!op) {
    ctx.error(call.component + " has no operation " + call.operation);
    return;
  }
  // Without an argument of its own the call gets one at run time, so there is nothing to compare
  // yet.
  const bool given = !std::holds_alternative<std::monostate>(call.arg);
  if (given && !argumentFits(op->arg, call.arg)) {
    ctx.error(fmt::format("{}.{} takes {}", call.component, call.operation, argKindName(op->arg)));
  }
}

}  // namespace

bool FieldCodec<Call>::read(const Json& j, Call& out, FieldContext& ctx) {
  if (!j.is_object()) {
    ctx.error("expected a call {\"target\", \"call\", \"arg\"}, got " + jsonTypeName(j));
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    FieldContext::Scope scope(ctx, key);
    if (key == "target") {
      // The read stands before && so that it runs even after an earlier field failed; one load
      // then reports the errors of all fields.
      ok = FieldCodec<Ref<Node>>::read(value, out.target, ctx) && ok;
    } else if (key == "call") {
      std::string text;
      if (!FieldCodec<std::string>::read(value, text, ctx)) {
        ok = false;
      } else if (!splitCallName(text, out)) {
        ctx.error("expected \"Component.Operation\", got \"" + text + "\"");
        ok = false;
      }
    } else if (key == "arg") {
      ok = readValue(value, out.arg, ctx) && ok;
    } else {
      ctx.error("unknown field " + key);
      ok = false;
    }
  }
  if (!j.contains("target") || !j.contains("call")) {
    ctx.error("a call needs \"target\" and \"call\"");
    return false;
  }
  if (!ok) return false;
  Call* target = &out;
  // The deferred step keeps a pointer to out, so the Call must stay at the same address until the
  // deferred steps have run.
  ctx.defer([target](FieldContext& c) {
    checkOperation(*target, c);
    // The target node is resolved by its own deferred step, which ran before this one.
    if (Node* node = target->target.getIfAlive();
        node && !node->componentByType(target->component)) {
      // A type the registry does not know was already reported by checkOperation; this avoids a
      // second error. With no registry the missing component is still reported.
      if (!c.registry() || c.registry()->find(target->component)) {
        c.error(fmt::format("the node at {} has no {} component", node->path(), target->component));
      }
    }
  });
  return true;
}

void invokeCall(const Call& call, const TypeRegistry& registry, const Value& dynamicArg) {
  Node* node = call.target.getIfAlive();
  if (!node) {
    log::warningf("call {}.{}: its target is gone ({})", call.component, call.operation,
                  call.target.describe());
    return;
  }
  Component* component = node->componentByType(call.component);
  if (!component) {
    log::warningf("call {}.{}: {} has no such component", call.component, call.operation,
                  node->path());
    return;
  }
  // The argument bound in the scene wins over the one the control passes.
  const Value& arg = std::holds_alternative<std::monostate>(call.arg) ? dynamicArg : call.arg;
  std::string error;
  try {
    if (!registry.invoke(*component, call.operation, arg, &error)) log::warning(error);
  } catch (const std::exception& e) {
    log::errorf("call {}.{} on {} failed: {}", call.component, call.operation, node->path(),
                e.what());
  }
}

void invokeCalls(const std::vector<Call>& calls, const TypeRegistry& registry,
                 const Value& dynamicArg) {
  // A call may reload the scene or hide the control, changing `calls` under the loop: work on
  // a copy of the list (clang-tidy cannot see the calls reach it).
  const std::vector<Call> copy = calls;  // NOLINT(performance-unnecessary-copy-initialization)
  // Calls run in list order. If one removes the target of a later one, that later call logs a
  // warning and is skipped.
  for (const Call& call : copy) invokeCall(call, registry, dynamicArg);
}

}  // namespace qv::scene
