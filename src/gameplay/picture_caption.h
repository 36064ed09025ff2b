#pragma once
// The caption of a shared picture of a park: a dark band across the bottom of the picture with
// the level on the left, the stars earned in the middle (lit gold, the rest dim) and the time
// on the right, in the UI's bold face, sized by the picture's height.

#include <cstdint>
#include <string>

#include "platform/raster/colour.h"

namespace qv::raster {
class Image;
}

namespace quorvale {

struct PictureCaption {
  std::string level;  // "MISSION 1  LEVEL 3"
  std::int32_t stars = 0;
  std::string time;  // "TIME 23.4 s"
};

inline constexpr qv::raster::Rgba kCaptionText{255, 255, 255, 255};
inline constexpr qv::raster::Rgba kStarLit{255, 204, 51, 255};
inline constexpr qv::raster::Rgba kStarDim{90, 98, 115, 255};

// Rows from the bottom that the band covers.
[[nodiscard]] int captionBandHeight(int pictureHeight);

// Throws qv::raster::RasterError when the UI's font is not installed.
void drawCaption(qv::raster::Image& picture, const PictureCaption& caption);

}  // namespace quorvale
