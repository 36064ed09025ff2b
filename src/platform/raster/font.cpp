/*
 * Turns the bytes of a font file into metrics, glyph bitmaps and outlines through stb_truetype.
 * load() reads the file and hands the bytes to fromBytes(), which finds where the font starts,
 * checks the table directory there and then lets stb_truetype initialise. The later queries read
 * the resulting info, which points into the byte vector stored beside it, so those bytes must stay
 * unchanged while the Font lives. Metrics and outlines come back in font units, bitmaps in pixels.
 */
#include "platform/raster/font.h"

#include <stb/stb_truetype.h>

#include <cstdint>
#include <fstream>

#include <fmt/format.h>

#include "platform/raster/raster_error.h"

namespace qv::raster {
namespace {

// Glyphs bigger than this are a request for a poster, not a UI label.
constexpr int kMaxGlyphSide = 2048;
// Far above any UI font (DejaVu Sans is 0.7 MB); guards against reading a device or an image.
constexpr std::streamoff kMaxFontFileBytes = 64 << 20;

// Big-endian, as sfnt stores numbers: bytes 00 01 00 00 give 0x00010000. There is no bounds check
// here, so callers prove that at + 3 is inside the vector first.
std::uint32_t readU32(const std::vector<unsigned char>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

std::uint16_t readU16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

// Checks an sfnt table directory at `start`; throws with the reason when it is unusable.
void checkTableDirectory(const std::vector<unsigned char>& bytes, std::size_t start,
                         const std::string& name) {
  // The order matters: with `start` past the end, the unsigned subtraction would wrap to a huge
  // value and pass the length test.
  if (start > bytes.size() || bytes.size() - start < 12) {
    throw RasterError(fmt::format("{}: not a font (file too short)", name));
  }
  const std::uint32_t version = readU32(bytes, start);
  if (version != 0x00010000u && version != 0x74727565u /* true */ &&
      version != 0x4F54544Fu /* OTTO */) {
    throw RasterError(fmt::format("{}: not a TrueType or OpenType font", name));
  }
  const std::size_t tables = readU16(bytes, start + 4);
  // A record takes 16 bytes, so 10 tables need 12 + 160 bytes after `start`. Passing this test
  // keeps the reads in the loop below in range.
  if (tables == 0 || start + 12 + tables * 16 > bytes.size()) {
    throw RasterError(fmt::format("{}: font table directory is truncated", name));
  }
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = start + 12 + i * 16;
    // 64-bit on purpose: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and look valid. Offsets
    // count from the beginning of the file, also inside a collection, hence no `start` in the sum.
    const std::uint64_t offset = readU32(bytes, record + 8);
    const std::uint64_t size = readU32(bytes, record + 12);
    if (offset + size > bytes.size()) {
      const std::string tag(reinterpret_cast<const char*>(&bytes[record]), 4);
      throw RasterError(
          fmt::format("{}: font table '{}' extends past the end of the file", name, tag));
    }
  }
}

// Picks the first font of a collection, whose count sits at byte 8 and first offset at byte 12;
// other files start at 0. The returned offset is still unchecked, so checkTableDirectory() must
// run before it is used.
std::size_t firstFontOffset(const std::vector<unsigned char>& bytes, const std::string& name) {
  if (bytes.size() >= 16 && readU32(bytes, 0) == 0x74746366u /* ttcf */) {
    if (readU32(bytes, 8) == 0) throw RasterError(fmt::format("{}: empty font collection", name));
    return readU32(bytes, 12);
  }
  return 0;
}

}  // namespace

// `info` holds a raw pointer into `bytes`, so the two live and die together.
struct Font::Impl {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

Font::Font(std::unique_ptr<Impl> impl, std::string name)
    : impl_(std::move(impl)), name_(std::move(name)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::shared_ptr<const Font> Font::load(const std::string& path) {
  // Opening at the end makes tellg() return the file size; the seek below goes back before
  // reading.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw RasterError(fmt::format("cannot open font file {}", path));
  const std::streamoff size = in.tellg();
  // Tested before the allocation, so a failed tellg() (-1) or an oversized file never reaches the
  // vector.
  if (size < 0 || size > kMaxFontFileBytes) {
    throw RasterError(
        fmt::format("font file {} is not a readable regular file of sane size", path));
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    throw RasterError(fmt::format("cannot read font file {}", path));
  }
  return fromBytes(std::move(bytes), path);
}

std::shared_ptr<const Font> Font::fromBytes(std::vector<unsigned char> bytes,
                                            const std::string& name) {
  const std::size_t offset = firstFontOffset(bytes, name);
  checkTableDirectory(bytes, offset, name);
  auto impl = std::make_unique<Impl>();
  // The move comes after the checks, which read `bytes`, and before stbtt_InitFont(), which keeps
  // the data pointer.
  impl->bytes = std::move(bytes);
  if (stbtt_InitFont(&impl->info, impl->bytes.data(), static_cast<int>(offset)) == 0) {
    throw RasterError(
        fmt::format("{}: font lacks a required table (cmap, head, hhea, hmtx)", name));
  }
  // make_shared cannot reach the private constructor.
  return std::shared_ptr<const Font>(new Font(std::move(impl), name));
}

int Font::glyphIndex(char32_t codepoint) const {
  if (codepoint > 0x10FFFF) return 0;
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
}

float Font::scaleForPixelSize(float pixels) const {
  // Pixels divided by units per em: 20 px with a 1000-unit em gives 0.02.
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
}

FontVerticalMetrics Font::verticalMetrics() const {
  FontVerticalMetrics m;
  stbtt_GetFontVMetrics(&impl_->info, &m.ascent, &m.descent, &m.lineGap);
  return m;
}

int Font::advanceWidth(int glyph) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
  return advance;
}

int Font::kernAdvance(int leftGlyph, int rightGlyph) const {
  if (!hasKerning()) return 0;
  return stbtt_GetGlyphKernAdvance(&impl_->info, leftGlyph, rightGlyph);
}

bool Font::hasKerning() const {
  return impl_->info.kern != 0 || impl_->info.gpos != 0;
}

GlyphBitmap Font::rasterize(int glyph, float scale) const {
  GlyphBitmap bitmap;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0;
  const int h = y1 - y0;
  // Glyphs without ink, such as a space, end here with width 0, which GlyphAtlas::insert() tests
  // before storing pixels.
  if (w <= 0 || h <= 0) return bitmap;
  if (w > kMaxGlyphSide || h > kMaxGlyphSide) {
    throw RasterError(fmt::format("{}: glyph {} would be {}x{} px", name_, glyph, w, h));
  }
  bitmap.width = w;
  bitmap.height = h;
  bitmap.left = x0;
  bitmap.top = y0;
  bitmap.coverage.assign(static_cast<std::size_t>(w) * h, 0);
  // The stride equals w, so rows are packed with no gap between them.
  stbtt_MakeGlyphBitmap(&impl_->info, bitmap.coverage.data(), w, h, w, scale, scale, glyph);
  return bitmap;
}

Path Font::outline(int glyph) const {
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&impl_->info, glyph, &vertices);
  Path path;
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    // Font outlines have y pointing up, hence the negation here and on the control points below.
    const Point end{static_cast<float>(v.x), -static_cast<float>(v.y)};
    switch (v.type) {
      case STBTT_vmove:
        // The vertex list has no closing entry, so each move ends the contour before it and the
        // close after the loop ends the last one.
        path.close();
        path.moveTo(end);
        break;
      case STBTT_vline:
        path.lineTo(end);
        break;
      case STBTT_vcurve:
        path.quadTo({static_cast<float>(v.cx), -static_cast<float>(v.cy)}, end);
        break;
      case STBTT_vcubic:
        path.cubicTo({static_cast<float>(v.cx), -static_cast<float>(v.cy)},
                     {static_cast<float>(v.cx1), -static_cast<float>(v.cy1)}, end);
        break;
      default:
        break;
    }
  }
  path.close();
  // stb_truetype allocated the vertices, so they go back to it once the path holds its own points.
  stbtt_FreeShape(&impl_->info, vertices);
  return path;
}

}  // namespace qv::raster
