/*
 * Passes text through setText() both at run time and once at creation, so that the stored string
 * has been through sanitizeUtf8() by then.
 */
#include "platform/ui/label.h"

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/ui/graphic_fields.h"
#include "platform/ui/utf8.h"

namespace qv::ui {

glm::vec2 alignmentFractions(TextAlign align) {
  const auto index = static_cast<int>(align);
  // The enum lists three rows of three, so the remainder is the column and the quotient the row:
  // bottom is 7, giving (0.5, 1). Reordering TextAlign would break this.
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

void Label::setText(std::string text) {
  std::string clean = sanitizeUtf8(text);
  if (clean != text) {
    // Only an attached label has a node to take a path from.
    log::warningf("label {}: text is not valid UTF-8; bad bytes replaced",
                  attached() ? node().path() : std::string("(detached)"));
  }
  text_ = std::move(clean);
}

void Label::onCreated() {
  // Scene files write the text directly; check it once here.
  setText(std::move(text_));
}

void Label::registerType(scene::TypeRegistry& registry) {
  auto type = registry.add<Label>("Label");
  addGraphicFields(type);
  type.field("text", &Label::text_)
      .field("fontSize", &Label::fontSize)
      .field("bold", &Label::bold)
      .field("alignment", &Label::alignment)
      .field("wrap", &Label::wrap)
      .field("outline", &Label::outline)
      .field("shadow", &Label::shadow)
      .operation("SetText", &Label::setText);
}

}  // namespace qv::ui
