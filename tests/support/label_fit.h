#pragma once
// Whether a label's text fits a box, laid out with the font the UI draws it in. The glyph
// atlases are kept per weight and size, so a screen's labels are measured without rasterizing
// a font again for each.

#include <map>
#include <memory>
#include <utility>

#include "platform/raster/glyph_atlas.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_layout.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"

namespace qv::testing {

class LabelFit {
 public:
  qv::raster::GlyphAtlas& atlasFor(const qv::ui::Label& label) {
    auto& atlas = atlases_[{label.bold, label.fontSize}];
    if (!atlas) {
      atlas = std::make_unique<qv::raster::GlyphAtlas>(
          qv::raster::systemFont(qv::raster::kUiFontFamily, label.bold),
          static_cast<int>(label.fontSize));
    }
    return *atlas;
  }

  bool fits(const qv::ui::Label& label, const qv::ui::Rect& rect) {
    qv::raster::TextLayoutOptions options;
    options.boxWidth = rect.width;
    options.boxHeight = rect.height;
    options.wrap = label.wrap;
    return qv::raster::layoutText(label.text(), atlasFor(label), options).fits;
  }

 private:
  std::map<std::pair<bool, float>, std::unique_ptr<qv::raster::GlyphAtlas>> atlases_;
};

}  // namespace qv::testing
