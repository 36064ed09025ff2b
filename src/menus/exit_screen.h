#pragma once
// Exit_Screen: the exit dialog. It asks whether to leave the game ("YES" quits, "NO" closes the
// dialog) and shows a row of cross-promotion entries, each of which opens its link through the
// phone. Entries are addressed by their index in ref_Hot_Games, not by their iD. Each show of the
// dialog puts every entry's picture into its image again.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "platform/ui/image.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

// One cross-promotion entry, filled in the scene.
struct Ref_HotGames_Meta {
  std::string item_Name;  // no operation reads it
  std::int32_t iD = 0;    // no operation reads it
  qv::SpriteRef game_Sprite;
  qv::scene::Ref<qv::ui::Image> game_Image;
  std::string game_Link;  // handed to the phone unchanged
};

class Exit_Screen : public BaseUI {
 public:
  std::vector<Ref_HotGames_Meta> ref_Hot_Games;

  using BaseUI::ButtonClicked;
  // A cross-promotion entry, with its index.
  void ButtonClicked(std::int32_t Id);
  // "YES" or "NO".
  void BaiscButton(std::string name);
  void Set_Images();

  void onEnabled() override { Set_Images(); }

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void butttonClick(std::int32_t Id) const;
  void basicbutttonClick(const std::string& name);
};

}  // namespace quorvale

namespace qv::scene {
template <>
struct RecordFields<quorvale::Ref_HotGames_Meta> {
  static void describe(RecordBuilder<quorvale::Ref_HotGames_Meta>& b) {
    using M = quorvale::Ref_HotGames_Meta;
    b.field("item_Name", &M::item_Name)
        .field("iD", &M::iD)
        .field("game_Sprite", &M::game_Sprite)
        .field("game_Image", &M::game_Image)
        .field("game_Link", &M::game_Link);
  }
};
}  // namespace qv::scene
