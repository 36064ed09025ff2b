/*
 * Builds, checks and edits RGBA8 pictures in memory, shrinks them into mipmap chains and writes
 * them as PNG. describeImageProblem holds the rules for a usable picture, and valid() just asks
 * whether it found nothing wrong. Pixel access, mipChain and savePng go through that check first,
 * because the fields are public and the size can drift from the buffer.
 */
#include "platform/render/image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>

#include "platform/log/log.h"

namespace qv::render {
namespace {

// Byte offset of a pixel: in a picture 4 wide, x 1 and y 2 give (2 * 4 + 1) * 4 = 36. With x 0 and
// y equal to the height it gives the size of the whole buffer, which the constructor and the
// checks use.
std::size_t pixelOffset(int width, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(x)) *
         4;
}

// Textures and screenshots never get near this; it keeps width * height * 4 far from overflow.
constexpr int kMaxDimension = 16384;

}  // namespace

// A refused size is logged and leaves a 0x0 picture without pixels, so callers test valid()
// afterwards.
Image::Image(int w, int h, Rgba8 fill) {
  if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
    log::errorf("image size {}x{} is not usable", w, h);
    return;
  }
  width = w;
  height = h;
  pixels.resize(pixelOffset(w, 0, h));
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    std::copy(fill.begin(), fill.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool Image::valid() const {
  return describeImageProblem(*this).empty();
}

// An unusable picture reads as transparent black instead of indexing a buffer that may be too
// short.
Rgba8 Image::at(int x, int y) const {
  if (empty() || !valid()) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::size_t o = pixelOffset(width, x, y);
  return {pixels[o], pixels[o + 1], pixels[o + 2], pixels[o + 3]};
}

// Unlike at(), coordinates outside the picture are ignored, not clamped, so a stray write cannot
// smear the edge.
void Image::set(int x, int y, Rgba8 colour) {
  if (x < 0 || y < 0 || x >= width || y >= height || !valid()) return;
  const std::size_t o = pixelOffset(width, x, y);
  std::copy(colour.begin(), colour.end(), pixels.begin() + static_cast<std::ptrdiff_t>(o));
}

std::string describeImageProblem(const Image& image) {
  if (image.width <= 0 || image.height <= 0) {
    return fmt::format("image size {}x{} is empty", image.width, image.height);
  }
  if (image.width > kMaxDimension || image.height > kMaxDimension) {
    return fmt::format("image size {}x{} is larger than {}", image.width, image.height,
                       kMaxDimension);
  }
  const std::size_t expected = pixelOffset(image.width, 0, image.height);
  if (image.pixels.size() != expected) {
    return fmt::format("image {}x{} needs {} bytes of RGBA8 but has {}", image.width, image.height,
                       expected, image.pixels.size());
  }
  return {};
}

std::string describeImageProblem(const CoverageView& image) {
  if (image.width <= 0 || image.height <= 0) {
    return fmt::format("coverage image size {}x{} is empty", image.width, image.height);
  }
  if (image.width > kMaxDimension || image.height > kMaxDimension) {
    return fmt::format("coverage image size {}x{} is larger than {}", image.width, image.height,
                       kMaxDimension);
  }
  // One byte a pixel, so a quarter of the RGBA size: 3x2 gives 24 / 4 = 6.
  const std::size_t expected = pixelOffset(image.width, 0, image.height) / 4;
  if (image.pixels.size() != expected) {
    return fmt::format("coverage image {}x{} needs {} bytes but has {}", image.width, image.height,
                       expected, image.pixels.size());
  }
  return {};
}

namespace {

// An odd side rounds down: width 5 becomes 2, and the last column is not read.
Image halfSize(const Image& image) {
  Image half(std::max(1, image.width / 2), std::max(1, image.height / 2));
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      Rgba8 out{};
      for (std::size_t c = 0; c < 4; ++c) {
        // at() clamps: a side of 1 pixel averages that pixel with itself.
        const int sum = image.at(2 * x, 2 * y)[c] + image.at(2 * x + 1, 2 * y)[c] +
                        image.at(2 * x, 2 * y + 1)[c] + image.at(2 * x + 1, 2 * y + 1)[c];
        // Adding 2 rounds to nearest: a sum of 43 gives 11, where plain division gives 10. The
        // largest sum, 1020, still gives 255.
        out[c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
      half.set(x, y, out);
    }
  }
  return half;
}

}  // namespace

std::vector<Image> mipChain(Image image) {
  std::vector<Image> levels;
  if (!image.valid()) return levels;
  levels.push_back(std::move(image));
  // The longer side halves on each pass, so this ends: 8x2, 4x1, 2x1, 1x1.
  while (levels.back().width > 1 || levels.back().height > 1) {
    levels.push_back(halfSize(levels.back()));
  }
  return levels;
}

// The writer is told only the dimensions and the row stride, so the buffer size has to be checked
// before it reads.
bool savePng(const std::string& path, const Image& image) {
  if (const std::string problem = describeImageProblem(image); !problem.empty()) {
    log::errorf("cannot save '{}': {}", path, problem);
    return false;
  }
  const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                                image.width * 4);
  if (ok == 0) {
    log::errorf("cannot write PNG '{}'", path);
    return false;
  }
  return true;
}

}  // namespace qv::render
