/*
 * Converts JSON values to typed fields; a mismatch is reported to the FieldContext and returned as
 * false. The codecs build on each other: colour arrays go through readFloats, which uses the float
 * codec for each element, and sprite and clip names are read as strings before they are looked up
 * in the assets.
 */
#include "platform/scene/field_codec.h"

#include <fmt/format.h>

#include "platform/scene/type_registry.h"

namespace qv::scene {

std::string jsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    // Reached by binary and discarded values, the kinds of the JSON library not named above.
    default:
      return "an unsupported value";
  }
}

bool FieldCodec<std::int32_t>::read(const Json& j, std::int32_t& out, FieldContext& ctx) {
  if (j.is_number_integer()) {
    // Read as 64 bits first, so that 2147483648 is seen to be out of range instead of wrapping in
    // the cast. A value written as 3.0 does not get here: it counts as a float.
    const auto v = j.get<std::int64_t>();
    if (v >= std::numeric_limits<std::int32_t>::min() &&
        v <= std::numeric_limits<std::int32_t>::max()) {
      out = static_cast<std::int32_t>(v);
      return true;
    }
    ctx.error(fmt::format("{} does not fit a 32-bit int", v));
    return false;
  }
  if (j.is_number_unsigned()) {
    ctx.error(fmt::format("{} does not fit a 32-bit int", j.get<std::uint64_t>()));
    return false;
  }
  ctx.error("expected an int, got " + jsonTypeName(j));
  return false;
}

bool FieldCodec<float>::read(const Json& j, float& out, FieldContext& ctx) {
  // Integers are accepted as well, so a field may be written 1 or 1.0.
  if (!j.is_number()) {
    ctx.error("expected a float, got " + jsonTypeName(j));
    return false;
  }
  const double v = j.get<double>();
  // Tested as a double before narrowing, since converting a value beyond float's range is
  // undefined; 1e39 is refused here.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
    ctx.error(fmt::format("{} is not a finite float", v));
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

bool FieldCodec<bool>::read(const Json& j, bool& out, FieldContext& ctx) {
  if (!j.is_boolean()) {
    ctx.error("expected a bool, got " + jsonTypeName(j));
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool FieldCodec<std::string>::read(const Json& j, std::string& out, FieldContext& ctx) {
  if (!j.is_string()) {
    ctx.error("expected a string, got " + jsonTypeName(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

bool FieldCodec<Color>::read(const Json& j, Color& out, FieldContext& ctx) {
  if (j.is_string()) {
    // Text that does not parse falls through to the shared error at the end.
    if (auto c = parseHexColor(j.get_ref<const std::string&>())) {
      out = *c;
      return true;
    }
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // The fourth entry is the alpha used when only three are given: [1, 0, 0] becomes 1, 0, 0, 1.
    float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (readFloats(j, v, static_cast<int>(j.size()), ctx)) {
      out = {v[0], v[1], v[2], v[3]};
      return true;
    }
    // Returns without the general message because readFloats has already reported the fault.
    return false;
  }
  ctx.error("expected a colour \"#rrggbb[aa]\" or [r, g, b(, a)], got " + j.dump());
  return false;
}

bool FieldCodec<SpriteRef>::read(const Json& j, SpriteRef& out, FieldContext& ctx) {
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!FieldCodec<std::string>::read(j, out.name, ctx)) return false;
  // An empty name counts as no sprite and is not looked up; without assets in the context no name
  // is checked. When the lookup fails, out already holds the unknown name.
  if (ctx.assets() && !out.name.empty() && !ctx.assets()->hasSprite(out.name)) {
    ctx.error("no sprite named " + out.name);
    return false;
  }
  return true;
}

bool FieldCodec<ClipRef>::read(const Json& j, ClipRef& out, FieldContext& ctx) {
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!FieldCodec<std::string>::read(j, out.name, ctx)) return false;
  // The same rules as for sprites, against the audio clips.
  if (ctx.assets() && !out.name.empty() && !ctx.assets()->hasClip(out.name)) {
    ctx.error("no audio clip named " + out.name);
    return false;
  }
  return true;
}

// out must have room for count floats. A wrong length leaves it untouched, but after a bad element
// the good ones are still written, so callers must not use out when this returns false.
bool readFloats(const Json& j, float* out, int count, FieldContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    ctx.error(fmt::format("expected an array of {} numbers, got {}", count, j.dump()));
    return false;
  }
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    FieldContext::Scope scope(ctx, static_cast<std::size_t>(i));
    // Reading comes before && so that later elements are still checked after a bad one.
    ok = FieldCodec<float>::read(j[static_cast<std::size_t>(i)], out[i], ctx) && ok;
  }
  return ok;
}

bool readPathText(const Json& j, std::string& out, FieldContext& ctx) {
  // The type test must come first: get_ref throws when the value is not a string.
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
    ctx.error("expected a node path, got " + jsonTypeName(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

std::string componentMissingMessage(const FieldContext& ctx, std::string_view path,
                                    std::type_index type) {
  // Falls back to the global registry to find a readable name. A type that is not registered shows
  // the name from type_index, whose form depends on the compiler.
  const TypeRegistry& registry = ctx.registry() ? *ctx.registry() : TypeRegistry::global();
  const ComponentTypeInfo* info = registry.find(type);
  return fmt::format("the node at {} has no {} component", path,
                     info ? info->name : std::string(type.name()));
}

}  // namespace qv::scene
