/*
 * Walks the layout entries in order and turns their images and labels into items placed in window
 * pixels. Images append triangles to one shared vertex array and remember their range in it;
 * labels carry text, a placed rect and a style. Items and vertices belong together, so both are
 * cleared before a build.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/image.h"

namespace qv::ui {

namespace {

bool visibleClip(const std::optional<Rect>& clip) {
  return !clip || clip->hasArea();
}

// The part of `rect` a sprite of `spriteSize` covers when it keeps its aspect, centred.
Rect fitAspect(const Rect& rect, glm::vec2 spriteSize) {
  // The negated test also catches NaN, which a plain `<= 0` would let through to the divisions
  // below.
  if (!(spriteSize.x > 0.0f && spriteSize.y > 0.0f)) return rect;
  // The smaller ratio makes the sprite touch two opposite sides without leaving the rect: 100x50
  // in 200x200 gives min(2, 4) = 2, a 200x100 area with 50 free above and below.
  const float s = std::min(rect.width / spriteSize.x, rect.height / spriteSize.y);
  const glm::vec2 size = spriteSize * s;
  const glm::vec2 topLeft = rect.center() - size * 0.5f;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

class DrawListBuilder {
 public:
  DrawListBuilder(const SpriteSizeLookup& spriteSizes, DrawList& out)
      : spriteSizes_(spriteSizes), out_(out) {}

  void entry(const UiLayout& layout, const LayoutEntry& e) {
    if (e.graphicCount == 0 || !visibleClip(e.clip) || !e.rect.hasArea()) return;
    // Scaled flat (a node scaled to 0 on one axis to hide it): nothing to see.
    if (!(e.toWindow.lengthScale() > 0.0f)) return;
    // An entry's graphics lie side by side in layout.graphics, and their order there is their
    // drawing order.
    for (std::uint32_t i = 0; i < e.graphicCount; ++i) {
      const Graphic* g = layout.graphics[e.firstGraphic + i];
      // Whatever is not an image is cast to Label unchecked, so a further kind of graphic needs
      // its own branch here.
      if (g->uiKind() == UiKind::image) {
        addImage(e, static_cast<const Image&>(*g));
      } else {
        addLabel(e, static_cast<const Label&>(*g));
      }
    }
  }

 private:
  Rect imageRect(const LayoutEntry& e, const Image& image) const {
    // An unset lookup must not be called, since an empty std::function throws; the image then
    // fills the rect, as it does for an unknown sprite.
    if (!image.preserveAspect || image.sprite.empty() || !spriteSizes_) return e.rect;
    const auto size = spriteSizes_(image.sprite.name);
    return size ? fitAspect(e.rect, *size) : e.rect;
  }

  void addImage(const LayoutEntry& e, const Image& image) {
    const Color color = image.drawColor();
    if (color.a <= 0.0f) return;
    const Rect local = imageRect(e, image);
    const auto first = static_cast<std::uint32_t>(out_.vertices.size());
    appendFillTriangles(
        local, {image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount()},
        out_.vertices);
    const auto count = static_cast<std::uint32_t>(out_.vertices.size()) - first;
    if (count == 0) return;
    // The triangles were appended in the entry's own units. Only those from `first` on are moved
    // to window pixels, because the earlier ones have already been converted.
    for (std::size_t i = first; i < out_.vertices.size(); ++i) {
      out_.vertices[i].position = e.toWindow.apply(out_.vertices[i].position);
    }
    const PlacedRect placed = placeRect(e.toWindow, local, e.pivot);
    out_.items.emplace_back(RectItem{e.node, placed.rect, placed.rotation, placed.pivot, color,
                                     image.sprite.name, e.animationScale, first, count, e.clip});
  }

  void addLabel(const LayoutEntry& e, const Label& label) {
    const Color color = label.drawColor();
    if (color.a <= 0.0f || label.text().empty() || !(label.fontSize > 0.0f)) return;
    const PlacedRect placed = placeRect(e.toWindow, e.rect, e.pivot);
    // Font size, outline width and shadow offset are all scaled by this one factor: a font size of
    // 36 at scale 1.5 becomes 54 pixels.
    const float scale = e.toWindow.lengthScale();
    TextItem t;
    t.node = e.node;
    t.text = label.text();
    t.rect = placed.rect;
    t.rotation = placed.rotation;
    t.pivot = placed.pivot;
    t.fontPixelSize = label.fontSize * scale;
    t.bold = label.bold;
    t.color = color;
    t.alignment = label.alignment;
    t.wrap = label.wrap;
    if (label.outline.visible()) {
      t.outlineColor = label.outline.color;
      t.outlinePixelWidth = label.outline.width * scale;
    }
    if (label.shadow.visible()) {
      t.shadowColor = label.shadow.color;
      t.shadowPixelOffset = label.shadow.offset * scale;
    } else {
      // A missing outline shows by its width staying 0, but a shadow has only its alpha to say so,
      // hence the explicit transparent colour.
      t.shadowColor = Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    t.clip = e.clip;
    out_.items.emplace_back(std::move(t));
  }

  // Both members are references, so a builder must not outlive the lookup and the list given to
  // it; buildDrawList() keeps it for one call.
  const SpriteSizeLookup& spriteSizes_;
  DrawList& out_;
};

}  // namespace

void buildDrawList(const UiLayout& layout, const SpriteSizeLookup& spriteSizes, DrawList& out) {
  out.clear();
  out.windowSize = layout.windowSize;
  DrawListBuilder builder(spriteSizes, out);
  for (const LayoutEntry& e : layout.entries) builder.entry(layout, e);
}

}  // namespace qv::ui
