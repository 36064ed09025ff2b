/*
 * Converts between UTF-8 bytes and code points, replacing malformed input instead of failing. The
 * whole-string decoder calls the single-step one repeatedly and relies on it to move the position
 * forward each time.
 */
#include "platform/raster/utf8.h"

namespace qv::raster {
namespace {

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

char32_t decodeUtf8At(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) {
    pos = text.size();
    return kReplacementChar;
  }
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  struct Form {
    unsigned char mask, bits, payload;
    std::size_t length;
    char32_t minimum;
  };
  // A lead byte matches when its masked bits equal the second value; the payload mask then keeps
  // its data bits. The minimum is the smallest value that needs this length.
  static constexpr Form kForms[] = {
      {0xE0, 0xC0, 0x1F, 2, 0x80}, {0xF0, 0xE0, 0x0F, 3, 0x800}, {0xF8, 0xF0, 0x07, 4, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms) {
    if ((lead & f.mask) == f.bits) form = &f;
  }
  if (form == nullptr) {
    ++pos;  // a stray continuation byte or 0xF8..0xFF
    return kReplacementChar;
  }
  const std::size_t length = form->length;
  const char32_t minimum = form->minimum;
  char32_t value = lead & form->payload;
  std::size_t i = 1;
  for (; i < length; ++i) {
    if (pos + i >= text.size() || !isContinuation(static_cast<unsigned char>(text[pos + i]))) {
      // Truncated: consume what was read so the next lead byte is decoded on its own.
      pos += i;
      return kReplacementChar;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  }
  pos += length;
  // The position is already past the whole sequence, so a bad one yields a single replacement. C0
  // AF gives 0x2F, below the two-byte minimum 0x80, and is refused as overlong.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacementChar;
  }
  return value;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // Each code point uses at least one byte, so the byte count is an upper bound and the string
  // never reallocates.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(decodeUtf8At(text, pos));
  return out;
}

std::string encodeUtf8(char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

}  // namespace qv::raster
