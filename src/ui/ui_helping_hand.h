#pragma once
// UI_helpingHand: a small progress indicator on the menu canvas, a fill image with a
// percentage label. The indicator is the parent node of the fill image. While it is shown, the
// fill grows by loading_value in every frame (per frame, not per second, so its speed follows
// the frame rate) and the label reads "Bomb Defusing : 57 %". Once the fill is full the
// indicator hides itself with its fill back at 0, ready to be shown again; the label keeps its
// last text.

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::ui {
class Image;
class Label;
}  // namespace qv::ui

namespace quorvale {

class UI_helpingHand : public qv::scene::Component {
 public:
  float loading_value = 0.0f;                    // fill added per frame while shown (fill 0..1)
  qv::scene::Ref<qv::ui::Image> helpingHand;     // no operation uses it
  qv::scene::Ref<qv::ui::Image> helping_Loader;  // the fill; its parent node is the indicator
  qv::scene::Ref<qv::ui::Label> ref_healing;     // the percentage label

  void show_helpingLoader();
  // Hides the indicator and empties the fill.
  void reset_helpingLoader();

  void onFirstFrame() override;
  void onFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  // The parent of the fill image's node (the fill's own node if it has none); null when the
  // fill image is missing.
  [[nodiscard]] qv::scene::Node* indicator() const;

  bool isFinished = false;  // never set otherwise: a full fill always resets the indicator
};

// Rounded to the nearest whole number, halves to the even neighbour (12.5 -> 12, 37.5 -> 38).
std::int32_t roundHalfToEven(float value);

// "Bomb Defusing : 57 %" for a fill of 0.57.
std::string defusingText(float fill);

}  // namespace quorvale
