/*
 * Loads small scenes and checks the draw list made from them: which items appear, in what order,
 * and with what rectangles, text style and clips. Canvas units turn into window pixels, node
 * scales and masks are applied on the way from parent to child, and hit tests are compared with
 * the same geometry. Pointers from itemOf lead into a draw list, so they are read before the next
 * draw.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/label.h"
#include "ui_fixture.h"

namespace qv::ui::testing {
namespace {

class DrawLists : public UiTest {
 protected:
  // Gives one name per item, not per node, so a node with an image and a label is listed twice.
  // The visitor reads the node from every item type, so a new type without that member would not
  // compile here.
  std::vector<std::string> drawnNames() {
    std::vector<std::string> names;
    for (const auto& item : draw().items) {
      std::visit([&](const auto& i) { names.push_back(i.node->name()); }, item);
    }
    return names;
  }
};

TEST_F(DrawLists, BackToFrontWithoutHiddenOrSilentGraphics) {
  load(R"({"nodes": [
    {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
      {"name": "Toast", "components": [{"type": "Image"}]}]},
    {"name": "Main", "components": [{"type": "Canvas"}, {"type": "Image"}], "children": [
      {"name": "Panel", "components": [{"type": "Image"}, {"type": "Label", "text": "Hi"}],
       "children": [{"name": "Row", "components": [{"type": "Image"}]}]},
      {"name": "Closed", "shown": false, "children": [
        {"name": "Inside", "components": [{"type": "Image"}]}]},
      {"name": "Clear", "components": [{"type": "Image", "color": "#ffffff00"}]},
      {"name": "Off", "components": [{"type": "Image", "enabled": false}]},
      {"name": "Silent", "components": [{"type": "Label", "text": ""}]},
      {"name": "Flat", "scale": [1, 0, 1], "components": [{"type": "Image"}]},
      {"name": "Last", "components": [{"type": "Image"}]}]}]})");
  // Top is listed first in the scene but has the higher sortOrder, so Toast comes last. Missing
  // are a child of a hidden node, a fully transparent image, a disabled image, an empty label and
  // a node scaled to zero height.
  EXPECT_EQ(drawnNames(),
            (std::vector<std::string>{"Main", "Panel", "Panel", "Row", "Last", "Toast"}));
  node("/Main/Panel").setShown(false);
  EXPECT_EQ(drawnNames(), (std::vector<std::string>{"Main", "Last", "Toast"}));
  // What is not drawn may still take hits: a clear image is an invisible hit area; a node
  // scaled flat is neither drawn nor hit.
  node("/Top/Toast").setShown(false);
  node("/Main/Last").setShown(false);
  // With Toast, Panel and Last hidden, Clear is the last node in tree order that can still be hit
  // at the centre, ahead of Main's own image behind it.
  EXPECT_EQ(ui.topmostAt({960, 540}), &node("/Main/Clear"));
}

TEST_F(DrawLists, TextRunsCarryStyleInPixels) {
  load(std::string(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Title", "components": [)") +
       placedAt(300, 150, 900, 120) + R"(, {"type": "Label", "text": "Garage — Level 3",
       "fontSize": 60, "bold": true, "color": "#ffcc00", "alignment": "topRight",
       "wrap": false, "outline": {"color": "#000000", "width": 3},
       "shadow": {"color": "#00000080", "offset": [6, 9]}}]},
     {"name": "Plain", "components": [{"type": "Label", "text": "x"}]}]}]})");
  // The scene is authored for 1920x1080, so everything shrinks to two thirds: the rect 300, 150,
  // 900, 120 becomes 200, 100, 600, 80, the font 60 becomes 40, the outline 3 becomes 2 and the
  // shadow offset 6, 9 becomes 4, 6.
  ui.setWindowSize({1280, 720});
  const DrawList& list = draw();
  const auto* title = itemOf<TextItem>(list, node("/Canvas/Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "Garage — Level 3");
  EXPECT_NEAR(title->rect.x, 200.0f, 1e-3f);
  EXPECT_NEAR(title->rect.y, 100.0f, 1e-3f);
  EXPECT_NEAR(title->rect.width, 600.0f, 1e-3f);
  EXPECT_NEAR(title->rect.height, 80.0f, 1e-3f);
  EXPECT_NEAR(title->fontPixelSize, 40.0f, 1e-4f);
  EXPECT_TRUE(title->bold);
  EXPECT_EQ(title->color, *parseHexColor("#ffcc00"));
  EXPECT_EQ(title->alignment, TextAlign::topRight);
  EXPECT_FALSE(title->wrap);
  EXPECT_NEAR(title->outlinePixelWidth, 2.0f, 1e-4f);
  EXPECT_EQ(title->shadowColor, *parseHexColor("#00000080"));
  EXPECT_NEAR(title->shadowPixelOffset.x, 4.0f, 1e-4f);
  EXPECT_NEAR(title->shadowPixelOffset.y, 6.0f, 1e-4f);

  const auto* plain = itemOf<TextItem>(list, node("/Canvas/Plain"));
  ASSERT_NE(plain, nullptr);
  // A label without outline or shadow says so by zero width and zero alpha; there is no separate
  // flag to test.
  EXPECT_EQ(plain->outlinePixelWidth, 0.0f);
  EXPECT_EQ(plain->shadowColor.a, 0.0f);
  EXPECT_EQ(plain->alignment, TextAlign::center);
  EXPECT_TRUE(plain->wrap);
  // The fractions run from the left and from the top, so 1, 0 is the top-right corner and 0.5, 1
  // the middle of the bottom edge.
  EXPECT_EQ(alignmentFractions(TextAlign::topRight), glm::vec2(1.0f, 0.0f));
  EXPECT_EQ(alignmentFractions(TextAlign::bottom), glm::vec2(0.5f, 1.0f));
}

TEST_F(DrawLists, NodeScaleGrowsTheDrawingAboutThePivotNotTheLayout) {
  load(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Badge", "scale": [2, 2, 1], "components": [{"type": "RectTransform",
      "size": [100, 50]}, {"type": "Image"}, {"type": "Label", "text": "3", "fontSize": 20}],
     "children": [{"name": "Dot", "components": [{"type": "RectTransform",
       "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [10, 10]},
       {"type": "Image"}]}]}]}]})");
  const DrawList& list = draw();
  // Layout ignores the scale: 100 by 50 centred on 960, 540 starts at 910, 515. The drawing
  // doubles about that centre, so its left edge is 960 - 2 * 50 = 860 and its top 540 - 2 * 25 =
  // 490.
  EXPECT_EQ(ui.screenRect(node("/Canvas/Badge")), (Rect{910, 515, 100, 50}));
  const auto* badge = itemOf<RectItem>(list, node("/Canvas/Badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->rect, (Rect{860, 490, 200, 100}));
  EXPECT_EQ(badge->pivot, glm::vec2(960, 540));
  const auto* text = itemOf<TextItem>(list, node("/Canvas/Badge"));
  ASSERT_NE(text, nullptr);
  EXPECT_NEAR(text->fontPixelSize, 40.0f, 1e-4f);
  const auto* dot = itemOf<RectItem>(list, node("/Canvas/Badge/Dot"));
  ASSERT_NE(dot, nullptr);
  // The dot is scaled about the badge's pivot, not its own. Its layout corner 910, 515 moves out
  // to 860, 490 and its size doubles, which keeps it in the badge's corner.
  EXPECT_EQ(dot->rect, (Rect{860, 490, 20, 20}));
}

TEST_F(DrawLists, MasksClipDrawingAndHits) {
  load(std::string(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "List", "components": [)") +
       placedAt(100, 100, 400, 300) + R"(, {"type": "Image"}, {"type": "RectMask"}],
     "children": [
       {"name": "Row", "components": [)" +
       placedAt(0, 250, 400, 100) + R"(, {"type": "Image"}, {"type": "Button"}]},
       {"name": "Inner", "components": [)" +
       placedAt(300, 0, 200, 200) + R"(, {"type": "RectMask"}], "children": [
         {"name": "Deep", "components": [{"type": "Image"}]}]}]}]}]})");
  const DrawList& list = draw();
  const auto* own = itemOf<RectItem>(list, node("/Canvas/List"));
  ASSERT_NE(own, nullptr);
  // A mask clips the nodes below it, not the graphic on its own node.
  EXPECT_FALSE(own->clip.has_value());
  const auto* row = itemOf<RectItem>(list, node("/Canvas/List/Row"));
  ASSERT_NE(row, nullptr);
  // The clip is the mask's whole rect. It is not cut down to the row, which itself reaches lower
  // than the mask.
  EXPECT_EQ(row->clip, (Rect{100, 100, 400, 300}));
  const auto* deep = itemOf<RectItem>(list, node("/Canvas/List/Inner/Deep"));
  ASSERT_NE(deep, nullptr);
  // The list spans x 100 to 500 and y 100 to 400, the inner mask x 400 to 600 and y 100 to 300.
  // Their overlap is 400 to 500 by 100 to 300.
  EXPECT_EQ(deep->clip, (Rect{400, 100, 100, 200}));  // both masks at once
  // The row sticks out below the list (350..450): the part outside the mask is not hit.
  EXPECT_EQ(ui.topmostAt({200, 370}), &node("/Canvas/List/Row"));
  EXPECT_EQ(ui.topmostAt({200, 420}), nullptr);
}

TEST_F(DrawLists, PreserveAspectFitsTheSpriteWhenItsSizeIsKnown) {
  load(std::string(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Car", "components": [)") +
       placedAt(100, 100, 400, 200) +
       R"(, {"type": "Image", "sprite": "car", "preserveAspect": true}]}]}]})");
  const auto* unknown = itemOf<RectItem>(draw(), node("/Canvas/Car"));
  ASSERT_NE(unknown, nullptr);
  // With no lookup set, the sprite's proportions are unknown and the image fills its whole rect.
  EXPECT_EQ(unknown->rect, (Rect{100, 100, 400, 200}));
  ui.setSpriteSizeLookup([](std::string_view name) -> std::optional<glm::vec2> {
    if (name == "car") return glm::vec2(64, 64);
    return std::nullopt;
  });
  const DrawList& list = draw();
  const auto* fitted = itemOf<RectItem>(list, node("/Canvas/Car"));
  ASSERT_NE(fitted, nullptr);
  // A square sprite in 400 by 200 is limited by the height, so it becomes 200 by 200. The spare
  // 200 of width is split evenly, which puts x at 100 + 100.
  EXPECT_EQ(fitted->rect, (Rect{200, 100, 200, 200}));
  EXPECT_EQ(vertexBounds(list.triangles(*fitted)), (Rect{200, 100, 200, 200}));
}

TEST_F(DrawLists, MalformedLabelTextIsRepairedWithAWarning) {
  // Has to exist before the bad text is set, so that it catches the warning.
  qv::log::CaptureSink log;
  load(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Name", "components": [{"type": "Label", "text": "Ann\u00e9e"}]}]}]})");
  auto& label = component<Label>("/Canvas/Name");
  // The literal is split because a hex escape takes every hex digit that follows, and the final
  // "e" would be read as part of the escape.
  EXPECT_EQ(label.text(),
            "Ann\xC3\xA9"
            "e");
  label.setText("bad\xFF");
  // The byte 0xFF never occurs in valid UTF-8. It is replaced by U+FFFD, whose encoding is these
  // three bytes, and the text before it is kept.
  EXPECT_EQ(label.text(), "bad\xEF\xBF\xBD");
  EXPECT_TRUE(log.contains("/Canvas/Name"));
}

}  // namespace
}  // namespace qv::ui::testing
