#pragma once
// Animal_Selection_Handler: a small selection panel (screen 1 of the menu) with a large picture,
// a name, a row of thumbnails and a "Next" button. The first "Mission1Levels" animals (1 when
// absent; nothing writes the key) are open: their thumbnails are white, the locked ones black and
// the highlighted one a light warm tint, with its ring and tick on show (a grey thumbnail read as
// disabled). "Next" is on show only while the animal tapped last is open.
//
// Decided here: a tap moves the highlight and the name to the tapped animal, so the panel always
// names the animal whose picture it shows.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "platform/ui/image.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Label;
}

namespace quorvale {

// One animal of the panel, filled in the scene.
struct Animals_Details {
  std::string ref_animal_name;
  qv::SpriteRef ref_animal_sprite;                    // the large picture
  qv::scene::Ref<qv::ui::Image> ref_animal_image;     // the thumbnail, recoloured by the panel
  qv::scene::Ref<qv::scene::Node> ref_selected_mark;  // optional: a ring and tick while tapped
};

class Animal_Selection_Handler : public qv::scene::Component {
 public:
  // The colours of an open, a locked and the highlighted thumbnail.
  static constexpr qv::Color kOpen{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr qv::Color kLocked{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr qv::Color kHighlighted{1.0f, 0.93f, 0.78f, 1.0f};

 private:
  std::int32_t pre_level_Cliked = 0;
  std::int32_t current_level_Cliked = 0;

 public:
  qv::scene::Ref<qv::ui::Label> animal_name;
  qv::scene::Ref<qv::ui::Image> animal_Image;
  qv::scene::Ref<qv::scene::Node> Next_Btn;
  std::vector<Animals_Details> ref_Animals_Details;

  // A thumbnail's tap, with its own index.
  void Click_Animal(std::int32_t animal_no);

  [[nodiscard]] std::int32_t highlighted() const { return current_level_Cliked; }

  void onEnabled() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  [[nodiscard]] std::int32_t openCount() const;
  void Basic_Level_Settings() const;
  void colourByLock(std::int32_t openAnimals) const;
  void click_Effect() const;
  void Check_Lock(std::int32_t levelno) const;
  void showAnimal(const Animals_Details& animal) const;
};

}  // namespace quorvale

namespace qv::scene {
template <>
struct RecordFields<quorvale::Animals_Details> {
  static void describe(RecordBuilder<quorvale::Animals_Details>& b) {
    b.field("ref_animal_name", &quorvale::Animals_Details::ref_animal_name)
        .field("ref_animal_sprite", &quorvale::Animals_Details::ref_animal_sprite)
        .field("ref_animal_image", &quorvale::Animals_Details::ref_animal_image)
        .field("ref_selected_mark", &quorvale::Animals_Details::ref_selected_mark);
  }
};
}  // namespace qv::scene
