/*
 * Checks the reading and writing of sprite descriptions as JSON. Valid text goes through
 * spriteFromJsonText into a SpriteDesc whose layers hold a shape variant and a fill variant;
 * spriteToJson gives the canonical form, which must read back equal. For bad input the reader
 * throws SpriteJsonError, carrying a JSON Pointer to the offending value and a message that starts
 * with the source name given by the caller. The last test damages a valid document at random,
 * using a fixed seed, to look for other outcomes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/raster/path_data.h"
#include "platform/raster/sprite_json.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

using ::testing::HasSubstr;

// The root accepts a "comment" key although unknown keys are errors elsewhere. Layers leave out
// optional keys in places, so defaults are read too.
TEST(SpriteJson, ReadsEveryShapeAndFill) {
  const SpriteDesc d = spriteFromJsonText(R"({
    "comment": "pause button",
    "layers": [
      {"shape": "rounded_rect", "box": [0, 0.1, 1, 0.9], "radius": 0.3,
       "fill": {"type": "linear", "from": "#ff8800", "to": "#cc4400cc", "angle": 45},
       "border": {"width": "2px", "colour": "#000000"}},
      {"shape": "circle", "centre": [0.5, 0.4], "radius": 0.2,
       "fill": {"type": "radial", "inner": "#ffffff", "outer": "#ffffff00", "radius": 0.6}},
      {"shape": "ellipse", "fill": "#102030", "opacity": 0.5, "offset": [0.01, 0.02]},
      {"shape": "ring", "thickness": "3px", "fill": "#FFFFFF"},
      {"shape": "polygon", "points": [[0, 0], [1, 0], [0.5, 1]], "fill": "#00ff00"},
      {"shape": "path", "d": "M0 0 L1 0 L1 1 Z", "fill_rule": "evenodd", "fill": "#0000ff"},
      {"shape": "icon", "name": "pause", "box": [0.2, 0.2, 0.6, 0.6], "fill": "#ffffff"},
      {"shape": "glyph", "char": "\u00e9", "bold": true, "fill": "#ffffff"}
    ]})",
                                          "menu.json");
  // ASSERT rather than EXPECT, because the lines below index the layers and must not run on a
  // shorter vector.
  ASSERT_EQ(d.layers.size(), 8u);
  // std::get throws if the variant holds another type, so this also checks that the shape name
  // chose the right struct.
  const auto& rr = std::get<RoundedRectShape>(d.layers[0].shape);
  EXPECT_EQ(rr.box, (Rect{0, 0.1f, 1, 0.9f}));
  // A bare number is a fraction, while a string ending in px is a pixel length, as with the border
  // width below.
  EXPECT_EQ(rr.radius, Length::fraction(0.3f));
  const auto& lin = std::get<LinearGradient>(d.layers[0].fill);
  EXPECT_EQ(lin.from, (Rgba{255, 136, 0, 255}));
  // Eight hex digits put alpha last: cc is 204 and 44 is 68, and the closing cc makes the colour
  // slightly translucent.
  EXPECT_EQ(lin.to, (Rgba{204, 68, 0, 204}));
  EXPECT_EQ(lin.angleDegrees, 45.0f);
  EXPECT_EQ(d.layers[0].border, (Border{Length::px(2), Rgba{0, 0, 0, 255}}));
  EXPECT_EQ(std::get<RadialGradient>(d.layers[1].fill).radius, 0.6f);
  EXPECT_EQ(std::get<CircleShape>(d.layers[1].shape).centre, (Point{0.5f, 0.4f}));
  EXPECT_EQ(d.layers[2].opacity, 0.5f);
  EXPECT_EQ(d.layers[2].offset, (Point{0.01f, 0.02f}));
  EXPECT_EQ(std::get<RingShape>(d.layers[3].shape).thickness, Length::px(3));
  EXPECT_EQ(std::get<PolygonShape>(d.layers[4].shape).points.size(), 3u);
  const auto& path = std::get<PathShape>(d.layers[5].shape);
  EXPECT_EQ(path.fillRule, FillRule::evenOdd);
  // Compared with the path parser's own result, so the check holds whatever a Path looks like
  // inside.
  EXPECT_EQ(path.path, parsePathData("M0 0 L1 0 L1 1 Z"));
  EXPECT_EQ(std::get<IconShape>(d.layers[6].shape).name, "pause");
  const auto& glyph = std::get<GlyphShape>(d.layers[7].shape);
  EXPECT_EQ(glyph.codepoint, 0xE9u);
  EXPECT_TRUE(glyph.bold);
  // The layer names no font, so this is the default family.
  EXPECT_EQ(glyph.fontFamily, "DejaVu Sans");
}

// Every shape appears once, with both kinds of length, all three fills and values away from their
// defaults, so a field the writer forgot would make the comparison fail.
TEST(SpriteJson, CanonicalFormReadsBackEqual) {
  SpriteDesc d;
  d.layers.push_back(makeLayer(RoundedRectShape{{0.1f, 0.2f, 0.7f, 0.6f}, Length::px(5.5f)},
                               LinearGradient{{1, 2, 3, 4}, {5, 6, 7, 255}, -30},
                               Border{Length::fraction(0.05f), {9, 9, 9, 9}}));
  // One third has no finite decimal form; the written digits must still lead back to the same
  // float.
  d.layers.push_back(makeLayer(CircleShape{{0.3f, 0.3f}, Length::fraction(1.0f / 3.0f)},
                               RadialGradient{{1, 1, 1, 255}, {2, 2, 2, 0}, {0.2f, 0.8f}, 0.7f}));
  d.layers.push_back(makeLayer(EllipseShape{{0, 0, 0.5f, 1}}, SolidFill{}));
  d.layers.push_back(
      makeLayer(RingShape{{0.5f, 0.5f}, Length::px(30), Length::px(4)}, SolidFill{}));
  d.layers.push_back(makeLayer(PolygonShape{{{0, 0}, {0.1f, 0.9f}, {1, 0.3f}}}, SolidFill{}));
  d.layers.push_back(makeLayer(
      PathShape{parsePathData("M0 0 Q0.5 1 1 0 C1 1 0 1 0.25 0.125 Z"), FillRule::evenOdd},
      SolidFill{}));
  d.layers.push_back(makeLayer(IconShape{"car", {0.1f, 0.1f, 0.8f, 0.8f}}, SolidFill{}));
  // 0x1F697 lies beyond 16 bits and takes four bytes in UTF-8, so it exercises the longest
  // encoding.
  d.layers.push_back(makeLayer(GlyphShape{0x1F697, "DejaVu Sans", true, kUnitBox}, SolidFill{}));
  d.layers.back().opacity = 0.25f;
  d.layers.back().offset = {-0.1f, 0.05f};
  d.detail = 0.25f;
  const nlohmann::json j = spriteToJson(d);
  EXPECT_EQ(spriteFromJson(j, "round trip"), d);
  // The line above passes the JSON value directly; this one also goes through text, where numbers
  // are printed and parsed again.
  EXPECT_EQ(spriteFromJsonText(j.dump(), "round trip"), d);
}

struct ErrorCase {
  const char* name;
  const char* json;
  // JSON Pointer to the value at fault. Empty means the whole document, which is also where syntax
  // errors and missing root keys are reported.
  const char* pointer;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class SpriteJsonErrors : public ::testing::TestWithParam<ErrorCase> {};

// Pointer and message are checked apart: the pointer must match exactly, the message only has to
// contain the given part, so its wording can grow.
TEST_P(SpriteJsonErrors, NameTheOffendingValue) {
  const ErrorCase& c = GetParam();
  try {
    spriteFromJsonText(c.json, "hud.json");
    FAIL() << "accepted";
  } catch (const SpriteJsonError& e) {
    EXPECT_EQ(e.pointer(), c.pointer);
    EXPECT_THAT(e.what(), HasSubstr(c.message));
    // The name passed to the reader must appear in the message, so that a user with many scene
    // files knows which one to open.
    EXPECT_THAT(e.what(), HasSubstr("hud.json: "));
  }
}

// Works by joining adjacent literals, so the argument must itself be made of string literals. The
// body becomes layer 0, hence the /layers/0 in most pointers.
#define LAYER(body) "{\"layers\": [" body "]}"
// A valid layer used as filler: with two of them in front, the faulty layer must be reported as
// /layers/2.
#define OK_LAYER "{\"shape\": \"circle\", \"fill\": \"#ffffff\"}"

// A missing key is reported at the object that lacks it, a wrong value at the value, and a wrong
// element at its index, as in /layers/0/box/2. In a pointer '/' is written ~1 and '~' is written
// ~0, so the key a/b~ becomes a~1b~0. The bad_shape case also has a bad fill, which shows that the
// shape is judged first. 1e300 is a valid double but too large for a float. Path errors keep their
// own position: "M 0 0 L 1" has nine characters, so the missing number is at 10.
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteJsonErrors,
    ::testing::Values(
        ErrorCase{"syntax", "{\"layers\": [", "", "invalid JSON at byte"},
        ErrorCase{"not_object", "[]", "", "expected an object"},
        ErrorCase{"no_layers", "{}", "", "missing \"layers\""},
        ErrorCase{"root_typo", "{\"layers\": [], \"layer\": 1}", "/layer", "unknown key"},
        ErrorCase{"detail_zero", "{\"layers\": [], \"detail\": 0}", "/detail",
                  "expected a number in 0.125..1"},
        ErrorCase{"layers_type", "{\"layers\": 3}", "/layers", "expected an array"},
        ErrorCase{"layer_type", LAYER("7"), "/layers/0", "expected a layer object"},
        ErrorCase{"no_shape", LAYER("{\"fill\": \"#ffffff\"}"), "/layers/0", "missing \"shape\""},
        ErrorCase{"bad_shape", LAYER("{\"shape\": \"blob\", \"fill\": \"#fff\"}"),
                  "/layers/0/shape", "unknown shape \"blob\""},
        ErrorCase{"no_fill", LAYER("{\"shape\": \"circle\"}"), "/layers/0", "missing \"fill\""},
        ErrorCase{"short_colour", LAYER("{\"shape\": \"circle\", \"fill\": \"#fff\"}"),
                  "/layers/0/fill", "expected a colour \"#rrggbb[aa]\""},
        ErrorCase{"third_layer_fill",
                  LAYER(OK_LAYER "," OK_LAYER ", {\"shape\": \"circle\", \"fill\": \"#12345g\"}"),
                  "/layers/2/fill", "expected a colour \"#rrggbb[aa]\""},
        ErrorCase{"fill_number", LAYER("{\"shape\": \"circle\", \"fill\": 5}"), "/layers/0/fill",
                  "or a gradient object"},
        ErrorCase{"typo_key", LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"colr\": 1}"),
                  "/layers/0/colr", "unknown key for a circle layer"},
        ErrorCase{"key_of_other_shape",
                  LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"box\": [0, 0, 1, 1]}"),
                  "/layers/0/box", "unknown key"},
        ErrorCase{"escaped_key",
                  LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"a/b~\": 1}"),
                  "/layers/0/a~1b~0", "unknown key"},
        ErrorCase{"negative_radius",
                  LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"radius\": -1}"),
                  "/layers/0/radius", "must not be negative"},
        ErrorCase{"radius_unit",
                  LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"radius\": \"3pt\"}"),
                  "/layers/0/radius", "expected a length"},
        ErrorCase{"radius_px_junk",
                  LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"radius\": \"3xpx\"}"),
                  "/layers/0/radius", "expected a length"},
        ErrorCase{"centre_short",
                  LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"centre\": [1]}"),
                  "/layers/0/centre", "expected a point"},
        ErrorCase{"box_size",
                  LAYER("{\"shape\": \"ellipse\", \"fill\": \"#ffffff\", \"box\": [0, 0, 1]}"),
                  "/layers/0/box", "expected a box"},
        ErrorCase{
            "box_element",
            LAYER("{\"shape\": \"ellipse\", \"fill\": \"#ffffff\", \"box\": [0, 0, \"1\", 1]}"),
            "/layers/0/box/2", "expected a number"},
        ErrorCase{"box_negative",
                  LAYER("{\"shape\": \"ellipse\", \"fill\": \"#ffffff\", \"box\": [0, 0, -1, 1]}"),
                  "/layers/0/box", "must not be negative"},
        ErrorCase{
            "huge_number",
            LAYER("{\"shape\": \"ellipse\", \"fill\": \"#ffffff\", \"box\": [1e300, 0, 1, 1]}"),
            "/layers/0/box/0", "out of range"},
        ErrorCase{
            "polygon_short",
            LAYER("{\"shape\": \"polygon\", \"fill\": \"#ffffff\", \"points\": [[0, 0], [1, 1]]}"),
            "/layers/0/points", "expected 3 to"},
        ErrorCase{
            "polygon_point",
            LAYER("{\"shape\": \"polygon\", \"fill\": \"#fff000\", \"points\": [[0,0],[1],[1,1]]}"),
            "/layers/0/points/1", "expected a point"},
        ErrorCase{"path_data",
                  LAYER("{\"shape\": \"path\", \"fill\": \"#ffffff\", \"d\": \"M 0 0 L 1\"}"),
                  "/layers/0/d", "at character 10: expected a number"},
        ErrorCase{
            "fill_rule",
            LAYER(
                "{\"shape\": \"path\", \"fill\": \"#ffffff\", \"d\": \"M0 0\", \"fill_rule\": 1}"),
            "/layers/0/fill_rule", "expected \"nonzero\" or \"evenodd\""},
        ErrorCase{"icon_name",
                  LAYER("{\"shape\": \"icon\", \"fill\": \"#ffffff\", \"name\": \"rocket\"}"),
                  "/layers/0/name", "unknown icon \"rocket\""},
        ErrorCase{"icon_no_name", LAYER("{\"shape\": \"icon\", \"fill\": \"#ffffff\"}"),
                  "/layers/0", "missing \"name\""},
        ErrorCase{"glyph_two_chars",
                  LAYER("{\"shape\": \"glyph\", \"fill\": \"#ffffff\", \"char\": \"ab\"}"),
                  "/layers/0/char", "exactly one character"},
        ErrorCase{"glyph_bold",
                  LAYER("{\"shape\": \"glyph\", \"fill\": \"#ffffff\", \"char\": \"a\", "
                        "\"bold\": \"yes\"}"),
                  "/layers/0/bold", "expected true or false"},
        ErrorCase{
            "border_colour",
            LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"border\": {\"width\": 0.1}}"),
            "/layers/0/border", "missing \"colour\""},
        ErrorCase{"border_width",
                  LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"border\": "
                        "{\"width\": true, \"colour\": \"#000000\"}}"),
                  "/layers/0/border/width", "expected a length"},
        ErrorCase{"gradient_type",
                  LAYER("{\"shape\": \"circle\", \"fill\": {\"type\": \"conic\"}}"),
                  "/layers/0/fill/type", "expected \"linear\" or \"radial\""},
        ErrorCase{
            "gradient_from",
            LAYER("{\"shape\": \"circle\", \"fill\": {\"type\": \"linear\", \"from\": \"red\", "
                  "\"to\": \"#000000\"}}"),
            "/layers/0/fill/from", "expected a colour"},
        ErrorCase{
            "gradient_key",
            LAYER(
                "{\"shape\": \"circle\", \"fill\": {\"type\": \"radial\", \"inner\": \"#000000\", "
                "\"outer\": \"#000000\", \"angle\": 3}}"),
            "/layers/0/fill/angle", "unknown key"},
        ErrorCase{
            "gradient_radius",
            LAYER(
                "{\"shape\": \"circle\", \"fill\": {\"type\": \"radial\", \"inner\": \"#000000\", "
                "\"outer\": \"#000000\", \"radius\": 0}}"),
            "/layers/0/fill/radius", "expected a number in"},
        ErrorCase{"opacity",
                  LAYER("{\"shape\": \"circle\", \"fill\": \"#ffffff\", \"opacity\": 2}"),
                  "/layers/0/opacity", "expected a number in 0..1"}),
    [](const auto& tc) { return std::string(tc.param.name); });

#undef LAYER
#undef OK_LAYER

// Mangled scene files must end in a SpriteJsonError, never a crash or another exception.
TEST(SpriteJson, MangledDocumentsFailCleanly) {
  // Reading the text and writing it again gives the compact canonical form, so few edits are
  // wasted on layout spaces and the keys the writer adds are damaged too.
  const std::string valid = spriteToJson(spriteFromJsonText(R"({"layers": [
      {"shape": "rounded_rect", "radius": "4px", "fill": {"type": "linear", "from": "#ff0000",
       "to": "#0000ff"}, "border": {"width": 0.05, "colour": "#000000"}},
      {"shape": "path", "d": "M0 0 L1 0 Q1 1 0 1 Z", "fill": "#00ff00"},
      {"shape": "icon", "name": "star", "fill": "#ffcc00"}]})",
                                                            "seed"))
                                .dump();
  testing::Lcg rng(5);
  int accepted = 0;
  for (int round = 0; round < 1000; ++round) {
    std::string text = valid;
    // One to three edits keep the text close to valid, so that many errors lie deep in the
    // document and not at its first byte.
    const int edits = 1 + static_cast<int>(rng.next() % 3);
    for (int e = 0; e < edits; ++e) {
      // The remainder needs a text that is not empty; the check at the end of this loop keeps it
      // so.
      const std::size_t at = rng.next() % text.size();
      switch (rng.next() % 3) {
        case 0:
          // The literal holds 17 characters, so the index stays within 0..16 and never picks the
          // terminating zero.
          text[at] = "{}[]\",:0-9.e#xpZ "[rng.next() % 17];
          break;
        case 1:
          // Removes one to four characters; erase stops at the end of the string if fewer are
          // left.
          text.erase(at, 1 + rng.next() % 4);
          break;
        default:
          // Cuts the text short at a random place, which may leave nothing when the position is 0.
          text.resize(at);
          break;
      }
      if (text.empty()) text = "{";
    }
    // Only SpriteJsonError is caught, so any other exception leaves the test body and fails the
    // test.
    try {
      spriteFromJsonText(text, "mangled");
      ++accepted;
    } catch (const SpriteJsonError&) {
    }
  }
  // Some edits do no harm, such as one digit replaced by another. At least one accepted text shows
  // that the reader does not simply refuse everything.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace qv::raster
