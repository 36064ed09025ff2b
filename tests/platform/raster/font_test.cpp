/*
 * Checks how fonts are found by family name, loaded from a file or from bytes, and refused with a
 * message that gives the reason, then what a loaded face reports about glyphs, advances, kerning
 * and outlines. Failing calls run through messageOf, which turns the error into text that a
 * matcher can search. Two of the damaged fonts are made by altering a copy of the installed UI
 * font in memory, so these tests need DejaVu Sans on the machine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/raster/font.h"
#include "platform/raster/raster_error.h"
#include "platform/raster/system_font.h"
#include "platform/raster/utf8.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

using ::testing::HasSubstr;

// Opens at the end so that tellg gives the file size, then goes back to the start to read. Callers
// pass only paths that findSystemFont has returned.
std::vector<unsigned char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Returns a fixed text when nothing is thrown, so a matcher looking for an error message fails
// with a readable result. Exceptions of other types are not caught and fail the test.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RasterError& e) {
    return e.what();
  }
  return "no error";
}

// The second lookup is in lower case on purpose: family names must match regardless of case, and
// the bold flag must lead to a different file.
TEST(SystemFont, FindsRegularAndBoldDejaVu) {
  const std::string regular = findSystemFont("DejaVu Sans", false);
  const std::string bold = findSystemFont("dejavu sans", true);
  EXPECT_THAT(regular, HasSubstr("DejaVuSans.ttf"));
  EXPECT_THAT(bold, HasSubstr("DejaVuSans-Bold.ttf"));
}

TEST(SystemFont, UnknownFamilyIsAClearError) {
  EXPECT_THAT(messageOf([] { findSystemFont("Quorvale Missing Family", false); }),
              HasSubstr("'Quorvale Missing Family'"));
  EXPECT_THAT(messageOf([] { findSystemFont("", false); }), HasSubstr("no font family"));
}

// Compares object addresses, so two equal but separately loaded faces would fail. The weight is
// part of what identifies a face.
TEST(SystemFont, LoadsEachFaceOnce) {
  EXPECT_EQ(systemFont(kUiFontFamily, false).get(), systemFont(kUiFontFamily, false).get());
  EXPECT_NE(systemFont(kUiFontFamily, false).get(), systemFont(kUiFontFamily, true).get());
}

// The directory is a case of its own because on Linux opening one for reading can succeed and only
// the read fails. The last check is the control: a real file loads, and Q maps to something other
// than glyph 0, which TrueType keeps for missing characters.
TEST(Font, MissingFileOrDirectoryNamesThePath) {
  EXPECT_THAT(messageOf([] { Font::load("/nonexistent/quorvale.ttf"); }),
              HasSubstr("/nonexistent/quorvale.ttf"));
  EXPECT_THAT(messageOf([] { Font::load(QV_SOURCE_DIR); }), HasSubstr(QV_SOURCE_DIR));
  EXPECT_NE(Font::load(findSystemFont(kUiFontFamily, false))->glyphIndex(U'Q'), 0);
}

// The bytes come from a function so that a font is built when its test runs, not while the table
// is being registered.
struct BadFontCase {
  const char* name;
  std::function<std::vector<unsigned char>()> bytes;
  const char* message;
};

void PrintTo(const BadFontCase& c, std::ostream* os) {
  *os << c.name;
}

class BadFontBytes : public ::testing::TestWithParam<BadFontCase> {};

TEST_P(BadFontBytes, AreRejectedWithTheReason) {
  const BadFontCase& c = GetParam();
  EXPECT_THAT(messageOf([&] { Font::fromBytes(c.bytes(), "sample.ttf"); }), HasSubstr(c.message));
}

// 4096 bytes are enough for the header and the table directory, 12 bytes plus 16 per table, but
// the directory still points to tables beyond that length.
std::vector<unsigned char> truncatedDejaVu() {
  std::vector<unsigned char> bytes = fileBytes(findSystemFont(kUiFontFamily, false));
  bytes.resize(4096);
  return bytes;
}

// Renames the table instead of removing it, so the directory's size and offsets stay valid and
// only the lookup of cmap can fail.
std::vector<unsigned char> dejaVuWithoutCmap() {
  std::vector<unsigned char> bytes = fileBytes(findSystemFont(kUiFontFamily, false));
  // The table count is a big-endian 16-bit number at byte 4; the 16-byte records start at byte 12,
  // each with its four-letter tag first.
  const std::size_t tables = (bytes[4] << 8) | bytes[5];
  for (std::size_t i = 0; i < tables; ++i) {
    unsigned char* tag = &bytes[12 + i * 16];
    if (std::string(reinterpret_cast<char*>(tag), 4) == "cmap") tag[0] = 'x';
  }
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFontBytes,
    ::testing::Values(
        BadFontCase{"empty", [] { return std::vector<unsigned char>{}; }, "too short"},
        BadFontCase{"text",
                    [] {
                      // Longer than the 13 bytes of directory_cut below, which already get past
                      // the length check, so this case is refused for its leading bytes and not
                      // for its size.
                      const std::string s = "this is a plain text file, not a font at all";
                      return std::vector<unsigned char>(s.begin(), s.end());
                    },
                    "not a TrueType"},
        BadFontCase{
            "directory_cut",
            [] { return std::vector<unsigned char>{0, 1, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 1}; },
            "directory is truncated"},
        BadFontCase{"truncated", truncatedDejaVu, "extends past the end"},
        BadFontCase{"no_cmap", dejaVuWithoutCmap, "lacks a required table"},
        BadFontCase{"empty_collection",
                    [] {
                      // A collection header with the ttcf tag, version 1.0 and a font count of
                      // zero in bytes 8 to 11.
                      return std::vector<unsigned char>{'t', 't', 'c', 'f', 0, 1, 0, 0,
                                                        0,   0,   0,   0,   0, 0, 0, 0};
                    },
                    "empty font collection"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Font, MapsCodePointsToGlyphs) {
  const auto font = testing::uiFont();
  EXPECT_TRUE(font->hasGlyph(U'A'));
  EXPECT_TRUE(font->hasGlyph(0xE9));
  EXPECT_TRUE(font->hasGlyph(kReplacementChar));
  EXPECT_FALSE(font->hasGlyph(0x4E2D));  // CJK is not in DejaVu Sans
  // One past the last Unicode code point, so it has to be answered with false like any other
  // absent character.
  EXPECT_FALSE(font->hasGlyph(0x110000));
  EXPECT_GT(font->advanceWidth(font->glyphIndex(U'W')), font->advanceWidth(font->glyphIndex(U'i')));
}

TEST(Font, KerningPullsAVTogether) {
  const auto font = testing::uiFont();
  // Without kerning data the sign check below would say nothing about how pairs are read, so the
  // test stops here.
  ASSERT_TRUE(font->hasKerning());
  EXPECT_LT(font->kernAdvance(font->glyphIndex(U'A'), font->glyphIndex(U'V')), 0);
  EXPECT_EQ(font->kernAdvance(font->glyphIndex(U'H'), font->glyphIndex(U'H')), 0);
}

TEST(Font, OutlineHasOneContourPerRing) {
  const auto font = testing::uiFont();
  EXPECT_EQ(font->outline(font->glyphIndex(U'O')).flatten(1.0f).size(), 2u);
  EXPECT_EQ(font->outline(font->glyphIndex(U'l')).flatten(1.0f).size(), 1u);
  EXPECT_TRUE(font->outline(font->glyphIndex(U' ')).empty());
  // y points down: the top of a capital lies above the baseline.
  EXPECT_LT(font->outline(font->glyphIndex(U'H')).controlBounds().y, 0.0f);
}

}  // namespace
}  // namespace qv::raster
