/*
 * Flattens the shown nodes under the outermost canvases into one list of entries, each with its
 * rect in canvas units and a transform to window pixels. `computeLayout` finds and sorts the
 * canvases, works out their scale and rect, then has `LayoutBuilder` walk each tree parent first,
 * handing rect, transform and clip down. Entries refer to parents, canvases and graphics by index,
 * so the order of those vectors must not change once the walk has begun. `entryContains` and
 * `entryFractions` go back from a window point to the rect through the inverse transform.
 * `layoutRects` instead works out a single node from its parent chain, without a built layout.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_animation.h"

namespace qv::ui {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Where a node stands in a walk of the tree: its index among the roots, then among the
// children of each node on the way down.
std::vector<std::size_t> treePlace(const scene::World& world, const scene::Node& node) {
  std::vector<std::size_t> place;
  const scene::Node* at = &node;
  for (; at->parent(); at = at->parent()) {
    const auto& siblings = at->parent()->children();
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& sibling) { return sibling.get() == at; });
    place.push_back(static_cast<std::size_t>(it - siblings.begin()));
  }
  const auto& roots = world.roots();
  const auto it =
      std::find_if(roots.begin(), roots.end(), [&](const auto& root) { return root.get() == at; });
  place.push_back(static_cast<std::size_t>(it - roots.begin()));
  // Collected from the node upwards, so it is turned round: child 2 of root 1 gives {1, 2}.
  // Compared element by element, such lists sort in walk order, with a parent before its
  // descendants.
  std::reverse(place.begin(), place.end());
  return place;
}

// Strict: a node is not under itself.
bool under(const scene::Node& node, const scene::Node& ancestor) {
  for (const scene::Node* n = node.parent(); n; n = n->parent()) {
    if (n == &ancestor) return true;
  }
  return false;
}

// The enabled canvases on shown nodes, from the world's list of them (not a walk of the whole
// scene), in the order a walk of the tree meets them. A canvas inside another is laid out as a
// plain node of the outer one.
void findCanvases(const scene::World& world, std::vector<CanvasLayout>& out) {
  std::vector<const Canvas*> enabled;
  world.forEachActive<Canvas>([&](const Canvas& c) {
    if (!c.node().destroying()) enabled.push_back(&c);
  });
  std::vector<std::pair<std::vector<std::size_t>, const Canvas*>> placed;
  for (const Canvas* c : enabled) {
    // Checked against enabled canvases only, so a canvas inside a switched-off one is still laid
    // out on its own.
    const bool inner = std::any_of(enabled.begin(), enabled.end(), [&](const Canvas* outer) {
      return outer != c && under(c->node(), outer->node());
    });
    if (!inner) placed.emplace_back(treePlace(world, c->node()), c);
  }
  std::sort(placed.begin(), placed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // The scale 1 and empty rect are placeholders that `computeLayout` fills in after sorting.
  for (const auto& [place, canvas] : placed) out.push_back({&canvas->node(), canvas, 1.0f, {}});
}

// What the node's components say about it, in one pass over them.
struct NodeTraits {
  const RectTransform* rectTransform = nullptr;
  VisualOffset visual;
  glm::vec2 animationScale{1.0f, 1.0f};  // the part of visual.scale its animations add
  PointerTarget* target = nullptr;
  bool hittable = false;
  bool modal = false;
  bool mask = false;
};

// Reads the node's UI components; its enabled graphics go to the end of `graphics`.
NodeTraits readTraits(const scene::Node& node, std::vector<const Graphic*>& graphics) {
  NodeTraits t;
  const glm::vec3& s = node.localScale();
  // A scale that is not finite is ignored and stays 1, so it cannot spoil the transforms of the
  // whole subtree.
  if (std::isfinite(s.x) && std::isfinite(s.y)) t.visual.scale = {s.x, s.y};
  for (const auto& owned : node.components()) {
    auto* c = UiElement::of(*owned);
    if (!c || c->destroying()) continue;
    const UiKind kind = c->uiKind();
    if (kind == UiKind::rectTransform) {
      // Layout data counts even when the component is switched off.
      if (!t.rectTransform) t.rectTransform = static_cast<const RectTransform*>(c);
      continue;
    }
    if (!c->isActiveAndEnabled()) continue;
    switch (kind) {
      case UiKind::image:
      case UiKind::label: {
        const auto* g = static_cast<const Graphic*>(c);
        graphics.push_back(g);
        // One graphic that takes hits is enough to make the node hittable, even without a target
        // of its own.
        t.hittable = t.hittable || g->raycastTarget;
        break;
      }
      case UiKind::pointerTarget:
        // The first enabled target in component order takes the node's pointers; later ones are
        // passed over.
        if (!t.target) t.target = static_cast<PointerTarget*>(c);
        t.hittable = true;
        break;
      case UiKind::animation: {
        const VisualOffset v = static_cast<const UiAnimation*>(c)->current();
        t.visual.combine(v);
        // With a node scale of 2 and a pulse at 1.1, `visual.scale` becomes 2.2 while
        // `animationScale` stays at 1.1.
        t.animationScale *= v.scale;
        break;
      }
      case UiKind::modalBlocker:
        t.modal = true;
        break;
      case UiKind::rectMask:
        t.mask = true;
        break;
      // An inner canvas adds nothing here and is treated as a plain node; rect transforms were
      // dealt with before the switch.
      case UiKind::canvas:
      case UiKind::rectTransform:
        break;
    }
  }
  return t;
}

class LayoutBuilder {
 public:
  explicit LayoutBuilder(UiLayout& out) : out_(out) {}

  void canvas(std::uint32_t index) {
    const CanvasLayout& c = out_.canvases[index];
    // The canvas scale is the root transform, so everything below is laid out in canvas units and
    // reaches window pixels through `toWindow`. Parent -1 marks the canvas node.
    visit(*c.node, -1, index, c.rect, Affine2::scaling(glm::vec2(c.scale)), std::nullopt);
  }

 private:
  void visit(scene::Node& node, std::int32_t parent, std::uint32_t canvas, const Rect& parentRect,
             const Affine2& parentTransform, const std::optional<Rect>& clip) {
    // Returning here drops the whole subtree, as children are reached only through their parent.
    if (node.destroying() || !node.shown()) return;
    const auto index = static_cast<std::uint32_t>(out_.entries.size());
    // Noted before `readTraits` appends, so the node's graphics form one run. The count is taken
    // before the children add theirs.
    const auto firstGraphic = static_cast<std::uint32_t>(out_.graphics.size());
    const NodeTraits traits = readTraits(node, out_.graphics);
    LayoutEntry e = place(node, traits, parent < 0, parentRect, parentTransform);
    e.canvas = canvas;
    e.parent = parent;
    e.clip = clip;
    // The canvas node keeps the default, in line with `place`, which ignores its own scale and
    // animations.
    if (parent >= 0) {
      e.animationScale =
          out_.entries[static_cast<std::size_t>(parent)].animationScale * traits.animationScale;
    }
    e.firstGraphic = firstGraphic;
    e.graphicCount = static_cast<std::uint32_t>(out_.graphics.size()) - firstGraphic;
    // Overwritten by each modal node the walk meets, so the last one in walk order remains.
    if (e.modal) out_.topModal = index;
    out_.entries.push_back(e);

    std::optional<Rect> childClip = clip;
    if (traits.mask) {
      // The clip is kept in window pixels, which lets masks under different transforms be
      // intersected. It goes only to the children, since the node's own clip was set above.
      const Rect own = boundingRect(e.toWindow, e.rect);
      childClip = clip ? intersection(*clip, own) : own;
    }
    for (const auto& child : node.children()) {
      visit(*child, static_cast<std::int32_t>(index), canvas, e.rect, e.toWindow, childClip);
    }
    // Written through the index because `e` was copied into the vector, which may have reallocated
    // since. A node at 3 with four descendants gets 8, one past the last of them.
    out_.entries[index].subtreeEnd = static_cast<std::uint32_t>(out_.entries.size());
  }

  // The node's rect, pivot and transform, and what it takes from its components.
  static LayoutEntry place(scene::Node& node, const NodeTraits& traits, bool isCanvas,
                           const Rect& parentRect, const Affine2& parentTransform) {
    LayoutEntry e;
    e.node = &node;
    e.target = traits.target;
    e.hittable = traits.hittable;
    e.modal = traits.modal;
    // The canvas node's own transform belongs to the 3D scene; the canvas fills the window.
    const RectTransform* rt = isCanvas ? nullptr : traits.rectTransform;
    e.rect = rt ? rt->computeRect(parentRect) : parentRect;
    e.pivot = e.rect.pointAt(rt ? rt->pivot : kCentre);
    if (isCanvas) {
      e.toWindow = parentTransform;
    } else {
      const VisualOffset& v = traits.visual;
      // The node's scale and rotation act about its pivot in canvas units first, then the parent's
      // transform applies, so children inherit them.
      e.toWindow = parentTransform * Affine2::about(e.pivot, v.scale, v.rotation, v.offset);
    }
    return e;
  }

  UiLayout& out_;
};

}  // namespace

const LayoutEntry* UiLayout::find(const scene::Node& node) const {
  for (const auto& e : entries) {
    if (e.node == &node) return &e;
  }
  return nullptr;
}

void computeLayout(const scene::World& world, glm::vec2 windowPixels, UiLayout& out) {
  out.windowSize = windowPixels;
  out.canvases.clear();
  out.entries.clear();
  out.graphics.clear();
  out.topModal.reset();
  findCanvases(world, out.canvases);
  // Stable, so canvases with equal `sortOrder` keep their tree order. It has to come before the
  // walk, which stores canvas indices in the entries.
  std::stable_sort(out.canvases.begin(), out.canvases.end(),
                   [](const CanvasLayout& a, const CanvasLayout& b) {
                     return a.canvas->sortOrder < b.canvas->sortOrder;
                   });
  for (auto& c : out.canvases) {
    c.scale = c.canvas->scaleFor(windowPixels);
    c.rect = c.canvas->rectFor(windowPixels);
  }
  LayoutBuilder builder(out);
  for (std::uint32_t i = 0; i < out.canvases.size(); ++i) builder.canvas(i);
}

bool entryContains(const LayoutEntry& entry, glm::vec2 windowPoint) {
  if (!entry.rect.hasArea()) return false;
  // The clip is tested against the window point itself, the rect against the point taken back into
  // canvas units.
  if (entry.clip && !entry.clip->contains(windowPoint)) return false;
  const auto inverse = entry.toWindow.inverse();
  // A transform without an inverse contains no point.
  return inverse && entry.rect.contains(inverse->apply(windowPoint));
}

glm::vec2 entryFractions(const LayoutEntry& entry, glm::vec2 windowPoint) {
  const auto inverse = entry.toWindow.inverse();
  // Zero fractions stand in where there is no inverse, or where a size of 0 would be divided by.
  if (!inverse || !entry.rect.hasArea()) return glm::vec2(0.0f);
  // A local x of 150 in a rect that starts at 100 and is 200 wide gives 0.25.
  return (inverse->apply(windowPoint) - entry.rect.min()) / entry.rect.size();
}

std::optional<NodeRects> layoutRects(const scene::Node& node, glm::vec2 windowPixels) {
  std::vector<const scene::Node*> chain;
  const Canvas* canvas = nullptr;
  std::size_t canvasAt = 0;
  for (const scene::Node* n = &node; n; n = n->parent()) {
    chain.push_back(n);
    // The outermost canvas is the one that lays the tree out.
    if (const Canvas* c = n->getComponent<Canvas>(); c && c->enabled()) {
      // Overwritten on the way up, so the last enabled canvas found is the outermost.
      canvas = c;
      canvasAt = chain.size() - 1;
    }
  }
  if (!canvas) return std::nullopt;
  Rect rect = canvas->rectFor(windowPixels);
  // Goes down from just below the canvas to the node at index 0: with `canvasAt` 2 it visits 1,
  // then 0. If the node is the canvas itself, nothing runs and its full rect is used.
  for (std::size_t i = canvasAt; i-- > 0;) {
    if (const auto* rt = chain[i]->getComponent<RectTransform>()) rect = rt->computeRect(rect);
  }
  const float s = canvas->scaleFor(windowPixels);
  // Only the canvas scale is applied; node scales, animations and masks are left out, so this is
  // the resting layout and not necessarily what is drawn.
  return NodeRects{rect, {rect.x * s, rect.y * s, rect.width * s, rect.height * s}, s};
}

}  // namespace qv::ui
