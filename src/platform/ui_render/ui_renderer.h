#pragma once
// Draws the UI's draw list with the renderer: sprites rasterized at the pixel size they are
// shown at (cached as textures), texts laid out from the system font's glyph atlases (one per
// weight and pixel size, uploaded again when they grow), plain rectangles as white quads.
// In a player's window sprites and new glyph atlases are made on a worker and left out of the
// frames until they are ready, so a scene's first frame never waits for them.

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/raster/glyph_atlas.h"
#include "platform/raster/sprite_cache.h"
#include "platform/render/quad2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/draw_list.h"
#include "platform/ui_render/sprite_library.h"

namespace qv::ui_render {

class UiRenderer {
 public:
  UiRenderer(render::Renderer& renderer, const SpriteLibrary& sprites);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Turns the list into quads and hands them to the renderer (inside its frame).
  void draw(const ui::DrawList& list);
  // The quads of the last draw (tests look at them).
  [[nodiscard]] const std::vector<render::Quad2D>& lastQuads() const { return quads_; }
  // Off (every sprite and glyph atlas made in the frame that first shows it) unless turned on.
  void setRasterizeInBackground(bool on) { background_ = on; }
  // A sprite's natural size for images that keep their aspect: its description's aspect.
  [[nodiscard]] std::optional<glm::vec2> spriteSize(std::string_view name) const;

 private:
  struct Atlas {
    std::unique_ptr<raster::GlyphAtlas> glyphs;
    render::TextureId texture;
    std::uint64_t uploaded = 0;
  };
  struct SpriteTexture {
    render::TextureId texture;
    int lastUsedFrame = 0;
    bool opaque = false;  // every pixel fully covered
  };

  using SpriteKey = std::tuple<std::string, int, int>;  // name, width, height in pixels
  using AtlasKey = std::tuple<bool, int, int>;          // bold, pixel size, outline pixels
  using MadeAtlases = std::vector<std::pair<AtlasKey, std::unique_ptr<raster::GlyphAtlas>>>;
  struct Rastered {  // made ready for the upload on the worker
    SpriteKey key;
    std::optional<render::Image> pixels;  // none when the sprite could not be made
    bool opaque = false;
  };

  void addRect(const ui::DrawList& list, const ui::RectItem& item);
  void addText(const ui::TextItem& item);
  // The sprite's texture; empty with `pending` set while it is rasterized in the background.
  const SpriteTexture* spriteTexture(const std::string& name, int width, int height, bool& pending);
  const SpriteTexture* upload(SpriteKey key, const render::Image& pixels, bool opaque);
  void takeRastered();
  void startRasterizing();
  // The atlas for the key; null while it is made in the background.
  Atlas* atlas(const AtlasKey& key, const std::string& text);
  void takeMadeAtlases();
  void startMakingAtlases();
  void upload(Atlas& atlas);
  void evictUnusedSprites();

  render::Renderer& renderer_;
  const SpriteLibrary& sprites_;
  raster::SpriteCache cache_;
  std::map<SpriteKey, SpriteTexture> spriteTextures_;
  bool background_ = false;
  std::vector<SpriteKey> wanted_;  // missing sprites not handed to the worker yet
  std::set<SpriteKey> queued_;     // wanted or being rasterized
  std::future<std::vector<Rastered>> rastering_;
  std::vector<Rastered> toUpload_;  // rasterized, waiting for their frame's share of uploads
  std::map<AtlasKey, Atlas> atlases_;
  std::map<AtlasKey, std::string> wantedAtlases_;  // with the texts that asked for them
  std::set<AtlasKey> atlasesInMaking_;
  std::future<MadeAtlases> makingAtlases_;
  std::vector<render::Quad2D> quads_;
  int frame_ = 0;
};

}  // namespace qv::ui_render
