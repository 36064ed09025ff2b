#pragma once
// UTF-8 decoding for every text the game shows. Never reads past the end of the input; each
// malformed sequence (stray continuation byte, truncation, overlong form, surrogate, value
// above U+10FFFF) becomes one U+FFFD and decoding resumes at the next plausible lead byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::raster {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it (at least one byte).
// Precondition-free: at or past the end it returns U+FFFD and leaves `pos` at the end.
char32_t decodeUtf8At(std::string_view text, std::size_t& pos);

std::u32string decodeUtf8(std::string_view text);

// Encodes one code point; invalid values (surrogates, > U+10FFFF) encode U+FFFD.
std::string encodeUtf8(char32_t codepoint);

}  // namespace qv::raster
