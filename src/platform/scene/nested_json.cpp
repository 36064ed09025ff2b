/*
 * Parses JSON text into a document while limiting how deep arrays and objects may nest. The parser
 * sends its events to a builder that checks the depth and tracks the current path, then passes
 * them on to the library's DOM builder. A container that goes too deep makes its event return
 * false, which ends the parse, and the stored error is picked up afterwards. Syntax errors travel
 * as exceptions and become the same kind of result.
 */
#include "platform/scene/nested_json.h"

#include <fmt/format.h>

#include <vector>

#include "platform/scene/field_context.h"

namespace qv::scene {
namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the document through the library's own builder and keeps the path to the value being
// read, so the first one too deep can be named by its pointer.
class BoundedBuilder : public nlohmann::json_sax<Json> {
 public:
  // The true makes the DOM builder throw on a parse error, which parseNestedJson relies on. The
  // document is held by reference and must outlive the builder.
  BoundedBuilder(Json& out, std::size_t maxNesting) : dom_(out, true), maxNesting_(maxNesting) {}

  bool null() override { return beginValue() && dom_.null(); }
  bool boolean(bool value) override { return beginValue() && dom_.boolean(value); }
  bool number_integer(number_integer_t value) override {
    return beginValue() && dom_.number_integer(value);
  }
  bool number_unsigned(number_unsigned_t value) override {
    return beginValue() && dom_.number_unsigned(value);
  }
  bool number_float(number_float_t value, const string_t& text) override {
    return beginValue() && dom_.number_float(value, text);
  }
  bool string(string_t& value) override { return beginValue() && dom_.string(value); }
  bool binary(binary_t& value) override { return beginValue() && dom_.binary(value); }
  bool start_object(std::size_t elements) override {
    return enter(false) && dom_.start_object(elements);
  }
  bool key(string_t& value) override {
    levels_.back().key = value;
    return dom_.key(value);
  }
  bool end_object() override {
    levels_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t elements) override {
    return enter(true) && dom_.start_array(elements);
  }
  bool end_array() override {
    levels_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& error) override {
    return dom_.parse_error(position, lastToken, error);  // throws
  }

  [[nodiscard]] const std::optional<NestedJsonError>& tooDeep() const { return tooDeep_; }

 private:
  struct Level {
    bool array = false;
    std::size_t next = 0;     // index of the next element of an array
    std::size_t current = 0;  // index of the element being read
    std::string key;          // key of the member being read
  };

  bool beginValue() {
    // Numbers an element before it is read: the first gets current 0 and leaves next at 1. Members
    // of an object are named by key() instead.
    if (!levels_.empty() && levels_.back().array) levels_.back().current = levels_.back().next++;
    return true;
  }

  bool enter(bool array) {
    // Has to come before the depth check so that the error names the offending value: with a limit
    // of 2, the text [[[ stops at the third bracket with pointer /0/0.
    beginValue();
    if (levels_.size() >= maxNesting_) {
      tooDeep_ =
          NestedJsonError{pointer(), fmt::format("nested deeper than {} levels", maxNesting_)};
      return false;
    }
    levels_.push_back(Level{array, 0, 0, {}});
    return true;
  }

  [[nodiscard]] std::string pointer() const {
    std::string out;
    for (const Level& level : levels_) {
      out += '/';
      out += level.array ? std::to_string(level.current) : escapePointerToken(level.key);
    }
    return out;
  }

  DomBuilder dom_;
  std::size_t maxNesting_;
  std::vector<Level> levels_;
  std::optional<NestedJsonError> tooDeep_;
};

}  // namespace

NestedJsonResult parseNestedJson(const std::string& text, std::size_t maxNesting) {
  NestedJsonResult result;
  BoundedBuilder builder(result.value, maxNesting);
  try {
    // The first flag rejects further text after the value; the second accepts comments.
    Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true, true);
  } catch (const Json::exception& e) {
    result.error = NestedJsonError{"", fmt::format("not valid JSON: {}", e.what())};
    return result;
  }
  if (builder.tooDeep()) result.error = builder.tooDeep();
  return result;
}

}  // namespace qv::scene
