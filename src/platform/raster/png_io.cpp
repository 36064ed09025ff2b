#include "platform/raster/png_io.h"

#include <stb/stb_image_write.h>

#include "platform/raster/raster_error.h"

namespace qv::raster {
namespace {

void write(const std::string& path, int w, int h, int channels, const void* data) {
  if (w <= 0 || h <= 0) throw RasterError("cannot write an empty image to " + path);
  if (stbi_write_png(path.c_str(), w, h, channels, data, w * channels) == 0) {
    throw RasterError("cannot write PNG file " + path);
  }
}

}  // namespace

void writePng(const Image& image, const std::string& path) {
  write(path, image.width(), image.height(), 4, image.data());
}

void writePng(const AlphaImage& image, const std::string& path) {
  write(path, image.width(), image.height(), 1, image.data());
}

}  // namespace qv::raster
