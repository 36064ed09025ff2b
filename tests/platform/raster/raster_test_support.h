#pragma once
// Shared helpers of the raster tests.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/raster/font.h"
#include "platform/raster/image.h"
#include "platform/raster/system_font.h"

namespace qv::raster::testing {

inline std::shared_ptr<const Font> uiFont(bool bold = false) {
  return systemFont(kUiFontFamily, bold);
}

// Deterministic pseudo-random bytes for the "parsers never crash" checks.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  std::string bytes(std::size_t n, std::string_view alphabet = {}) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
      out +=
          alphabet.empty() ? static_cast<char>(next() & 0xFF) : alphabet[next() % alphabet.size()];
    }
    return out;
  }

 private:
  std::uint32_t state_;
};

// Pixel of a sprite at a point of the unit box.
inline Rgba pixelAt(const Image& image, float u, float v) {
  return image.at(static_cast<int>(u * static_cast<float>(image.width())),
                  static_cast<int>(v * static_cast<float>(image.height())));
}

}  // namespace qv::raster::testing
