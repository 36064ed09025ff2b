#include "platform/render/texture_bakery.h"

#include <gtest/gtest.h>

#include "platform/render/procedural_textures.h"

namespace qv::render {
namespace {

// Whether made ahead on the worker, on the spot, or asked for again, a kind's levels are the
// generator's picture and its mip chain, byte for byte.
TEST(TextureBakery, EveryWayOfTakingGivesTheGeneratorsPictureAndItsLevels) {
  constexpr int kSize = 32;
  struct Case {
    const char* how;
    bool ahead;
    int takes;
  };
  for (const Case& c : {Case{"ahead", true, 1}, Case{"on the spot", false, 1},
                        Case{"ahead, then again", true, 2}}) {
    TextureBakery bakery(kSize);
    if (c.ahead) bakery.startAhead();
    for (TextureKind kind : kProceduralTextureKinds) {
      const std::vector<Image> expected = mipChain(generateTexture(kind, kSize));
      for (int i = 0; i < c.takes; ++i) {
        const std::vector<Image> levels = bakery.take(kind);
        ASSERT_EQ(levels.size(), expected.size()) << c.how << ", " << textureKindName(kind);
        for (std::size_t l = 0; l < levels.size(); ++l) {
          EXPECT_EQ(levels[l].pixels, expected[l].pixels)
              << c.how << ", " << textureKindName(kind) << ", level " << l;
        }
      }
    }
    EXPECT_TRUE(bakery.take(TextureKind::none).empty()) << c.how;
  }
}

TEST(TextureBakery, ASizeTheGeneratorRefusesGivesNoLevels) {
  TextureBakery bakery(48);  // not a power of two
  bakery.startAhead();
  EXPECT_TRUE(bakery.take(TextureKind::brick).empty());
}

}  // namespace
}  // namespace qv::render
