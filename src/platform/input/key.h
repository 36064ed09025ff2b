#pragma once
// The keys the game reads, by what they mean on the device rather than by SDL's codes, so the
// headless script runner and the key bindings can name them in text.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv::input {

// clang-format off
enum class Key : std::uint8_t {
  Escape,
  Up,
  Down,
  Left,
  Right,
  Space,
  LeftShift,
  RightShift,
  Return,
  Tab,
  F11,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  AndroidBack,  // the phone's back key
  Count
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
using KeySet = std::bitset<kKeyCount>;

[[nodiscard]] constexpr std::size_t keyIndex(Key key) {
  return static_cast<std::size_t>(key);
}

// "Escape", "LeftShift", "A", "0", "AndroidBack"...; every key has exactly one such name.
[[nodiscard]] std::string_view keyName(Key key);
// Any letter case; also takes "Esc" for Escape and "Enter" for Return. Unknown names give nothing.
[[nodiscard]] std::optional<Key> keyFromName(std::string_view name);

}  // namespace qv::input
