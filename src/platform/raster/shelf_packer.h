#pragma once
// Rectangle packing for the glyph atlas: rows ("shelves") filled left to right. Glyphs of one
// size are similar in height, so shelves waste little, and placed rectangles never move when
// the atlas grows downwards — layouts made earlier stay valid.

#include <optional>

namespace qv::raster {

struct AtlasRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  // Space for a w x h rectangle (padding already included), or nullopt when the current
  // height is exhausted. Rectangles wider than the packer never fit.
  std::optional<AtlasRect> place(int w, int h);
  // Allows later shelves to go down to the new height (never shrinks).
  void growHeight(int height);
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

 private:
  int width_;
  int height_;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  int cursorX_ = 0;
};

}  // namespace qv::raster
