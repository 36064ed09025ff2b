#pragma once
// CPU images handed to the texture uploader: RGBA8 with straight alpha, top row first, rows
// tightly packed. AlphaImage is the single-channel variant used by the glyph atlas.

#include <cstdint>
#include <vector>

#include "platform/raster/colour.h"

namespace qv::raster {

// Largest side accepted anywhere in this module; beyond it a request is surely a bug.
inline constexpr int kMaxImageSide = 8192;

class Image {
 public:
  Image() = default;
  // Throws RasterError when a side is negative or larger than kMaxImageSide.
  Image(int width, int height, Rgba fill = {0, 0, 0, 0});

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
  [[nodiscard]] const std::uint8_t* data() const { return pixels_.data(); }
  [[nodiscard]] std::uint8_t* data() { return pixels_.data(); }
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return pixels_; }

  // Coordinates outside the image read as transparent and writes there are ignored.
  [[nodiscard]] Rgba at(int x, int y) const;
  void set(int x, int y, Rgba colour);

  void fill(Rgba colour);
  // Draws `src` with its top-left at (x, y) using source-over blending; clipped to this image.
  void blit(const Image& src, int x, int y);
  // Copies `src` pixels verbatim (no blending); clipped to this image.
  void copyFrom(const Image& src, int x, int y);
  // Blends a colour into one pixel with extra coverage 0..1 (source-over).
  void blendPixel(int x, int y, Rgba colour, float coverage);
  // RGB multiplied by alpha, for uploaders whose blend state expects premultiplied input.
  [[nodiscard]] Image premultiplied() const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

class AlphaImage {
 public:
  AlphaImage() = default;
  AlphaImage(int width, int height);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] const std::uint8_t* data() const { return pixels_.data(); }
  [[nodiscard]] std::uint8_t* data() { return pixels_.data(); }
  [[nodiscard]] std::uint8_t at(int x, int y) const;
  void set(int x, int y, std::uint8_t value);
  // Bilinear sample at a position in pixel units (pixel centres at +0.5); outside reads 0.
  [[nodiscard]] float sample(float x, float y) const;
  // Grows the image keeping existing pixels at the same place; new area is zero.
  void resize(int width, int height);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace qv::raster
