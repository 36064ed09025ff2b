// Renders every built-in icon and a few text samples into one PNG in the build folder, so the
// art can be looked at; the checks make sure each cell really drew something.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <string>

#include "platform/raster/glyph_atlas.h"
#include "platform/raster/icons.h"
#include "platform/raster/png_io.h"
#include "platform/raster/sprite_json.h"
#include "platform/raster/sprite_rasterizer.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_effects.h"
#include "platform/raster/text_layout.h"

namespace qv::raster {
namespace {

// Offsets in the test below assume a 150 px cell: the 96 px button placed at 6 ends at 102, the 32
// px icon fits from 108 to 140, and the name starts at 112 below the button. Changing the size
// means moving those numbers too.
constexpr int kCell = 150;
constexpr int kColumns = 6;

// The layers are pushed from back to front, so the order matters: shadow, button face, then icon.
// The shadow box is the face box moved by 0.02 right and 0.04 down, which at 96 px leaves about 2
// px of it showing on the right and 4 px below.
SpriteDesc buttonWithIcon(const std::string& icon) {
  SpriteDesc d;
  d.layers.push_back(
      makeLayer(RoundedRectShape{{0.04f, 0.06f, 0.92f, 0.92f}, Length::fraction(0.25f)},
                SolidFill{{0, 0, 0, 90}}));
  d.layers.push_back(
      makeLayer(RoundedRectShape{{0.02f, 0.02f, 0.92f, 0.92f}, Length::fraction(0.25f)},
                LinearGradient{{92, 170, 255, 255}, {30, 90, 200, 255}, 90.0f},
                Border{Length::px(3), {255, 255, 255, 200}}));
  // The icon box is centred on the face, not on the whole sprite: 0.16 + 0.64 / 2 = 0.48, the same
  // centre as the face at 0.02 + 0.92 / 2.
  d.layers.push_back(
      makeLayer(IconShape{icon, {0.16f, 0.16f, 0.64f, 0.64f}}, SolidFill{{255, 255, 255, 255}}));
  return d;
}

// Sprites as a scene file would carry them, one per shape kind.
constexpr const char* kSampleSprites[] = {
    R"({"layers": [
      {"shape": "rounded_rect", "radius": 0.18, "fill": "#1d5fd1",
       "border": {"width": "4px", "colour": "#ffffff"}},
      {"shape": "glyph", "char": "P", "bold": true, "box": [0.22, 0.18, 0.56, 0.64],
       "fill": "#ffffff"}]})",
    R"({"layers": [
      {"shape": "circle", "radius": 0.48, "offset": [0.0, 0.02], "fill": "#00000060"},
      {"shape": "circle", "radius": 0.46,
       "fill": {"type": "radial", "inner": "#fff3a0", "outer": "#e0a000", "centre": [0.35, 0.3],
                "radius": 0.8},
       "border": {"width": "3px", "colour": "#a06800"}},
      {"shape": "icon", "name": "star", "box": [0.2, 0.18, 0.6, 0.6], "fill": "#fffbe0",
       "border": {"width": "2px", "colour": "#c08000"}}]})",
    R"({"layers": [
      {"shape": "polygon", "points": [[0.5, 0.08], [0.95, 0.88], [0.05, 0.88]],
       "fill": "#ffcc00", "border": {"width": "5px", "colour": "#d01010"}},
      {"shape": "rounded_rect", "box": [0.45, 0.33, 0.1, 0.3], "radius": 0.5, "fill": "#202020"},
      {"shape": "circle", "centre": [0.5, 0.74], "radius": 0.06, "fill": "#202020"}]})",
    R"({"layers": [
      {"shape": "circle", "radius": 0.45, "fill": "#ffffff30"},
      {"shape": "path", "fill": "#4fc3f7",
       "d": "M0.5 0.5 L0.5 0.05 C0.7485 0.05 0.95 0.2515 0.95 0.5 C0.95 0.7485 0.7485 0.95 0.5 0.95 C0.2515 0.95 0.05 0.7485 0.05 0.5 Z"},
      {"shape": "circle", "radius": 0.33, "fill": "#2e3440"},
      {"shape": "icon", "name": "car", "box": [0.25, 0.25, 0.5, 0.5], "fill": "#ffffff"}]})",
    R"({"layers": [
      {"shape": "rounded_rect", "box": [0.05, 0.3, 0.9, 0.4], "radius": 0.5,
       "fill": {"type": "linear", "from": "#7ee07e", "to": "#2c9a3c", "angle": 90},
       "border": {"width": "3px", "colour": "#1c5a24"}},
      {"shape": "ellipse", "box": [0.12, 0.34, 0.76, 0.14], "fill": "#ffffff50"}]})",
    R"({"layers": [
      {"shape": "path", "d": "M0.15 0.2 Q0.15 0.1 0.25 0.1 L0.75 0.1 Q0.85 0.1 0.85 0.2 L0.85 0.6 Q0.85 0.7 0.75 0.7 L0.45 0.7 L0.25 0.9 L0.3 0.7 L0.25 0.7 Q0.15 0.7 0.15 0.6 Z",
       "fill": "#ffffff", "border": {"width": "3px", "colour": "#3a4a60"}},
      {"shape": "icon", "name": "hand", "box": [0.3, 0.15, 0.4, 0.5], "fill": "#3a4a60"}]})",
};

// Counts a pixel with any alpha above zero, so faint antialiased edges count as drawn. That suits
// the use here, which is to tell a drawn sprite from an empty one.
std::size_t opaquePixels(const Image& img) {
  std::size_t n = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) n += img.at(x, y).a > 0 ? 1 : 0;
  }
  return n;
}

// Fills the sheet from top to bottom, then writes it and reads it back. The checks made while
// drawing are EXPECTs, so a blank icon is reported but the sheet still gets written and can be
// looked at.
TEST(ContactSheet, DrawsEveryIconAndTextSample) {
  const auto& names = builtInIconNames();
  // Division rounded up, so a partly filled last row still gets its height: 23 names give (23 + 5)
  // / 6 = 4 rows.
  const int iconRows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
  // Just enough for the text block: it starts 10 px down, the atlas view sits 220 px below that,
  // and the view is cut to 100 px, which adds up to 330.
  const int textHeight = 330;
  // The samples get a single row. Six of them fill its six columns; a seventh would start at x =
  // 915 on a sheet 900 px wide.
  const int samplesTop = kCell * iconRows;
  const int textTop = samplesTop + kCell;
  Image sheet(kCell * kColumns, textTop + textHeight, {46, 52, 64, 255});

  // One label atlas serves the whole loop, so a letter shared by several names is stored only
  // once.
  GlyphAtlas labels(systemFont(kUiFontFamily, false), 13);
  const TextStyle labelStyle{{220, 226, 235, 255}};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int cx = static_cast<int>(i % kColumns) * kCell;
    const int cy = static_cast<int>(i / kColumns) * kCell;
    const Image button = rasterizeSprite(buttonWithIcon(names[i]), 96, 96);
    // The 64 px version is drawn for the check alone and never placed on the sheet, while the 16
    // px one is both checked and shown.
    const Image plain64 = rasterizeSprite(singleLayerSprite(IconShape{names[i]}), 64, 64);
    const Image plain16 = rasterizeSprite(singleLayerSprite(IconShape{names[i]}), 16, 16);
    // Both limits ask for more than 1/64 of the pixels, 64 of 4096 and 4 of 256, so they catch an
    // empty icon without judging its shape.
    EXPECT_GT(opaquePixels(plain64), 64u) << names[i];
    EXPECT_GT(opaquePixels(plain16), 4u) << names[i];
    sheet.blit(button, cx + 6, cy + 6);
    sheet.blit(rasterizeSprite(singleLayerSprite(IconShape{names[i]}), 32, 32), cx + 108, cy + 10);
    sheet.blit(plain16, cx + 116, cy + 52);
    TextLayoutOptions o;
    // Centring works inside a box as wide as the cell, and the text origin is the cell's left
    // edge, so the name ends up in the middle of its cell.
    o.boxWidth = kCell;
    o.hAlign = HAlign::centre;
    drawText(sheet, labels, layoutText(names[i], labels, o), labelStyle,
             {static_cast<float>(cx), static_cast<float>(cy + 112)});
  }

  for (std::size_t i = 0; i < std::size(kSampleSprites); ++i) {
    // Goes through the JSON reader as well as the rasterizer, so a shape kind that parses but
    // draws nothing is caught here. The 120 px result is placed 15 px in, which centres it in the
    // cell.
    const Image sample = rasterizeSprite(spriteFromJsonText(kSampleSprites[i], "sample"), 120, 120);
    EXPECT_GT(opaquePixels(sample), 1000u) << "sample " << i;
    sheet.blit(sample, static_cast<int>(i) * kCell + 15, samplesTop + 15);
  }

  // Pixel size and outline width are fixed when an atlas is made, because the outlined copies are
  // stored in it. Title and body text differ in both, so each needs its own atlas.
  GlyphAtlas title(systemFont(kUiFontFamily, true), 40, {.padding = 2, .outlinePx = 3});
  GlyphAtlas body(systemFont(kUiFontFamily, false), 20, {.padding = 2, .outlinePx = 2});
  const float top = static_cast<float>(textTop) + 10.0f;
  TextLayoutOptions centred;
  centred.boxWidth = static_cast<float>(sheet.width());
  centred.hAlign = HAlign::centre;
  // The values are given by position: fill, outline switch and colour, then shadow switch, colour
  // and offset. The outline needs an atlas made with outlinePx above zero, as the title atlas is.
  TextStyle titleStyle{{255, 214, 64, 255}, true, {60, 30, 0, 255}, true, {0, 0, 0, 140}, {3, 3}};
  drawText(sheet, title, layoutText("PARK IT! Level 12 \xE2\x98\x85", title, centred), titleStyle,
           {0, top});

  TextLayoutOptions wrapped;
  wrapped.boxWidth = 420;
  wrapped.boxHeight = 120;
  wrapped.wrap = true;
  wrapped.hAlign = HAlign::left;
  // A plain panel with the size and position of the layout box goes under the text, so a line that
  // wraps too late or runs out of the box can be seen at once.
  Image box(420, 120, {70, 80, 96, 255});
  sheet.blit(box, 20, static_cast<int>(top) + 70);
  TextStyle bodyStyle{{255, 255, 255, 255}, true, {20, 20, 30, 255}};
  drawText(sheet, body,
           layoutText("Reverse into the marked bay without touching the cones. "
                      "Tap \xE2\x80\x9CPlay\xE2\x80\x9D to start; AVATAR kerning: AV WA To.",
                      body, wrapped),
           bodyStyle, {20, top + 70});

  // The label is too long for 300 px at the atlas size of 20, so this layout has to scale it down.
  // The panel drawn first has the same 300 by 40 box.
  TextLayoutOptions fit;
  fit.boxWidth = 300;
  fit.boxHeight = 40;
  fit.hAlign = HAlign::centre;
  fit.vAlign = VAlign::middle;
  fit.bestFit = true;
  sheet.blit(Image(300, 40, {90, 60, 60, 255}), 480, static_cast<int>(top) + 70);
  drawText(sheet, body, layoutText("Best fit shrinks this rather long label to its box", body, fit),
           {{255, 255, 255, 255}}, {480, top + 70});
  // Shared by the next two lines of text. With the origin at x = 480 both must end at x = 780,
  // level with the right side of the panel above.
  TextLayoutOptions right;
  right.boxWidth = 300;
  right.hAlign = HAlign::right;
  drawText(sheet, body,
           layoutText("Right aligned  \xC3\xA9\xC3\xBC\xC3\xB1 \xE4\xB8\xAD", body, right),
           {{200, 255, 200, 255}, false, {}, true, {0, 0, 0, 200}, {2, 2}}, {480, top + 130});
  drawText(sheet, body, layoutText("Shadow only, no outline", body, right),
           {{255, 255, 255, 255}, false, {}, true, {0, 0, 0, 220}, {2, 2}}, {480, top + 170});
  drawText(sheet, labels, layoutText("glyph atlas (20 px, outline 2)", labels, {}), labelStyle,
           {20, top + 200});
  // Taken after all body text is drawn, because the atlas gains glyphs as text asks for them; an
  // earlier copy would lack some.
  Image atlasView(body.image().width(), std::min(body.image().height(), 100));
  for (int y = 0; y < atlasView.height(); ++y) {
    for (int x = 0; x < atlasView.width(); ++x) {
      // The atlas holds one coverage byte per pixel, so it is repeated in all three colours with
      // full alpha to show as grey.
      const std::uint8_t v = body.image().at(x, y);
      atlasView.set(x, y, {v, v, v, 255});
    }
  }
  sheet.copyFrom(atlasView, 20, static_cast<int>(top) + 220);

  const std::string path = std::string(QV_BUILD_DIR) + "/raster_contact_sheet.png";
  writePng(sheet, path);
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb return RGBA whatever the file holds, which gives the same
  // layout as the sheet's bytes. The null check has to stop the test, since the comparison below
  // reads through the pointer.
  unsigned char* read = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(w, sheet.width());
  EXPECT_EQ(h, sheet.height());
  // PNG is lossless, so every byte has to come back unchanged, alpha included.
  EXPECT_TRUE(std::equal(read, read + sheet.bytes().size(), sheet.bytes().begin()));
  stbi_image_free(read);
}

}  // namespace
}  // namespace qv::raster
