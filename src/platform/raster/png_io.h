#pragma once
// PNG output for contact sheets and debugging dumps of atlases and sprites.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/image.h"

namespace qv::raster {

// Throws RasterError when the image is empty or the file cannot be written.
void writePng(const Image& image, const std::string& path);
void writePng(const AlphaImage& image, const std::string& path);
// The PNG file's bytes in memory; throws RasterError for an empty image.
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace qv::raster
