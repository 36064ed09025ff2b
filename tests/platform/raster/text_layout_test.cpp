/*
 * Checks layoutText: alignment, wrapping, blanks, newlines, kerning, replacement glyphs, shrinking
 * to a box and refusal of bad options. The tests share a fixture whose atlas supplies both the
 * layout and the expected advances, so the expectations follow the font's own metrics and not
 * fixed pixel numbers. Alignment and bad options run from tables, the rest as single tests. The
 * last tests cover texture coordinates after atlas growth and layouts of random bytes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "platform/raster/raster_error.h"
#include "platform/raster/text_layout.h"
#include "platform/raster/utf8.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

// GoogleTest builds a new fixture for each test, so glyphs added to the atlas by one test do not
// reach another.
class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : atlas_(testing::uiFont(), 24) {}

  TextLayout layout(std::string_view text, const TextLayoutOptions& o = {}) {
    return layoutText(text, atlas_, o);
  }
  // The visible characters of each line, rebuilt from the quads.
  std::vector<std::u32string> lineTexts(const TextLayout& l) {
    // Sized from the layout's lines and not from its quads, so a line without visible characters
    // still appears as an empty string.
    std::vector<std::u32string> lines(l.lines.size());
    for (const GlyphQuad& q : l.quads) lines[static_cast<std::size_t>(q.line)] += q.codepoint;
    return lines;
  }
  // The unscaled advance from the atlas, comparable with layout widths only while scale is 1.
  float advance(char32_t c) { return atlas_.glyph(c).advance; }

  GlyphAtlas atlas_;
};

struct HAlignCase {
  const char* name;
  HAlign align;
  float expectedLeftFraction;  // where the line starts: 0 left, 0.5 centred, 1 right
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes.
void PrintTo(const HAlignCase& c, std::ostream* os) {
  *os << c.name;
}

class HorizontalAlignment : public TextLayoutTest,
                            public ::testing::WithParamInterface<HAlignCase> {};

// One line in a wide box: the free width, 300 minus the line, is shared out by the fraction. A 100
// pixel line would start at 0, 100 or 200. The half pixel tolerance admits a start rounded to a
// whole pixel.
TEST_P(HorizontalAlignment, PlacesTheLineInTheBox) {
  TextLayoutOptions o;
  o.boxWidth = 300;
  o.hAlign = GetParam().align;
  const TextLayout l = layout("Parking", o);
  ASSERT_EQ(l.lines.size(), 1u);
  const TextLine& line = l.lines[0];
  EXPECT_NEAR(line.x, (300.0f - line.width) * GetParam().expectedLeftFraction, 0.5f);
  EXPECT_NEAR(l.bounds.x, line.x, 1e-3f);
  EXPECT_NEAR(l.bounds.w, line.width, 1e-3f);
  // Quads follow the line: the first glyph starts at the line's left edge plus its bearing.
  EXPECT_NEAR(l.quads.front().dst.x, line.x + static_cast<float>(atlas_.glyph(U'P').left), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, HorizontalAlignment,
                         ::testing::Values(HAlignCase{"left", HAlign::left, 0.0f},
                                           HAlignCase{"centre", HAlign::centre, 0.5f},
                                           HAlignCase{"right", HAlign::right, 1.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct VAlignCase {
  const char* name;
  VAlign align;
  float expectedTopFraction;
};

void PrintTo(const VAlignCase& c, std::ostream* os) {
  *os << c.name;
}

class VerticalAlignment : public TextLayoutTest,
                          public ::testing::WithParamInterface<VAlignCase> {};

// The same sharing of free space, now applied to the height of the two-line block in a box 150
// high.
TEST_P(VerticalAlignment, PlacesTheBlockInTheBox) {
  TextLayoutOptions o;
  o.boxWidth = 200;
  o.boxHeight = 150;
  o.vAlign = GetParam().align;
  const TextLayout l = layout("two\nlines", o);
  EXPECT_NEAR(l.bounds.y, (150.0f - l.bounds.h) * GetParam().expectedTopFraction, 0.5f);
  // The first baseline sits one ascent below the top of the block, whatever the alignment.
  EXPECT_NEAR(l.lines[0].baseline, l.bounds.y + atlas_.ascent(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, VerticalAlignment,
                         ::testing::Values(VAlignCase{"top", VAlign::top, 0.0f},
                                           VAlignCase{"middle", VAlign::middle, 0.5f},
                                           VAlignCase{"bottom", VAlign::bottom, 1.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// With no box width set there is no right edge to align to, so the line ends at x = 0 and extends
// to the left.
TEST_F(TextLayoutTest, UnboundedBoxAlignsAboutTheOrigin) {
  TextLayoutOptions o;
  o.hAlign = HAlign::right;
  const TextLayout l = layout("end", o);
  EXPECT_NEAR(l.lines[0].x + l.lines[0].width, 0.0f, 0.5f);
  EXPECT_NEAR(l.bounds.right(), l.lines[0].x + l.lines[0].width, 1e-3f);
  EXPECT_NEAR(l.bounds.w, l.lines[0].width, 1e-3f);
}

TEST_F(TextLayoutTest, WrapsAtBlanksWithinTheBoxWidth) {
  TextLayoutOptions o;
  o.boxWidth = 130;
  o.wrap = true;
  const TextLayout l = layout("park the car in the blue bay", o);
  ASSERT_GT(l.lines.size(), 2u);
  // Every line holds whole words (blanks draw no quads, so a line reads "parkthe").
  const std::vector<std::u32string> words = {U"park", U"the",  U"car", U"in",
                                             U"the",  U"blue", U"bay"};
  // Index of the next word not yet seen; it runs on across lines, so the words must come in order
  // and without gaps.
  std::size_t next = 0;
  const auto texts = lineTexts(l);
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    EXPECT_LE(l.lines[i].width, 130.0f + 0.01f) << "line " << i;
    // Whole words are taken off the front of the line; letters left over mean that a word was cut.
    std::u32string rest = texts[i];
    while (next < words.size() && rest.starts_with(words[next]))
      rest.erase(0, words[next++].size());
    EXPECT_TRUE(rest.empty()) << "line " << i << " splits a word";
    // The blank at the break is dropped: each line starts with its word.
    const GlyphQuad& first = l.quads[l.lines[i].firstQuad];
    EXPECT_NEAR(first.dst.x - static_cast<float>(atlas_.glyph(first.codepoint).left), l.lines[i].x,
                0.01f);
    // A line wraps only when the next word would not fit.
    if (i + 1 < l.lines.size()) {
      std::string word;
      for (const char32_t c : words[next]) word += encodeUtf8(c);
      // Here next already points at the first word of the following line. That word is measured
      // without options, so unwrapped and unscaled, and together with a blank it must overflow the
      // 130 pixels; otherwise the line broke too early.
      EXPECT_GT(l.lines[i].width + advance(U' ') + layout(word).bounds.w, 130.0f);
    }
  }
  EXPECT_EQ(next, words.size());
  // Line widths count advances, while a glyph's bitmap may reach slightly past its advance, hence
  // the 2 pixel margin.
  for (const GlyphQuad& q : l.quads) EXPECT_LE(q.dst.right(), 130.0f + 2.0f);
}

TEST_F(TextLayoutTest, WithoutWrappingALongTextStaysOnOneLine) {
  TextLayoutOptions o;
  // A box width alone does not wrap: the line runs past the 50 pixels and the layout reports that
  // through fits.
  o.boxWidth = 50;
  const TextLayout l = layout("park the car in the blue bay", o);
  EXPECT_EQ(l.lines.size(), 1u);
  EXPECT_FALSE(l.fits);
}

// With no blank to break at, the word is split between letters. Joining the lines again must give
// the full word, which shows that no letter is lost or repeated at a cut.
TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsCutBetweenLetters) {
  TextLayoutOptions o;
  o.boxWidth = 60;
  o.wrap = true;
  const TextLayout l = layout("abcdefghijklmnop", o);
  ASSERT_GT(l.lines.size(), 2u);
  std::u32string joined;
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    EXPECT_LE(l.lines[i].width, 60.01f);
    // Each line has to take at least one glyph, or cutting a long word could go on without
    // progress.
    EXPECT_GT(l.lines[i].quadCount, 0u);
    joined += lineTexts(l)[i];
  }
  EXPECT_EQ(joined, U"abcdefghijklmnop");
}

// Blanks draw nothing but still count in the width, at the end, doubled or alone. A tab measures
// as much as four spaces.
TEST_F(TextLayoutTest, BlanksKeepTheirWidth) {
  const float space = advance(U' ');
  EXPECT_NEAR(layout("a ").bounds.w, layout("a").bounds.w + space, 0.01f);
  EXPECT_NEAR(layout("a  b").bounds.w, layout("a b").bounds.w + space, 0.01f);
  EXPECT_NEAR(layout("  ").bounds.w, 2 * space, 0.01f);
  EXPECT_NEAR(layout("\tb").bounds.w, layout("    b").bounds.w, 0.01f);
  const TextLayout lead = layout(" a");
  // Quad positions may be rounded to whole pixels while the space width is fractional, so the
  // difference can be about half a pixel off.
  EXPECT_NEAR(lead.quads[0].dst.x - layout("a").quads[0].dst.x, space, 0.51f);
  // A trailing blank shifts a centred label by half a blank.
  TextLayoutOptions centred;
  centred.boxWidth = 200;
  centred.hAlign = HAlign::centre;
  // The extra blank takes one space from the free width, and centring gives half of that to the
  // left side.
  EXPECT_NEAR(layout("a", centred).lines[0].x - layout("a ", centred).lines[0].x, space / 2, 0.51f);
}

TEST_F(TextLayoutTest, NewlinesBreakLines) {
  // The carriage return and newline after b make one break, and the newline after them ends an
  // empty line, giving four lines.
  const TextLayout l = layout("a\nb\r\n\nc");
  ASSERT_EQ(l.lines.size(), 4u);
  EXPECT_EQ(lineTexts(l), (std::vector<std::u32string>{U"a", U"b", U"", U"c"}));
  for (std::size_t i = 1; i < l.lines.size(); ++i) {
    EXPECT_NEAR(l.lines[i].baseline - l.lines[i - 1].baseline, atlas_.lineHeight(), 0.51f);
  }
  // Four lines have three pitches between their baselines, plus the ascent above the first and the
  // descent below the last. The descent is subtracted, so it counts as negative.
  EXPECT_NEAR(l.bounds.h, 3 * atlas_.lineHeight() + atlas_.ascent() - atlas_.descent(), 0.01f);
}

TEST_F(TextLayoutTest, LineSpacingMultipliesThePitch) {
  TextLayoutOptions o;
  o.lineSpacing = 2.0f;
  const TextLayout l = layout("a\nb", o);
  // The factor scales the distance between baselines, so 2 gives twice the atlas line height.
  EXPECT_NEAR(l.lines[1].baseline - l.lines[0].baseline, 2 * atlas_.lineHeight(), 0.51f);
}

TEST_F(TextLayoutTest, KerningMovesTheSecondGlyph) {
  const float kern = atlas_.kerning(U'A', U'V');
  // The test font must kern this pair, or the checks below would hold without any kerning being
  // applied.
  ASSERT_LT(kern, 0.0f);
  const TextLayout av = layout("AV");
  EXPECT_NEAR(av.bounds.w, advance(U'A') + advance(U'V') + kern, 0.01f);
  // Taking the left bearing off the quad's position gives back the pen position, which is where
  // kerning acts.
  const float pen = av.quads[1].dst.x - static_cast<float>(atlas_.glyph(U'V').left);
  EXPECT_NEAR(pen - av.lines[0].x, advance(U'A') + kern, 0.51f);
  EXPECT_LT(av.bounds.w, layout("A").bounds.w + layout("V").bounds.w);
}

// A character the font lacks and a byte that is not valid UTF-8 both show as one replacement
// glyph, so bad text stays visible.
TEST_F(TextLayoutTest, MissingAndInvalidCharactersShowTheReplacementGlyph) {
  const GlyphInfo& replacement = atlas_.glyph(kReplacementChar);
  const TextLayout cjk = layout("\xE4\xB8\xAD");
  ASSERT_EQ(cjk.quads.size(), 1u);
  EXPECT_EQ(cjk.quads[0].atlasRect, replacement.rect);
  // The literal is split because a hex escape takes as many hex digits as follow, and b is one of
  // them.
  const TextLayout broken = layout(
      "a\xFF"
      "b");
  ASSERT_EQ(broken.quads.size(), 3u);
  EXPECT_EQ(broken.quads[1].atlasRect, replacement.rect);
  EXPECT_EQ(layout("a\x01\x7F"
                   "b")
                .quads.size(),
            2u);  // control characters are skipped
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
  TextLayoutOptions o;
  o.boxWidth = 220;
  o.boxHeight = 40;
  o.bestFit = true;
  const std::string text = "Level complete in 12 moves";
  const TextLayout fitted = layout(text, o);
  EXPECT_TRUE(fitted.fits);
  EXPECT_LT(fitted.scale, 1.0f);
  EXPECT_GT(fitted.scale, o.minScale);
  EXPECT_LE(fitted.bounds.w, 220.0f + 0.01f);
  // The lower bound keeps the search honest: a scale far too small would also fit, so the text
  // must fill over 98 percent of the width.
  EXPECT_GT(fitted.bounds.w, 220.0f * 0.98f) << "shrunk more than needed";
  EXPECT_NEAR(fitted.quads[0].dst.h, atlas_.glyph(U'L').rect.h * fitted.scale, 0.01f);
  // The crisp alternative: an atlas at the shrunk size fits without scaling.
  GlyphAtlas smaller(atlas_.sharedFont(), static_cast<int>(24 * fitted.scale));
  TextLayoutOptions crisp = o;
  crisp.bestFit = false;
  EXPECT_TRUE(layoutText(text, smaller, crisp).fits);

  o.bestFit = false;
  const TextLayout plain = layout(text, o);
  EXPECT_FALSE(plain.fits);
  EXPECT_EQ(plain.scale, 1.0f);

  o.bestFit = true;
  // The text needs a smaller scale than 0.9, so shrinking stops at the limit and the layout is
  // still returned, marked as not fitting.
  o.minScale = 0.9f;
  const TextLayout hopeless = layout(text, o);
  EXPECT_FALSE(hopeless.fits);
  EXPECT_FLOAT_EQ(hopeless.scale, 0.9f);
}

// Shrinking and wrapping interact: smaller letters put more words on a line and so need fewer
// lines. The result must respect the box in both directions.
TEST_F(TextLayoutTest, BestFitWithWrappingUsesTheWiderLines) {
  TextLayoutOptions o;
  o.boxWidth = 120;
  o.boxHeight = 60;
  o.wrap = true;
  o.bestFit = true;
  const TextLayout l = layout("tap the wheel to steer the car", o);
  EXPECT_TRUE(l.fits);
  EXPECT_LE(l.bounds.h, 60.01f);
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, 120.01f);
}

// Texture coordinates are fractions of the atlas size, so they go stale when the atlas grows even
// though a glyph keeps its pixel rectangle. The version number tells that a refresh is due.
TEST_F(TextLayoutTest, RefreshUvsFollowsAtlasGrowth) {
  TextLayout l = layout("Go");
  const Rect before = l.quads[0].uv;
  // Asking for a few hundred further characters fills the atlas until it has to grow.
  for (char32_t c = 0x100; c < 0x250; ++c) atlas_.glyph(c);
  ASSERT_NE(l.atlasVersion, atlas_.version());
  refreshUvs(l, atlas_);
  EXPECT_EQ(l.atlasVersion, atlas_.version());
  EXPECT_EQ(l.quads[0].uv, atlas_.uv(l.quads[0].atlasRect));
  // The same pixel height is a smaller fraction of a taller atlas.
  EXPECT_LT(l.quads[0].uv.h, before.h);
}

struct BadOptionsCase {
  const char* name;
  TextLayoutOptions options;
};

void PrintTo(const BadOptionsCase& c, std::ostream* os) {
  *os << c.name;
}

class BadLayoutOptions : public TextLayoutTest,
                         public ::testing::WithParamInterface<BadOptionsCase> {};

// Bad numbers are refused by an exception before any layout is returned, even for a single letter.
TEST_P(BadLayoutOptions, Throw) {
  EXPECT_THROW(layout("x", GetParam().options), RasterError);
}

// Builds options that differ from the defaults in what the edit sets, so each table row shows just
// its bad value.
TextLayoutOptions with(const std::function<void(TextLayoutOptions&)>& edit) {
  TextLayoutOptions o;
  edit(o);
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadLayoutOptions,
    ::testing::Values(
        BadOptionsCase{"negative_width", with([](auto& o) { o.boxWidth = -1; })},
        BadOptionsCase{"nan_height", with([](auto& o) { o.boxHeight = std::nanf(""); })},
        BadOptionsCase{"infinite_width", with([](auto& o) { o.boxWidth = INFINITY; })},
        BadOptionsCase{"zero_spacing", with([](auto& o) { o.lineSpacing = 0; })},
        BadOptionsCase{"zero_min_scale", with([](auto& o) { o.minScale = 0; })}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A fixed seed makes the 300 strings the same on each run, so a failure can be repeated. Lengths
// run from 0 to 39 bytes, with wrapping and shrinking both on.
TEST_F(TextLayoutTest, ArbitraryBytesNeverBreakTheLayout) {
  testing::Lcg rng(11);
  TextLayoutOptions o;
  o.boxWidth = 80;
  o.boxHeight = 50;
  o.wrap = true;
  o.bestFit = true;
  for (int round = 0; round < 300; ++round) {
    const std::string bytes = rng.bytes(rng.next() % 40);
    const TextLayout l = layout(bytes, o);
    // A quad stands for one decoded character, and that takes at least one byte.
    ASSERT_LE(l.quads.size(), bytes.size());
    for (const GlyphQuad& q : l.quads) {
      ASSERT_TRUE(std::isfinite(q.dst.x) && std::isfinite(q.dst.y));
      // Callers index lines by this number, as lineTexts does, so it must stay below the line
      // count.
      ASSERT_LT(q.line, static_cast<int>(l.lines.size()));
    }
  }
}

}  // namespace
}  // namespace qv::raster
