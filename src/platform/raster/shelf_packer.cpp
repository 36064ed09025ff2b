/*
 * Places rectangles at a cursor on the current shelf and starts a new shelf below it when the row
 * is full.
 */
#include "platform/raster/shelf_packer.h"

#include <algorithm>

namespace qv::raster {

std::optional<AtlasRect> ShelfPacker::place(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_) return std::nullopt;
  int x = cursorX_;
  int y = shelfY_;
  int shelfHeight = shelfHeight_;
  if (x + w > width_) {
    y += shelfHeight;
    x = 0;
    shelfHeight = 0;
  }
  // Members are still unchanged here, so a failed call can be repeated after growHeight.
  if (y + h > height_) return std::nullopt;
  shelfY_ = y;
  shelfHeight_ = std::max(shelfHeight, h);
  cursorX_ = x + w;
  return AtlasRect{x, y, w, h};
}

void ShelfPacker::growHeight(int height) {
  height_ = std::max(height_, height);
}

}  // namespace qv::raster
