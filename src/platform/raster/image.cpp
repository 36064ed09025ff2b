/*
 * Stores the pixels of colour and single-channel images and does the blending, copying and
 * sampling on them. Every sized constructor, and resize, checks its dimensions before computing a
 * buffer length. Single-pixel access tolerates coordinates outside the image, and the block copies
 * lean on that for clipping instead of working out an overlap. Colour is kept unpremultiplied in
 * the buffer, so blending weighs it by alpha and then divides the result back.
 */
#include "platform/raster/image.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/raster/raster_error.h"

namespace qv::raster {
namespace {

// Zero sides pass and give an empty buffer. With both sides capped, the largest colour buffer is
// 8192 * 8192 * 4 = 268435456 bytes.
void checkSize(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) {
    throw RasterError(
        fmt::format("image size {}x{} is outside 0..{}", width, height, kMaxImageSide));
  }
}

// Clamps first because a value above 255 would wrap in the cast. Halves round up, so 127.5 becomes
// 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

Image::Image(int width, int height, Rgba fillColour) {
  checkSize(width, height);
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // resize has already zeroed the bytes, so transparent black needs no second pass.
  if (fillColour != Rgba{0, 0, 0, 0}) fill(fillColour);
}

Rgba Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::fill(Rgba c) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
}

void Image::blendPixel(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = static_cast<float>(c.a) / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
  // Besides saving work, this keeps outA above zero for the division below.
  if (sa <= 0.0f) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float da = static_cast<float>(p[3]) / 255.0f;
  // Opaque white at coverage 0.5 over opaque black gives sa 0.5, dw 0.5 and outA 1, so each
  // channel becomes 127.5, stored as 128. Over a fully transparent pixel dw is 0, so the source
  // colour survives undarkened and only alpha drops.
  const float outA = sa + da * (1.0f - sa);
  const float dw = da * (1.0f - sa);
  const std::uint8_t src[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    p[i] = toByte((static_cast<float>(src[i]) * sa + static_cast<float>(p[i]) * dw) / outA);
  }
  p[3] = toByte(outA * 255.0f);
}

void Image::blit(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= height_) continue;
    for (int sx = 0; sx < src.width(); ++sx) {
      const Rgba c = src.at(sx, sy);
      if (c.a != 0) blendPixel(x + sx, dy, c, 1.0f);
    }
  }
}

void Image::copyFrom(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy) {
    for (int sx = 0; sx < src.width(); ++sx) set(x + sx, y + sy, src.at(sx, sy));
  }
}

Image Image::premultiplied() const {
  Image out = *this;
  for (std::size_t i = 0; i < out.pixels_.size(); i += 4) {
    const unsigned a = out.pixels_[i + 3];
    for (std::size_t k = 0; k < 3; ++k) {
      // Adding 127 rounds to nearest: 200 at alpha 127 is 25400 / 255 = 99.6 and gives 100, where
      // plain division would give 99.
      out.pixels_[i + k] = static_cast<std::uint8_t>((out.pixels_[i + k] * a + 127) / 255);
    }
  }
  return out;
}

AlphaImage::AlphaImage(int width, int height) {
  checkSize(width, height);
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

std::uint8_t AlphaImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void AlphaImage::set(int x, int y, std::uint8_t value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = value;
}

float AlphaImage::sample(float x, float y) const {
  const float fx = x - 0.5f;
  const float fy = y - 0.5f;
  const float x0f = std::floor(fx);
  const float y0f = std::floor(fy);
  // Must come before the int casts, which are undefined for NaN or huge values. Positions rejected
  // here touch only texels outside the image, so zero is also the exact answer.
  if (!std::isfinite(x0f) || !std::isfinite(y0f) || x0f < -2.0f || y0f < -2.0f ||
      x0f > static_cast<float>(width_) || y0f > static_cast<float>(height_)) {
    return 0.0f;
  }
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  const float tx = fx - x0f;
  const float ty = fy - y0f;
  const auto texel = [this](int px, int py) { return static_cast<float>(at(px, py)); };
  const float top = texel(x0, y0) * (1.0f - tx) + texel(x0 + 1, y0) * tx;
  const float bottom = texel(x0, y0 + 1) * (1.0f - tx) + texel(x0 + 1, y0 + 1) * tx;
  return (top * (1.0f - ty) + bottom * ty) / 255.0f;
}

void AlphaImage::resize(int width, int height) {
  checkSize(width, height);
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(width) * height, 0);
  // A smaller size crops to the top-left part. Rows are copied one at a time because the stride
  // changes with the width.
  const int copyW = std::min(width, width_);
  const int copyH = std::min(height, height_);
  for (int y = 0; y < copyH; ++y) {
    std::copy_n(&pixels_[static_cast<std::size_t>(y) * width_], copyW,
                &grown[static_cast<std::size_t>(y) * width]);
  }
  pixels_ = std::move(grown);
  width_ = width;
  height_ = height;
}

}  // namespace qv::raster
