/*
 * Links enum values to names by array position, so it suits enums that count up from zero without
 * gaps.
 */
#pragma once
// Lookup between enum values and their text names, shared by keys and gamepad controls.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qv::input::detail {

inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, which keeps the result independent of the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <typename Enum, std::size_t N>
std::optional<Enum> findByName(const std::array<std::string_view, N>& names,
                               std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    // The first match wins, so names differing only in letter case would hide the later one.
    if (sameIgnoringCase(names[i], name)) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

template <typename Enum, std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, Enum value) {
  const auto index = static_cast<std::size_t>(value);
  // Values past the table, such as an enum's Count, give an empty view instead of reading out of
  // bounds.
  return index < N ? names[index] : std::string_view{};
}

}  // namespace qv::input::detail
