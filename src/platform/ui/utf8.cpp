/*
 * Walks the bytes once, copying each well-formed sequence unchanged and putting one replacement
 * where decoding fails. A length of 0 from the decoder is the signal for failure, so valid input
 * comes out byte for byte the same.
 */
#include "platform/ui/utf8.h"

#include <cstdint>

namespace qv::ui {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool continuation(unsigned char c) {
  return (c & 0xC0u) == 0x80u;
}

// Length of the well-formed sequence starting at `i`, or 0.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80u) return 1;
  if ((lead & 0xE0u) == 0xC0u) {
    length = 2;
    code = lead & 0x1Fu;
  } else if ((lead & 0xF0u) == 0xE0u) {
    length = 3;
    code = lead & 0x0Fu;
  } else if ((lead & 0xF8u) == 0xF0u) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  // Checked before the loop reads ahead, so a sequence cut off by the end is malformed.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if (!continuation(c)) return 0;
    code = (code << 6) | (c & 0x3Fu);
  }
  // Indexed by length: C0 AF decodes to 0x2F, below the two-byte minimum 0x80, so it is refused.
  constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length]) return 0;          // overlong
  if (code >= 0xD800 && code <= 0xDFFF) return 0;  // surrogate halves
  if (code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string sanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = sequenceLength(text, i);
    if (length == 0) {
      out += kReplacement;
      // Stepping at least one byte keeps the loop moving; E2 82 41 gives one replacement, then
      // 'A'.
      ++i;
      // A broken sequence's continuation bytes belong to the one replacement.
      while (i < text.size() && continuation(static_cast<unsigned char>(text[i]))) ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace qv::ui
