#pragma once
// Label: UTF-8 text laid out in its node's rect. The UI only describes the run (size, style,
// alignment); the text rasterizer shapes and draws it. Labels let pointers through by default
// so a button's caption does not steal the button's taps.

#include <glm/vec2.hpp>

#include <string>

#include "platform/scene/type_registry.h"
#include "platform/ui/graphic.h"

namespace qv::ui {

enum class TextAlign {
  topLeft,
  top,
  topRight,
  left,
  center,
  right,
  bottomLeft,
  bottom,
  bottomRight
};

// Horizontal and vertical placement as fractions: topLeft (0,0), center (0.5,0.5), ...
glm::vec2 alignmentFractions(TextAlign align);

// No outline while the width is 0 or less. Width in canvas units.
struct TextOutline {
  Color color = Color::black();
  float width = 0.0f;
  [[nodiscard]] bool visible() const { return width > 0.0f && color.a > 0.0f; }
};

// No shadow while the colour is fully transparent. Offset in canvas units, y down.
struct TextShadow {
  Color color{0.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 offset{2.0f, 2.0f};
  [[nodiscard]] bool visible() const { return color.a > 0.0f; }
};

class Label : public Graphic {
 public:
  Label() { raycastTarget = false; }
  [[nodiscard]] UiKind uiKind() const override { return UiKind::label; }

  float fontSize = 36.0f;  // canvas units; the draw list gives pixels
  bool bold = false;
  TextAlign alignment = TextAlign::center;
  bool wrap = true;
  TextOutline outline;
  TextShadow shadow;

  [[nodiscard]] const std::string& text() const { return text_; }
  // Malformed UTF-8 is replaced (U+FFFD) with a warning naming the label.
  void setText(std::string text);

  static void registerType(scene::TypeRegistry& registry);
  void onCreated() override;

 private:
  std::string text_;
};

}  // namespace qv::ui

namespace qv::scene {
template <>
struct EnumNames<ui::TextAlign> {
  static constexpr std::array values{std::pair{"topLeft", ui::TextAlign::topLeft},
                                     std::pair{"top", ui::TextAlign::top},
                                     std::pair{"topRight", ui::TextAlign::topRight},
                                     std::pair{"left", ui::TextAlign::left},
                                     std::pair{"center", ui::TextAlign::center},
                                     std::pair{"right", ui::TextAlign::right},
                                     std::pair{"bottomLeft", ui::TextAlign::bottomLeft},
                                     std::pair{"bottom", ui::TextAlign::bottom},
                                     std::pair{"bottomRight", ui::TextAlign::bottomRight}};
};
template <>
struct RecordFields<ui::TextOutline> {
  static void describe(RecordBuilder<ui::TextOutline>& b) {
    b.field("color", &ui::TextOutline::color).field("width", &ui::TextOutline::width);
  }
};
template <>
struct RecordFields<ui::TextShadow> {
  static void describe(RecordBuilder<ui::TextShadow>& b) {
    b.field("color", &ui::TextShadow::color).field("offset", &ui::TextShadow::offset);
  }
};
}  // namespace qv::scene
