/*
 * Checks how window settings are read from text: first the size parser alone, then the argument
 * list that uses switches to fill a config. Failures must be reported and must leave the earlier
 * values as they were.
 */
#include "platform/render/window_config.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::render {
namespace {

TEST(WindowSize, ParsesWidthByHeightAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
    int width;
    int height;
  };
  // 12x720 and 99999x720 have the right form, so their refusal shows that the range is checked as
  // well as the syntax.
  const Case cases[] = {
      {"1280x720", true, 1280, 720}, {"640X480", true, 640, 480}, {"1920x1080", true, 1920, 1080},
      {"1280", false, 0, 0},         {"1280x", false, 0, 0},      {"x720", false, 0, 0},
      {"12x720", false, 0, 0},       {"-640x480", false, 0, 0},   {"640x480x2", false, 0, 0},
      {"640 x480", false, 0, 0},     {"99999x720", false, 0, 0},  {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    // No row expects 7, so a parser that writes zeros or half a result before failing is caught.
    int w = 7;
    int h = 7;
    EXPECT_EQ(parseWindowSize(c.text, w, h), c.ok) << c.text;
    EXPECT_EQ(w, c.ok ? c.width : 7) << c.text;  // untouched on failure
    EXPECT_EQ(h, c.ok ? c.height : 7) << c.text;
  }
}

TEST(WindowArguments, SwitchesChangeTheConfigAndOtherArgumentsPassThrough) {
  const std::vector<std::string_view> args = {"--level",      "3",          "--size", "800x600",
                                              "--fullscreen", "--no-vsync", "--gles"};
  WindowConfig config;
  std::string error;
  ASSERT_TRUE(applyWindowArguments(args, config, error)) << error;
  EXPECT_EQ(config.width, 800);
  EXPECT_EQ(config.height, 600);
  EXPECT_TRUE(config.fullscreen);
  EXPECT_FALSE(config.vsync);
  EXPECT_TRUE(config.gles);

  // The config still has fullscreen set from the first call, and the later switch wins within one
  // list.
  const std::vector<std::string_view> windowed = {"--fullscreen", "--windowed"};
  ASSERT_TRUE(applyWindowArguments(windowed, config, error));
  EXPECT_FALSE(config.fullscreen);
}

TEST(WindowArguments, MalformedSizesAreClearErrors) {
  // The value is absent, not a size, or another switch standing in its place.
  const std::vector<std::vector<std::string_view>> cases = {
      {"--size"}, {"--size", "big"}, {"--size", "--fullscreen"}};
  for (const auto& args : cases) {
    WindowConfig config;
    std::string error;
    EXPECT_FALSE(applyWindowArguments(args, config, error));
    EXPECT_NE(error.find("--size"), std::string::npos) << error;
    EXPECT_EQ(config.width, WindowConfig{}.width);
  }
}

}  // namespace
}  // namespace qv::render
