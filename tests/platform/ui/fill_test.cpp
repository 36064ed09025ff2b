/*
 * Checks how an image's fill amount is clamped and how a fill cuts a rect into triangles. The
 * geometry is tested first on its own, as a function that appends vertices to a vector, and then
 * through a loaded scene, where the draw list item keeps the full rect and the triangles made from
 * it carry the cut.
 */
#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "platform/ui/fill_geometry.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace qv::ui::testing {
namespace {

// NaN needs care of its own: it compares false with both limits, so a plain clamp would let it
// through.
TEST(FillAmount, IsClampedToZeroOne) {
  const std::pair<float, float> cases[] = {{-1.0f, 0.0f},
                                           {0.0f, 0.0f},
                                           {0.5f, 0.5f},
                                           {1.7f, 1.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           {-std::numeric_limits<float>::infinity(), 0.0f}};
  for (const auto& [given, kept] : cases) {
    SCOPED_TRACE(given);
    Image image;
    image.setFillAmount(given);
    EXPECT_EQ(image.fillAmount(), kept);
  }
}

// The fill's values are method, origin, clockwise and amount, in that order. The bounds count y
// from the top, so a quarter from the bottom starts at 0.75.
struct FillCase {
  const char* why;
  FillShape fill;
  float areaFraction;
  Rect bounds;  // fractions of the rect the triangles reach
};

TEST(FillGeometry, CutsTheRectToTheFill) {
  // Not square on purpose: fills are cut in the rect's own fractions.
  const Rect rect{100, 50, 400, 200};
  // The automatic origin is left for horizontal, bottom for vertical and top for radial. The
  // radial eighth shows the cut in the rect's own fractions: centre, top centre and top-right
  // corner enclose 0.5 * 0.5 / 2 = 0.125 of the area, though the corner is not at 45 degrees on a
  // 400 by 200 rect.
  const FillCase cases[] = {
      {"none draws the whole rect",
       {FillMethod::none, FillOrigin::automatic, true, 0.3f},
       1.0f,
       {0, 0, 1, 1}},
      {"horizontal half from the left",
       {FillMethod::horizontal, FillOrigin::automatic, true, 0.5f},
       0.5f,
       {0, 0, 0.5f, 1}},
      {"horizontal quarter from the right",
       {FillMethod::horizontal, FillOrigin::right, true, 0.25f},
       0.25f,
       {0.75f, 0, 0.25f, 1}},
      {"horizontal ignores an origin of the other axis",
       {FillMethod::horizontal, FillOrigin::top, true, 0.25f},
       0.25f,
       {0, 0, 0.25f, 1}},
      {"vertical quarter from the bottom",
       {FillMethod::vertical, FillOrigin::automatic, true, 0.25f},
       0.25f,
       {0, 0.75f, 1, 0.25f}},
      {"vertical from the top",
       {FillMethod::vertical, FillOrigin::top, true, 0.4f},
       0.4f,
       {0, 0, 1, 0.4f}},
      {"radial eighth: top centre to the top-right corner",
       {FillMethod::radial, FillOrigin::automatic, true, 0.125f},
       0.125f,
       {0.5f, 0, 0.5f, 0.5f}},
      {"radial quarter clockwise from the top",
       {FillMethod::radial, FillOrigin::top, true, 0.25f},
       0.25f,
       {0.5f, 0, 0.5f, 0.5f}},
      {"radial half counter-clockwise from the top",
       {FillMethod::radial, FillOrigin::top, false, 0.5f},
       0.5f,
       {0, 0, 0.5f, 1}},
      {"radial quarter counter-clockwise from the right",
       {FillMethod::radial, FillOrigin::right, false, 0.25f},
       0.25f,
       {0.5f, 0, 0.5f, 0.5f}},
      {"radial half clockwise from the left",
       {FillMethod::radial, FillOrigin::left, true, 0.5f},
       0.5f,
       {0, 0, 1, 0.5f}},
      {"radial three quarters from the bottom",
       {FillMethod::radial, FillOrigin::bottom, true, 0.75f},
       0.75f,
       {0, 0, 1, 1}},
      {"full radial", {FillMethod::radial, FillOrigin::top, true, 1.0f}, 1.0f, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<UiVertex> triangles;
    appendFillTriangles(rect, c.fill, triangles);
    ASSERT_EQ(triangles.size() % 3, 0u);
    // Area and bounds are both needed. Area alone cannot tell left from right, and bounds alone
    // cannot tell three quarters of a radial fill from a full one.
    EXPECT_NEAR(coveredArea(triangles) / (rect.width * rect.height), c.areaFraction, 1e-4f);
    const Rect b = vertexBounds(triangles);
    EXPECT_NEAR(b.x, rect.x + c.bounds.x * rect.width, 1e-3f);
    EXPECT_NEAR(b.y, rect.y + c.bounds.y * rect.height, 1e-3f);
    EXPECT_NEAR(b.width, c.bounds.width * rect.width, 1e-3f);
    EXPECT_NEAR(b.height, c.bounds.height * rect.height, 1e-3f);
    // The picture is cut, not squeezed. For the quarter from the right, the left edge at x = 400
    // has to carry u = 0.75, because 100 + 0.75 * 400 = 400.
    for (const auto& v : triangles) {
      // Texture coordinates follow the positions across the rect.
      EXPECT_NEAR(v.position.x, rect.x + v.uv.x * rect.width, 1e-3f);
      EXPECT_NEAR(v.position.y, rect.y + v.uv.y * rect.height, 1e-3f);
    }
  }
}

TEST(FillGeometry, EmptyFillsAndRectsGiveNothing) {
  // Shared by all three calls on purpose: the function only appends, so a stray triangle from any
  // of them would still be here at the end.
  std::vector<UiVertex> triangles;
  appendFillTriangles({0, 0, 100, 100}, {FillMethod::radial, FillOrigin::top, true, 0.0f},
                      triangles);
  appendFillTriangles(
      {0, 0, 100, 100},
      {FillMethod::horizontal, FillOrigin::left, true, std::numeric_limits<float>::quiet_NaN()},
      triangles);
  appendFillTriangles({0, 0, 0, 100}, {}, triangles);
  EXPECT_TRUE(triangles.empty());
}

class FillInDrawList : public UiTest {};

TEST_F(FillInDrawList, HorizontalHalfCoversHalfTheImageOnScreen) {
  load(std::string(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Gauge", "components": [)") +
       placedAt(300, 300, 600, 90) + R"(, {"type": "Image", "sprite": "bar",
       "fillMethod": "horizontal", "fillAmount": 1.7}]}]}]})");
  auto& image = component<Image>("/Canvas/Gauge");
  // A scene file value out of range is clamped like the setter's.
  EXPECT_EQ(image.fillAmount(), 1.0f);
  // Set before drawing. At two thirds scale the visible half is 200 by 60 pixels, and the item's
  // rect must still be the full 400 by 60, since the triangles are worked out from the rect and
  // the fill together.
  image.setFillAmount(0.5f);
  window = {1280, 720};
  ui.setWindowSize(window);
  const DrawList& list = draw();
  const auto* item = itemOf<RectItem>(list, node("/Canvas/Gauge"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->sprite, "bar");
  // The full image is 400x60 pixels at 200,200; half of it is drawn.
  EXPECT_EQ(item->rect, (Rect{200, 200, 400, 60}));
  const auto triangles = list.triangles(*item);
  EXPECT_NEAR(coveredArea(triangles), 200.0f * 60.0f, 0.5f);
  const Rect b = vertexBounds(triangles);
  EXPECT_NEAR(b.x, 200.0f, 1e-3f);
  EXPECT_NEAR(b.width, 200.0f, 1e-3f);

  image.setFillAmount(0.0f);
  // An empty fill leaves no item at all, not an item without triangles.
  EXPECT_EQ(itemOf<RectItem>(draw(), node("/Canvas/Gauge")), nullptr);
}

}  // namespace
}  // namespace qv::ui::testing
