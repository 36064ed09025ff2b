/*
 * Encodes images as PNG with stb_image_write, to a file or into memory, and turns the library's
 * zero return into a RasterError.
 */
#include "platform/raster/png_io.h"

#include <stb/stb_image_write.h>

#include "platform/raster/raster_error.h"

namespace qv::raster {
namespace {

void write(const std::string& path, int w, int h, int channels, const void* data) {
  if (w <= 0 || h <= 0) throw RasterError("cannot write an empty image to " + path);
  // The last argument is the row stride in bytes, so rows must follow each other without padding,
  // one byte per channel: a 10 pixel wide RGBA image has a stride of 40.
  if (stbi_write_png(path.c_str(), w, h, channels, data, w * channels) == 0) {
    throw RasterError("cannot write PNG file " + path);
  }
}

// Passed to stb as its output callback, with the vector as context; adding at the end keeps the
// bytes of earlier calls.
void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
  if (image.empty()) throw RasterError("cannot encode an empty image");
  std::vector<std::uint8_t> out;
  if (stbi_write_png_to_func(append, &out, image.width(), image.height(), 4, image.data(),
                             image.width() * 4) == 0) {
    throw RasterError("cannot encode the image as PNG");
  }
  return out;
}

void writePng(const Image& image, const std::string& path) {
  write(path, image.width(), image.height(), 4, image.data());
}

void writePng(const AlphaImage& image, const std::string& path) {
  write(path, image.width(), image.height(), 1, image.data());
}

}  // namespace qv::raster
