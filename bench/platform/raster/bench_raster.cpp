// Costs of the UI's CPU-side text and sprite work: a label laid out per frame, an icon
// rasterized when a menu opens (the sprite cache then keeps it).

#include <benchmark/benchmark.h>

#include "platform/raster/glyph_atlas.h"
#include "platform/raster/icons.h"
#include "platform/raster/sprite_rasterizer.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_layout.h"

namespace qv::raster {
namespace {

constexpr const char* kLabel40 = "Park the red car in bay 7 before 00:45!";  // 40 characters

void BM_LayoutLabel40(benchmark::State& state) {
  GlyphAtlas atlas(systemFont(kUiFontFamily, false), 24);
  TextLayoutOptions options;
  options.boxWidth = 600;
  options.boxHeight = 60;
  options.hAlign = HAlign::centre;
  options.vAlign = VAlign::middle;
  atlas.addGlyphs(kLabel40);
  for (auto _ : state) benchmark::DoNotOptimize(layoutText(kLabel40, atlas, options));
}
BENCHMARK(BM_LayoutLabel40);

void BM_LayoutLabel40WrappedBestFit(benchmark::State& state) {
  GlyphAtlas atlas(systemFont(kUiFontFamily, false), 24);
  TextLayoutOptions options;
  options.boxWidth = 160;
  options.boxHeight = 50;
  options.wrap = true;
  options.bestFit = true;
  options.minScale = 0.3f;
  atlas.addGlyphs(kLabel40);
  for (auto _ : state) benchmark::DoNotOptimize(layoutText(kLabel40, atlas, options));
}
BENCHMARK(BM_LayoutLabel40WrappedBestFit);

// First layout of a label in a fresh atlas: every glyph rasterized and packed.
void BM_LayoutLabel40ColdAtlas(benchmark::State& state) {
  const auto font = systemFont(kUiFontFamily, false);
  for (auto _ : state) {
    GlyphAtlas atlas(font, 24, {.padding = 2, .outlinePx = 2});
    benchmark::DoNotOptimize(layoutText(kLabel40, atlas, {}));
  }
}
BENCHMARK(BM_LayoutLabel40ColdAtlas);

void BM_RasterizeIcon128(benchmark::State& state) {
  const std::string& name = builtInIconNames()[static_cast<std::size_t>(state.range(0))];
  const SpriteDesc desc = singleLayerSprite(IconShape{name});
  for (auto _ : state) benchmark::DoNotOptimize(rasterizeSprite(desc, 128, 128));
  state.SetLabel(name);
}
BENCHMARK(BM_RasterizeIcon128)->DenseRange(0, 22, 1)->Unit(benchmark::kMicrosecond);

// A whole menu button: shadow, gradient body with a border, icon.
void BM_RasterizeButton128(benchmark::State& state) {
  SpriteDesc desc;
  desc.layers.push_back(
      makeLayer(RoundedRectShape{{0.04f, 0.06f, 0.92f, 0.92f}, Length::fraction(0.25f)},
                SolidFill{{0, 0, 0, 90}}));
  desc.layers.push_back(
      makeLayer(RoundedRectShape{{0.02f, 0.02f, 0.92f, 0.92f}, Length::fraction(0.25f)},
                LinearGradient{{92, 170, 255, 255}, {30, 90, 200, 255}, 90.0f},
                Border{Length::px(3), {255, 255, 255, 200}}));
  desc.layers.push_back(makeLayer(IconShape{"gear", {0.16f, 0.16f, 0.64f, 0.64f}}, SolidFill{}));
  for (auto _ : state) benchmark::DoNotOptimize(rasterizeSprite(desc, 128, 128));
}
BENCHMARK(BM_RasterizeButton128)->Unit(benchmark::kMicrosecond);

// A full-window backdrop, as the splash shows on the game's first frame: a vertical gradient.
void BM_RasterizeBackdrop1280x720(benchmark::State& state) {
  SpriteDesc desc;
  desc.layers.push_back(makeLayer(RoundedRectShape{{0.0f, 0.0f, 1.0f, 1.0f}, Length::px(0)},
                                  LinearGradient{{20, 40, 80, 255}, {60, 20, 50, 255}, 90.0f}));
  for (auto _ : state) benchmark::DoNotOptimize(rasterizeSprite(desc, 1280, 720));
}
BENCHMARK(BM_RasterizeBackdrop1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::raster
