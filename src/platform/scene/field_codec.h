/*
 * Turns JSON values into typed C++ fields, with the reader chosen at compile time from the field's
 * type. Array and record readers call the reader of their element or member type, so nested data
 * is decoded by recursion while the context's JSON pointer follows the descent. A failure is
 * reported through the context and returned as false, and containers carry on so that one pass
 * collects several errors. Reference fields check their path at once but look up the node in a
 * deferred step.
 */
#pragma once
// Reading component fields from scene-file JSON, by the C++ type of the field.
// Supported: int32, float, bool, string, enums (EnumNames), glm vectors, Color, SpriteRef,
// ClipRef, Ref<Node>, Ref<component>, std::vector of any of these, records (RecordFields),
// and Calls (button bindings). Every reader reports errors through the FieldContext.

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/field_context.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"

namespace qv::scene {

using Json = nlohmann::json;

// Specialise for an enum: static constexpr std::array values{std::pair{"name", E::x}, ...};
template <class E>
struct EnumNames;

// Specialise for a plain struct: static void describe(RecordBuilder<R>& b) { b.field(...); }
template <class R>
struct RecordFields;

// Has no definition, so a field of an unsupported type fails to compile instead of being passed
// over at run time.
template <class T>
struct FieldCodec;

// False for an enum without an EnumNames table, so such an enum matches no codec and does not
// compile.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::values;
};

template <class R>
class RecordBuilder;

template <class R>
concept Record = requires(RecordBuilder<R>& b) {
  RecordFields<R>::describe(b);
};

template <class T>
concept ComponentType = std::derived_from<T, Component>;

std::string jsonTypeName(const Json& j);

template <>
struct FieldCodec<std::int32_t> {
  static constexpr std::string_view kind = "int";
  static bool read(const Json& j, std::int32_t& out, FieldContext& ctx);
};
template <>
struct FieldCodec<float> {
  static constexpr std::string_view kind = "float";
  static bool read(const Json& j, float& out, FieldContext& ctx);
};
template <>
struct FieldCodec<bool> {
  static constexpr std::string_view kind = "bool";
  static bool read(const Json& j, bool& out, FieldContext& ctx);
};
template <>
struct FieldCodec<std::string> {
  static constexpr std::string_view kind = "string";
  static bool read(const Json& j, std::string& out, FieldContext& ctx);
};
template <>
struct FieldCodec<Color> {
  static constexpr std::string_view kind = "colour";
  static bool read(const Json& j, Color& out, FieldContext& ctx);
};
template <>
struct FieldCodec<SpriteRef> {
  static constexpr std::string_view kind = "sprite";
  static bool read(const Json& j, SpriteRef& out, FieldContext& ctx);
};
template <>
struct FieldCodec<ClipRef> {
  static constexpr std::string_view kind = "audio clip";
  static bool read(const Json& j, ClipRef& out, FieldContext& ctx);
};

bool readFloats(const Json& j, float* out, int count, FieldContext& ctx);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  static constexpr std::string_view kind = "vector";
  static bool read(const Json& j, glm::vec<N, float, glm::defaultp>& out, FieldContext& ctx) {
    // The components of a glm vector lie next to each other, so the address of the first serves as
    // an array of N floats.
    return readFloats(j, &out[0], N, ctx);
  }
};

template <NamedEnum E>
struct FieldCodec<E> {
  static constexpr std::string_view kind = "enum";
  static bool read(const Json& j, E& out, FieldContext& ctx) {
    if (j.is_string()) {
      const auto& text = j.get_ref<const std::string&>();
      for (const auto& [name, value] : EnumNames<E>::values) {
        if (text == name) {
          out = value;
          return true;
        }
      }
    }
    // Reached by unknown names and by values that are not strings. With the names low and high and
    // the value 3, the message is: expected one of low, high, got 3.
    std::string names;
    for (const auto& [name, value] : EnumNames<E>::values) {
      names += names.empty() ? "" : ", ";
      names += name;
    }
    ctx.error("expected one of " + names + ", got " + j.dump());
    return false;
  }
};

// Reference fields take a node path: absolute ("/Canvas/Menu") or relative to the node that
// holds the component ("Wheels/Front", ".", "../Panel"). Resolved once every node exists.
bool readPathText(const Json& j, std::string& out, FieldContext& ctx);

template <>
struct FieldCodec<Ref<Node>> {
  static constexpr std::string_view kind = "node reference";
  static bool read(const Json& j, Ref<Node>& out, FieldContext& ctx) {
    std::string path;
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!readPathText(j, path, ctx)) return false;
    // The deferred step writes to the field through this address, so the object holding the field
    // must neither move nor be destroyed before the step runs. The path is captured by copy
    // because the local string is gone by then.
    Ref<Node>* target = &out;
    ctx.defer([target, path](FieldContext& c) {
      Node* node = c.resolveNode(path);
      if (!node) {
        c.error("no node at " + path);
        return;
      }
      *target = Ref<Node>(node);
    });
    // True here means that the path was readable; a missing node is reported when the deferred
    // step runs.
    return true;
  }
};

std::string componentMissingMessage(const FieldContext& ctx, std::string_view path,
                                    std::type_index type);

template <ComponentType T>
struct FieldCodec<Ref<T>> {
  static constexpr std::string_view kind = "component reference";
  static bool read(const Json& j, Ref<T>& out, FieldContext& ctx) {
    std::string path;
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!readPathText(j, path, ctx)) return false;
    Ref<T>* target = &out;
    ctx.defer([target, path](FieldContext& c) {
      Node* node = c.resolveNode(path);
      if (!node) {
        c.error("no node at " + path);
        return;
      }
      // Takes the first component that is a T or derives from it, passing over those being
      // destroyed.
      T* component = node->getComponent<T>();
      if (!component) {
        c.error(componentMissingMessage(c, path, std::type_index(typeid(T))));
        return;
      }
      *target = Ref<T>(component);
    });
    return true;
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr std::string_view kind = "array";
  static bool read(const Json& j, std::vector<T>& out, FieldContext& ctx) {
    if (!j.is_array()) {
      ctx.error("expected an array, got " + jsonTypeName(j));
      return false;
    }
    // Sized once: deferred references keep pointers into the elements.
    out.clear();
    out.resize(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
      FieldContext::Scope scope(ctx, i);
      // The read stands left of && so that it runs even after an earlier failure: with bad, good,
      // bad elements, both bad ones are reported and the result is false.
      ok = FieldCodec<T>::read(j[i], out[i], ctx) && ok;
    }
    return ok;
  }
};

template <class R>
class RecordBuilder {
 public:
  using Reader = std::function<bool(R&, const Json&, FieldContext&)>;
  template <class F>
  RecordBuilder& field(std::string name, F R::*member) {
    // The member pointer fixes F and with it the codec. The lambda hides that type, so fields of
    // different types fit in one list and work on whichever R is passed in.
    readers_.push_back({std::move(name), [member](R& r, const Json& j, FieldContext& ctx) {
                          return FieldCodec<F>::read(j, r.*member, ctx);
                        }});
    return *this;
  }
  [[nodiscard]] const std::vector<std::pair<std::string, Reader>>& readers() const {
    return readers_;
  }

 private:
  std::vector<std::pair<std::string, Reader>> readers_;
};

template <Record R>
struct FieldCodec<R> {
  static constexpr std::string_view kind = "record";
  static const RecordBuilder<R>& fields() {
    // Built on first use and shared by later reads of R. It does not change after that, so the
    // reader pointers from findReader stay valid.
    static const RecordBuilder<R> builder = [] {
      RecordBuilder<R> b;
      RecordFields<R>::describe(b);
      return b;
    }();
    return builder;
  }
  static bool read(const Json& j, R& out, FieldContext& ctx) {
    if (!j.is_object()) {
      ctx.error("expected an object, got " + jsonTypeName(j));
      return false;
    }
    bool ok = true;
    // Walks the keys in the JSON, not the described fields: an absent field keeps the value it had
    // and raises no error.
    for (const auto& [key, value] : j.items()) {
      FieldContext::Scope scope(ctx, key);
      const auto* reader = findReader(key);
      if (!reader) {
        ctx.error("unknown field " + key);
        ok = false;
        continue;
      }
      ok = (*reader)(out, value, ctx) && ok;
    }
    return ok;
  }

 private:
  // If a name was described twice, the first one wins; null means an unknown key.
  static const typename RecordBuilder<R>::Reader* findReader(std::string_view key) {
    for (const auto& [name, reader] : fields().readers()) {
      if (name == key) return &reader;
    }
    return nullptr;
  }
};

}  // namespace qv::scene
