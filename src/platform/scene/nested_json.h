#pragma once
// JSON text read with a bound on how deeply arrays and objects nest. The library's reader keeps
// its own stack, but everything that walks a document afterwards (dumping it for a message,
// decoding fields, reading child nodes) recurses: a file of 50,000 nested brackets would overflow
// the call stack there. Reading stops at the first value that goes too deep and says where.

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qv::scene {

// Deeper than any scene or prefab needs (they reach 16), shallow enough for every recursive
// walk of the document.
inline constexpr std::size_t kMaxJsonNesting = 100;

struct NestedJsonError {
  std::string pointer;  // JSON pointer of the value that nests too deeply; "" for syntax errors
  std::string what;
};

struct NestedJsonResult {
  nlohmann::json value;
  std::optional<NestedJsonError> error;
};

// Parses `text` (comments allowed). A syntax error or nesting deeper than `maxNesting` comes back
// as `error`, with `value` left unspecified.
NestedJsonResult parseNestedJson(const std::string& text, std::size_t maxNesting = kMaxJsonNesting);

}  // namespace qv::scene
