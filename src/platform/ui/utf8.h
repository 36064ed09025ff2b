#pragma once
// Label text arrives from scene files, translations and player names; the text rasterizer
// gets well-formed UTF-8 only.

#include <string>
#include <string_view>

namespace qv::ui {

// `text` with every malformed sequence (stray continuation bytes, truncated or overlong
// sequences, surrogates, code points above U+10FFFF) replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view text);

}  // namespace qv::ui
