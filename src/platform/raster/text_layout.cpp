/*
 * Turns a UTF-8 text into positioned glyph quads in four steps: split it into paragraphs, break
 * these into lines, choose a scale, place the glyphs. Widths come from prefix sums kept per
 * paragraph, so wrapping can be redone for each trial scale without asking the atlas for glyphs
 * again. Lines are index ranges that point into the paragraph vector, which must therefore stay
 * alive and unmoved until the quads are placed. Measuring works in unscaled units, and texture
 * coordinates are filled in last, once no more glyphs are requested.
 */
#include "platform/raster/text_layout.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/raster/raster_error.h"
#include "platform/raster/utf8.h"

namespace qv::raster {
namespace {

constexpr int kTabSpaces = 4;
// Each step halves the search interval: with a minimum scale of 0.5 it shrinks from 0.5 to
// 0.5/4096, about 0.00012.
constexpr int kFitIterations = 12;
// Tolerance for "fits": advances are sums of floats.
constexpr float kFitSlack = 0.01f;

bool isBlank(char32_t c) {
  return c == U' ' || c == 0xA0;
}

// A paragraph (text between newlines) with the glyph advances and kerning it needs.
struct Paragraph {
  std::u32string text;
  std::vector<float> advanceSum;  // advanceSum[k] = sum of advances of text[0..k)
  std::vector<float> kernSum;     // kernSum[k] = sum of kerning before text[1..k)

  // Pen width of text[a..b) laid on its own line.
  [[nodiscard]] float width(std::size_t a, std::size_t b) const {
    // Also keeps a + 1 inside kernSum: for a == b == text.size() the index would be one past its
    // end.
    if (b <= a) return 0.0f;
    // Starting at kernSum[a + 1] leaves out the kerning between text[a - 1] and text[a], which are
    // on different lines. For [1, 3) only the kerning before text[2] counts.
    return advanceSum[b] - advanceSum[a] + kernSum[b] - kernSum[a + 1];
  }
};

struct Range {
  std::size_t begin, end;
};

struct LineRange {
  const Paragraph* paragraph;
  Range range;
};

std::vector<Paragraph> splitParagraphs(std::string_view utf8, GlyphAtlas& atlas) {
  // Starting with one paragraph means that an empty text still gives one line; "a\n" gives two,
  // the second empty.
  std::vector<Paragraph> paragraphs(1);
  for (const char32_t c : decodeUtf8(utf8)) {
    if (c == U'\n') {
      paragraphs.emplace_back();
    } else if (c == U'\t') {
      paragraphs.back().text.append(kTabSpaces, U' ');
    } else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
      paragraphs.back().text.push_back(c);
    }
  }
  for (Paragraph& p : paragraphs) {
    const std::size_t n = p.text.size();
    p.advanceSum.assign(n + 1, 0.0f);
    p.kernSum.assign(n + 1, 0.0f);
    for (std::size_t k = 0; k < n; ++k) {
      p.advanceSum[k + 1] = p.advanceSum[k] + atlas.glyph(p.text[k]).advance;
      // The first character has no left neighbour, so kernSum[0] and kernSum[1] are both 0.
      const float kern = k == 0 ? 0.0f : atlas.kerning(p.text[k - 1], p.text[k]);
      p.kernSum[k + 1] = p.kernSum[k] + kern;
    }
  }
  return paragraphs;
}

// Greedy wrapping at blanks; a word wider than the line is split between characters.
void breakParagraph(const Paragraph& p, float maxWidth, std::vector<LineRange>& out) {
  const std::size_t n = p.text.size();
  std::size_t start = 0;
  // The current line is [start, lastWordEnd) as far as whole words fit; equal values mean that no
  // word has been accepted yet.
  std::size_t lastWordEnd = 0;
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i;
    const bool blank = isBlank(p.text[i]);
    while (j < n && isBlank(p.text[j]) == blank) ++j;
    // Blanks are passed over without a width check, but they count in the next word's test because
    // that measures from start.
    if (blank) {
      i = j;
      continue;
    }
    if (p.width(start, j) <= maxWidth + kFitSlack) {
      lastWordEnd = i = j;
      continue;
    }
    if (lastWordEnd > start) {
      // With advances of 10 and no kerning, "aa bb" at width 30 measures 50, so [0, 2) is emitted
      // and start becomes 3. The blank at 2 is in neither line. The word is then tested again on
      // the new line.
      out.push_back({&p, {start, lastWordEnd}});
      start = lastWordEnd = i;
      continue;
    }
    // Alone on its line and still too wide: cut it after as many characters as fit (>= 1).
    std::size_t cut = i + 1;
    while (cut < j && p.width(start, cut + 1) <= maxWidth + kFitSlack) ++cut;
    out.push_back({&p, {start, cut}});
    // The cut is at least i + 1, so the loop advances even when a single character is too wide.
    start = lastWordEnd = i = cut;
  }
  // Emits the rest including trailing blanks, and gives an empty paragraph its empty line so that
  // it keeps its height.
  out.push_back({&p, {start, n}});
}

std::vector<LineRange> breakLines(const std::vector<Paragraph>& paragraphs, float maxWidth) {
  std::vector<LineRange> lines;
  for (const Paragraph& p : paragraphs) {
    if (maxWidth > 0.0f) {
      breakParagraph(p, maxWidth, lines);
    } else {
      lines.push_back({&p, {0, p.text.size()}});
    }
  }
  return lines;
}

struct Block {
  std::vector<LineRange> lines;
  float width = 0;
  float height = 0;
};

Block measure(const std::vector<Paragraph>& paragraphs, const GlyphAtlas& atlas,
              const TextLayoutOptions& o, float scale) {
  Block block;
  const bool wraps = o.wrap && o.boxWidth > 0.0f;
  // Wrapping is done in unscaled units: a 200 pixel box at scale 0.5 holds 400 units of text.
  // Passing 0 turns wrapping off.
  block.lines = breakLines(paragraphs, wraps ? o.boxWidth / scale : 0.0f);
  for (const LineRange& l : block.lines) {
    block.width = std::max(block.width, l.paragraph->width(l.range.begin, l.range.end));
  }
  // There is at least one paragraph and each yields at least one line, so the unsigned subtraction
  // cannot wrap. Three lines count two line steps plus one ascent-to-descent extent.
  const auto extraLines = static_cast<float>(block.lines.size() - 1);
  block.height = extraLines * atlas.lineHeight() * o.lineSpacing + atlas.ascent() - atlas.descent();
  return block;
}

bool fitsBox(const Block& b, const TextLayoutOptions& o, float scale) {
  // At scales up to 1, the slack allowed in wrapping shrinks with the text, so a line accepted
  // there stays within this one.
  const bool widthOk = o.boxWidth <= 0.0f || b.width * scale <= o.boxWidth + kFitSlack;
  const bool heightOk = o.boxHeight <= 0.0f || b.height * scale <= o.boxHeight + kFitSlack;
  return widthOk && heightOk;
}

void checkOptions(const TextLayoutOptions& o) {
  if (!std::isfinite(o.boxWidth) || !std::isfinite(o.boxHeight) || o.boxWidth < 0 ||
      o.boxHeight < 0) {
    throw RasterError(fmt::format("text box {}x{} is not a valid size", o.boxWidth, o.boxHeight));
  }
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(o.lineSpacing >= 0.1f && o.lineSpacing <= 10.0f)) {
    throw RasterError(fmt::format("line spacing {} is outside 0.1..10", o.lineSpacing));
  }
  if (!(o.minScale >= 0.05f && o.minScale <= 1.0f)) {
    throw RasterError(fmt::format("best-fit minimum scale {} is outside 0.05..1", o.minScale));
  }
}

// Fraction of the free space put before the content: 0 at the start, 1/2 centred, 1 at the end.
float leadFraction(HAlign a) {
  return a == HAlign::left ? 0.0f : a == HAlign::centre ? 0.5f : 1.0f;
}
float leadFraction(VAlign a) {
  return a == VAlign::top ? 0.0f : a == VAlign::middle ? 0.5f : 1.0f;
}

// An unbounded box (size 0) aligns about the origin.
float alignOffset(float box, float content, float lead) {
  // The space is negative when the content overflows: 140 in a box of 100, centred, starts at -20
  // and sticks out equally on both sides. With no box it starts at -70.
  const float space = box > 0.0f ? box - content : -content;
  return space * lead;
}

Rect placeRect(float penX, float baseline, int left, int top, const AtlasRect& r, float scale) {
  return {penX + static_cast<float>(left) * scale, baseline + static_cast<float>(top) * scale,
          static_cast<float>(r.w) * scale, static_cast<float>(r.h) * scale};
}

// The block at full scale, or with best fit the largest scale (to about 1/4000) that fits.
Block fitBlock(const std::vector<Paragraph>& paragraphs, const GlyphAtlas& atlas,
               const TextLayoutOptions& o, TextLayout& layout) {
  Block block = measure(paragraphs, atlas, o, 1.0f);
  layout.scale = 1.0f;
  layout.fits = fitsBox(block, o, 1.0f);
  if (layout.fits || !o.bestFit) return block;
  float lo = o.minScale;
  float hi = 1.0f;
  Block best = measure(paragraphs, atlas, o, lo);
  layout.fits = fitsBox(best, o, lo);
  // Bisection that keeps best measured at lo and lo fitting, while hi is a scale that did not fit.
  // If even minScale overflows, the loop is skipped and the text is laid out at minScale with fits
  // false.
  for (int i = 0; layout.fits && i < kFitIterations; ++i) {
    const float mid = 0.5f * (lo + hi);
    Block candidate = measure(paragraphs, atlas, o, mid);
    if (fitsBox(candidate, o, mid)) {
      lo = mid;
      best = std::move(candidate);
    } else {
      hi = mid;
    }
  }
  layout.scale = lo;
  return best;
}

// Appends the quads of one line whose pen starts at (line.x, line.baseline).
void placeGlyphs(const LineRange& l, int lineIndex, GlyphAtlas& atlas, float s,
                 const TextLine& line, std::vector<GlyphQuad>& quads) {
  const auto& [p, range] = l;
  float pen = 0.0f;
  for (std::size_t k = range.begin; k < range.end; ++k) {
    // Skips the kerning before the line's first glyph, as Paragraph::width does, so the pen ends
    // at the measured width.
    if (k > range.begin) pen += p->kernSum[k + 1] - p->kernSum[k];
    const GlyphInfo& g = atlas.glyph(p->text[k]);
    if (g.rect.w > 0) {
      GlyphQuad q;
      q.codepoint = p->text[k];
      q.line = lineIndex;
      // At full scale pens are snapped to whole pixels so glyphs map 1:1 onto texels.
      const float x = line.x + (s == 1.0f ? std::round(pen) : pen * s);
      q.atlasRect = g.rect;
      q.dst = placeRect(x, line.baseline, g.left, g.top, g.rect, s);
      q.outlineAtlasRect = g.outlineRect;
      if (g.outlineRect.w > 0) {
        q.outlineDst = placeRect(x, line.baseline, g.outlineLeft, g.outlineTop, g.outlineRect, s);
      }
      quads.push_back(q);
    }
    // The pen itself is never rounded, so errors do not add up: advances of 7.4 give pens 0, 7.4
    // and 14.8, drawn at 0, 7 and 15. Glyphs without a bitmap still move it.
    pen += g.advance;
  }
}

}  // namespace

TextLayout layoutText(std::string_view utf8, GlyphAtlas& atlas, const TextLayoutOptions& o) {
  checkOptions(o);
  const std::vector<Paragraph> paragraphs = splitParagraphs(utf8, atlas);
  TextLayout layout;
  const Block block = fitBlock(paragraphs, atlas, o, layout);
  const float s = layout.scale;
  const auto snap = [s](float v) { return s == 1.0f ? std::round(v) : v; };
  const float top = snap(alignOffset(o.boxHeight, block.height * s, leadFraction(o.vAlign)));
  const float pitch = atlas.lineHeight() * o.lineSpacing * s;
  float left = 0.0f;
  float right = 0.0f;
  for (std::size_t li = 0; li < block.lines.size(); ++li) {
    const auto& [p, range] = block.lines[li];
    TextLine line;
    line.width = p->width(range.begin, range.end) * s;
    line.x = snap(alignOffset(o.boxWidth, line.width, leadFraction(o.hAlign)));
    // Computed from the line index rather than by adding to the previous baseline, so rounding
    // does not accumulate over the lines.
    line.baseline = snap(top + atlas.ascent() * s + pitch * static_cast<float>(li));
    line.firstQuad = layout.quads.size();
    placeGlyphs(block.lines[li], static_cast<int>(li), atlas, s, line, layout.quads);
    line.quadCount = layout.quads.size() - line.firstQuad;
    // The first line sets both edges; starting from 0 would stretch the bounds to x = 0 when every
    // line lies to one side of it.
    left = li == 0 ? line.x : std::min(left, line.x);
    right = li == 0 ? line.x + line.width : std::max(right, line.x + line.width);
    layout.lines.push_back(line);
  }
  layout.bounds = {left, top, right - left, block.height * s};
  // Has to follow the placing loop: requesting glyphs can grow the atlas, which would outdate
  // coordinates computed earlier.
  refreshUvs(layout, atlas);
  return layout;
}

void refreshUvs(TextLayout& layout, const GlyphAtlas& atlas) {
  // Works from the stored atlas rectangles alone, so neither glyph positions nor line breaks
  // change.
  for (GlyphQuad& q : layout.quads) {
    q.uv = atlas.uv(q.atlasRect);
    q.outlineUv = q.outlineAtlasRect.w > 0 ? atlas.uv(q.outlineAtlasRect) : Rect{};
  }
  layout.atlasVersion = atlas.version();
}

}  // namespace qv::raster
