#pragma once
// What a scene loaded in a test may name: the sprites of a sprite library, and every sound
// clip (clips come from the sound generator; the play-throughs load them in the real game).

#include <string_view>

#include "platform/scene/scene_manager.h"
#include "platform/ui_render/sprite_library.h"

namespace qv::testing {

class SpriteCatalog : public scene::AssetCatalog {
 public:
  explicit SpriteCatalog(const ui_render::SpriteLibrary& sprites) : sprites_(sprites) {}
  [[nodiscard]] bool hasSprite(std::string_view name) const override {
    return sprites_.contains(name);
  }
  [[nodiscard]] bool hasClip(std::string_view /*name*/) const override { return true; }

 private:
  const ui_render::SpriteLibrary& sprites_;
};

}  // namespace qv::testing
