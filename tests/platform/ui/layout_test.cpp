/*
 * Checks how canvas layout turns anchors, pivots and sizes into window pixels. The pure
 * calculations, referenceScale and RectTransform::computeRect, are called directly with numbers;
 * the other tests load a JSON scene through the UiTest fixture, set a window size on the UI system
 * and ask it for a node's rect. The main table runs one scene through four window shapes and
 * compares the single-node query with the flat layout pass. Window size is state held by the UI
 * system, so a test that depends on a particular size sets it before querying.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/log/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui_fixture.h"

namespace qv::ui::testing {
namespace {

struct ScaleCase {
  glm::vec2 window;
  glm::vec2 reference;
  float match;
  float scale;
};

// The expected scales fit a geometric blend of the width and height ratios, with match as the
// exponent's weight. For 800x1280 against 1920x1080 the ratios are 0.41667 and 1.18519, and at
// match 0.5 the result is the square root of their product, 0.702728. A plain average would give
// 0.80093.
TEST(CanvasScale, FollowsWindowBetweenWidthAndHeight) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ScaleCase cases[] = {
      {{1920, 1080}, {1920, 1080}, 0.5f, 1.0f},
      {{1280, 720}, {1920, 1080}, 0.5f, 2.0f / 3.0f},
      {{3840, 2160}, {1920, 1080}, 0.5f, 2.0f},
      // A phone held upright: as much wider as it is shorter, so the blend stays at 1.
      {{1080, 1920}, {1920, 1080}, 0.5f, 1.0f},
      {{800, 1280}, {1920, 1080}, 0.5f, 0.702728f},
      {{2400, 1080}, {1920, 1080}, 0.5f, 1.118034f},
      {{1080, 1920}, {1920, 1080}, 0.0f, 0.5625f},
      {{1080, 1920}, {1920, 1080}, 1.0f, 1.777778f},
      {{1080, 1920}, {1920, 1080}, 3.0f, 1.777778f},  // match clamped to 1
      {{1080, 1920}, {1920, 1080}, nan, 1.0f},        // NaN match: the middle
      {{1280, 720}, {0, -5}, 0.5f, 2.0f / 3.0f},      // broken reference: 1920x1080
      {{0, 720}, {1920, 1080}, 0.5f, 1.0f},           // no window: unscaled
      {{nan, 720}, {1920, 1080}, 0.5f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.x << "x" << c.window.y << " match " << c.match);
    // The table holds rounded decimals, hence a tolerance instead of exact equality.
    EXPECT_NEAR(referenceScale(c.window, c.reference, c.match), c.scale, 1e-5f);
  }
}

// The canvas has a position and a scale of its own, yet the table expects it to cover the window
// exactly, so those must not leak into the layout. Anchors run from 0 at the left or top to 1 at
// the right or bottom, and y grows downwards. Centre leaves out anchors, pivot and position and so
// tests their defaults, while Fill has no RectTransform and is expected to take its parent's rect.
constexpr const char* kLayoutScene = R"({"nodes": [
  {"name": "Canvas", "position": [5, 5, 5], "scale": 3, "components": [{"type": "Canvas"}],
   "children": [
    {"name": "TopLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [0, 0], "pivot": [0, 0], "position": [20, 20], "size": [200, 100]}]},
    {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
      "anchorMax": [1, 0], "pivot": [1, 0], "position": [-20, 20], "size": [200, 100]}]},
    {"name": "BottomLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
      "anchorMax": [0, 1], "pivot": [0, 1], "position": [20, -20], "size": [200, 100]}]},
    {"name": "Centre", "components": [{"type": "RectTransform", "size": [400, 120]}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "size": [-100, -100]}],
     "children": [
      {"name": "Fill"},
      {"name": "Header", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 80]}]}]}
  ]}]})";

// The expected rect is in window pixels from the top-left corner, after canvas scaling.
struct LayoutCase {
  glm::vec2 window;
  const char* path;
  Rect pixels;
};

class Layout : public UiTest {};

// Expected pixels are canvas units times the scale, measured from the anchored edge. TopRight at
// 1280x720 has scale 2/3: its right edge is 1280 - 20 * 2/3 = 1266.667, and taking off the width
// of 133.333 gives x = 1133.333. A stretched node adds its size to the span of its anchors, so
// Panel at 1920x1080 is 1920 - 100 = 1820 wide, with 50 left free on either side.
TEST_F(Layout, AnchorsPivotsAndSizesOnEveryWindowShape) {
  load(kLayoutScene);
  const LayoutCase cases[] = {
      {{1920, 1080}, "/Canvas", {0, 0, 1920, 1080}},
      {{1920, 1080}, "/Canvas/TopLeft", {20, 20, 200, 100}},
      {{1920, 1080}, "/Canvas/TopRight", {1700, 20, 200, 100}},
      {{1920, 1080}, "/Canvas/BottomLeft", {20, 960, 200, 100}},
      {{1920, 1080}, "/Canvas/Centre", {760, 480, 400, 120}},
      {{1920, 1080}, "/Canvas/Panel", {50, 50, 1820, 980}},
      {{1920, 1080}, "/Canvas/Panel/Fill", {50, 50, 1820, 980}},
      {{1920, 1080}, "/Canvas/Panel/Header", {50, 50, 1820, 80}},

      {{1280, 720}, "/Canvas", {0, 0, 1280, 720}},
      {{1280, 720}, "/Canvas/TopLeft", {13.333f, 13.333f, 133.333f, 66.667f}},
      {{1280, 720}, "/Canvas/TopRight", {1133.333f, 13.333f, 133.333f, 66.667f}},
      {{1280, 720}, "/Canvas/BottomLeft", {13.333f, 640, 133.333f, 66.667f}},
      {{1280, 720}, "/Canvas/Centre", {506.667f, 320, 266.667f, 80}},
      {{1280, 720}, "/Canvas/Panel", {33.333f, 33.333f, 1213.333f, 653.333f}},
      {{1280, 720}, "/Canvas/Panel/Header", {33.333f, 33.333f, 1213.333f, 53.333f}},

      {{1080, 1920}, "/Canvas/TopRight", {860, 20, 200, 100}},
      {{1080, 1920}, "/Canvas/BottomLeft", {20, 1800, 200, 100}},
      {{1080, 1920}, "/Canvas/Centre", {340, 900, 400, 120}},
      {{1080, 1920}, "/Canvas/Panel", {50, 50, 980, 1820}},
      {{1080, 1920}, "/Canvas/Panel/Header", {50, 50, 980, 80}},

      {{2400, 1080}, "/Canvas/TopLeft", {22.361f, 22.361f, 223.607f, 111.803f}},
      {{2400, 1080}, "/Canvas/TopRight", {2154.033f, 22.361f, 223.607f, 111.803f}},
      {{2400, 1080}, "/Canvas/BottomLeft", {22.361f, 945.836f, 223.607f, 111.803f}},
      {{2400, 1080}, "/Canvas/Centre", {976.393f, 472.918f, 447.214f, 134.164f}},
      {{2400, 1080}, "/Canvas/Panel", {55.902f, 55.902f, 2288.197f, 968.197f}},
      {{2400, 1080}, "/Canvas/Panel/Header", {55.902f, 55.902f, 2288.197f, 89.443f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.x << "x" << c.window.y << " " << c.path);
    ui.setWindowSize(c.window);
    const auto rect = ui.screenRect(node(c.path));
    // This has to be an ASSERT because the lines below dereference the optional; a failure ends
    // the test and skips the remaining cases.
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->x, c.pixels.x, 2e-3f);
    EXPECT_NEAR(rect->y, c.pixels.y, 2e-3f);
    EXPECT_NEAR(rect->width, c.pixels.width, 2e-3f);
    EXPECT_NEAR(rect->height, c.pixels.height, 2e-3f);
    // The flat layout pass agrees with the single-node query.
    UiLayout layout;
    // The window size is passed in here, so this pass does not depend on the size set on the UI
    // system above.
    computeLayout(world, c.window, layout);
    const LayoutEntry* entry = layout.find(node(c.path));
    ASSERT_NE(entry, nullptr);
    // An entry keeps its rect apart from the transform to the window, so the two must be combined
    // before comparing with pixels.
    const Rect drawn = boundingRect(entry->toWindow, entry->rect);
    EXPECT_NEAR(drawn.x, c.pixels.x, 2e-3f);
    EXPECT_NEAR(drawn.width, c.pixels.width, 2e-3f);
  }
}

// A RectTransform alone is not enough to get a screen rect: World has one but no canvas above it,
// and Child sits under a canvas that is disabled.
TEST_F(Layout, OnlyNodesUnderAnEnabledCanvasHaveAScreenRect) {
  load(R"({"nodes": [
    {"name": "World", "components": [{"type": "RectTransform"}]},
    {"name": "Off", "components": [{"type": "Canvas", "enabled": false}],
     "children": [{"name": "Child"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Hidden", "shown": false, "components": [{"type": "RectTransform",
        "size": [10, 10]}]}]}]})");
  EXPECT_FALSE(ui.screenRect(node("/World")).has_value());
  EXPECT_FALSE(ui.screenRect(node("/Off/Child")).has_value());
  // The fixture creates this root itself to hold the Recorder, and it has no canvas above it.
  EXPECT_FALSE(ui.screenRect(node("/Rec")).has_value());
  // Hidden nodes keep their rect (automation asks where a hidden button would be).
  const auto hidden = ui.screenRect(node("/Canvas/Hidden"));
  ASSERT_TRUE(hidden.has_value());
  // The test sets no window size, so these numbers rely on the UI system starting out at
  // 1920x1080: (1920 - 10) / 2 = 955 and (1080 - 10) / 2 = 535.
  EXPECT_EQ(*hidden, (Rect{955, 535, 10, 10}));
}

TEST_F(Layout, CanvasSettingsComeFromTheSceneFile) {
  load(R"({"nodes": [{"name": "Portrait", "components": [{"type": "Canvas",
    "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortOrder": 2}],
    "children": [{"name": "Inner", "components": [{"type": "Canvas", "sortOrder": -9},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
       "size": [0, 100]}]}]}]})");
  ui.setWindowSize({540, 960});
  // Half the reference width: scale 0.5. The inner canvas is laid out as a plain node.
  EXPECT_EQ(ui.screenRect(node("/Portrait")), (Rect{0, 0, 540, 960}));
  // The anchors span the full width and the size adds 0 to it, giving 540; the height is 100 units
  // * 0.5 = 50.
  EXPECT_EQ(ui.screenRect(node("/Portrait/Inner")), (Rect{0, 0, 540, 50}));
}

// Each axis is clamped by itself: the width is 200 - 300 = -100 and becomes 0, while the height is
// 100 - 50 = 50 and stays. One collapsed axis is enough for the rect to have no area.
TEST(RectTransformLayout, NegativeSizesCollapseInsteadOfTurningInsideOut) {
  RectTransform rt;
  rt.stretchToParent();
  rt.size = {-300, -50};
  const Rect parent{10, 10, 200, 100};
  const Rect r = rt.computeRect(parent);
  EXPECT_EQ(r.width, 0.0f);
  EXPECT_EQ(r.height, 50.0f);
  EXPECT_FALSE(r.hasArea());
}

// A refused size leaves the previous one in place, which is why a good size is set first. The four
// bad sizes in a row produce a single warning.
TEST_F(Layout, BadWindowSizesAreRefusedWithOneWarning) {
  qv::log::CaptureSink log;
  ui.setWindowSize({1280, 720});
  for (glm::vec2 bad :
       {glm::vec2{0, 720}, glm::vec2{-5, 5}, glm::vec2{std::numeric_limits<float>::infinity(), 720},
        glm::vec2{std::numeric_limits<float>::quiet_NaN(), 720}}) {
    ui.setWindowSize(bad);
    EXPECT_EQ(ui.windowSize(), glm::vec2(1280, 720));
  }
  EXPECT_EQ(log.size(), 1u);
  // Accepting a good size arms the warning again, so the next bad size brings the count to 2.
  ui.setWindowSize({800, 600});
  ui.setWindowSize({0, 0});
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Layout, CanvasUnitsAndPixelsOfOneNode) {
  load(kLayoutScene);
  ui.setWindowSize({1280, 720});
  // Canvas units come back as written in the scene, whatever the window size; the pixel query
  // below has the 2/3 scale applied, 200 * 2/3 = 133.333.
  EXPECT_EQ(ui.canvasRect(node("/Canvas/TopLeft")), (Rect{20, 20, 200, 100}));
  const auto pixels = ui.screenRect(node("/Canvas/TopLeft"));
  ASSERT_TRUE(pixels.has_value());
  EXPECT_NEAR(pixels->width, 133.333f, 1e-3f);
}

}  // namespace
}  // namespace qv::ui::testing
