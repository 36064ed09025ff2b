#pragma once
// An RGBA8 picture in memory, top row first. Textures are made from it and screenshots come
// back as one.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv::render {

using Rgba8 = std::array<std::uint8_t, 4>;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h, Rgba8 fill = {0, 0, 0, 255});

  [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
  // True when the size is positive and the pixel buffer holds exactly width * height pixels.
  [[nodiscard]] bool valid() const;
  // Out-of-range coordinates are clamped to the nearest edge pixel.
  [[nodiscard]] Rgba8 at(int x, int y) const;
  void set(int x, int y, Rgba8 colour);
};

// A one-channel picture owned elsewhere (a glyph atlas): each byte is how much of the pixel is
// covered. As a texture it reads as white with that alpha, a quarter of an RGBA picture's size.
struct CoverageView {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> pixels;  // width * height bytes, top row first
};

// Explains why an image cannot be used as a texture; empty when it can.
[[nodiscard]] std::string describeImageProblem(const Image& image);
[[nodiscard]] std::string describeImageProblem(const CoverageView& image);

// The picture and its mipmap levels: each next level half the size (at least 1), every pixel
// the rounded mean of the two by two it covers, down to 1x1. Made on the CPU, so that a
// picture can be prepared off the main thread and no driver has to make its levels.
[[nodiscard]] std::vector<Image> mipChain(Image image);

// Writes a PNG; logs the reason and returns false when the image is invalid or the file
// cannot be written.
bool savePng(const std::string& path, const Image& image);

}  // namespace qv::render
