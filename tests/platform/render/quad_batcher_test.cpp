/*
 * Passes hand-built quads to appendQuads and inspects the geometry it adds to: four vertices for a
 * kept quad, batches that name a texture and a range of quads, and counters for what was left out.
 * The output accumulates over calls, so a test starts with fresh geometry unless it is checking
 * that continuation. The predicate argument decides which texture ids count as known.
 */
#include "platform/render/quad_batcher.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace qv::render {
namespace {

// Accepts any id, so tests about order and geometry lose no quad to the texture check.
bool anyTexture(TextureId) {
  return true;
}

Quad2D quad(float x, float y, std::uint32_t texture = 0) {
  Quad2D q = Quad2D::solid({x, y, 10, 10}, glm::vec4(1));
  q.texture = TextureId{texture};
  return q;
}

TEST(QuadBatcher, MergesRunsOfOneTextureAndKeepsSubmissionOrder) {
  struct Case {
    std::vector<std::uint32_t> textures;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> batches;  // texture, quad count
  };
  // A batch ends whenever the texture changes. In 0, 5, 5, 0 the two quads of texture 0 cannot
  // share a batch, since the last must be painted over the 5s.
  const Case cases[] = {
      {{0, 0, 0}, {{0, 3}}},
      {{0, 5, 5, 0}, {{0, 1}, {5, 2}, {0, 1}}},
      {{5, 7, 5, 7}, {{5, 1}, {7, 1}, {5, 1}, {7, 1}}},  // never reordered to save draws
  };
  for (const Case& c : cases) {
    std::vector<Quad2D> quads;
    for (std::uint32_t t : c.textures) quads.push_back(quad(0, 0, t));
    OverlayGeometry out;
    appendQuads(quads, anyTexture, out);
    ASSERT_EQ(out.batches.size(), c.batches.size());
    // Batches must cover the quads without gaps or overlap, so each starts where the counts so far
    // end: 0, 1 and 3 for the second case.
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < c.batches.size(); ++i) {
      EXPECT_EQ(out.batches[i].texture.value, c.batches[i].first);
      EXPECT_EQ(out.batches[i].quadCount, c.batches[i].second);
      EXPECT_EQ(out.batches[i].firstQuad, first);
      first += out.batches[i].quadCount;
    }
  }
}

TEST(QuadBatcher, SeparateCallsContinueTheLastBatch) {
  OverlayGeometry out;
  const Quad2D a = quad(0, 0, 3);
  appendQuads({&a, 1}, anyTexture, out);
  // The second call finds a matching batch at the end of the output and extends it, so submitting
  // in pieces costs no extra batch.
  appendQuads({&a, 1}, anyTexture, out);
  ASSERT_EQ(out.batches.size(), 1U);
  EXPECT_EQ(out.batches[0].quadCount, 2U);
}

TEST(QuadBatcher, CornersCarryPositionUvAndColour) {
  Quad2D q;
  // Rectangles are x, y, width, height: this one reaches from (10, 20) to (40, 60), and the uv
  // from (0.25, 0.5) to (0.75, 0.75). Vertices and colours both run top-left, top-right,
  // bottom-right, bottom-left.
  q.dest = {10, 20, 30, 40};
  q.uv = {0.25F, 0.5F, 0.5F, 0.25F};
  q.colors = {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1), glm::vec4(0, 0, 1, 1),
              glm::vec4(1, 1, 1, 0)};
  OverlayGeometry out;
  appendQuads({&q, 1}, anyTexture, out);
  ASSERT_EQ(out.vertices.size(), 4U);
  const glm::vec2 positions[] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
  const glm::vec2 uvs[] = {{0.25F, 0.5F}, {0.75F, 0.5F}, {0.75F, 0.75F}, {0.25F, 0.75F}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(out.vertices[c].position, positions[c]) << c;
    EXPECT_EQ(out.vertices[c].uv, uvs[c]) << c;
    EXPECT_EQ(out.vertices[c].color, packColor(q.colors[c])) << c;
  }
}

TEST(QuadBatcher, RotationTurnsClockwiseAboutTheCentre) {
  Quad2D q = Quad2D::solid({0, 0, 20, 10}, glm::vec4(1));
  // The centre is (10, 5), so the top-left corner sits at (-10, -5) from it. A clockwise quarter
  // turn makes that (5, -10), which lands on (15, -5).
  q.rotation = glm::half_pi<float>();
  OverlayGeometry out;
  appendQuads({&q, 1}, anyTexture, out);
  // On a y-down screen a quarter turn clockwise takes the top-left corner to the top-right.
  const glm::vec2 expected[] = {{15, -5}, {15, 15}, {5, 15}, {5, -5}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_NEAR(out.vertices[c].position.x, expected[c].x, 1e-4F) << c;
    EXPECT_NEAR(out.vertices[c].position.y, expected[c].y, 1e-4F) << c;
  }
}

// A malformed quad counts as invalid, while a well-formed one that would show nothing counts as
// culled. No case may raise both counters.
TEST(QuadBatcher, DropsBadQuadsAndCullsInvisibleOnes) {
  struct Case {
    const char* what;
    Quad2D quad;
    bool invalid;
  };
  Quad2D nanQuad = quad(0, 0);
  nanQuad.dest.x = NAN;
  Quad2D nanColour = quad(0, 0);
  // One bad channel in one corner is enough to reject the quad, so checking only the first colour
  // would not do.
  nanColour.colors[2].g = NAN;
  Quad2D unknown = quad(0, 0, 42);
  Quad2D empty = quad(0, 0);
  empty.dest.width = 0;
  Quad2D outside = quad(0, 0);
  outside.clip = Rect{50, 50, 10, 10};
  Quad2D zeroClip = quad(0, 0);
  zeroClip.clip = Rect{0, 0, 0, 10};
  const Case cases[] = {{"NaN position", nanQuad, true},      {"NaN colour", nanColour, true},
                        {"unknown texture", unknown, true},   {"zero width", empty, false},
                        {"outside its clip", outside, false}, {"empty clip", zeroClip, false}};
  for (const Case& c : cases) {
    OverlayGeometry out;
    appendQuads(
        {&c.quad, 1}, [](TextureId id) { return id.value != 42; }, out);
    EXPECT_EQ(out.quadCount(), 0U) << c.what;
    EXPECT_EQ(out.invalid, c.invalid ? 1U : 0U) << c.what;
    EXPECT_EQ(out.culled, c.invalid ? 0U : 1U) << c.what;
  }
}

TEST(QuadBatcher, UprightQuadsAreCutToTheirClipAndRotatedOnesCarryIt) {
  Quad2D q = Quad2D::verticalGradient({0, 0, 10, 10}, glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1));
  q.uv = {0.0F, 0.0F, 0.5F, 1.0F};
  // The clip spans x 2 to 6 and y 3 to 8 of a 10 by 10 quad. With u running to 0.5 and v to 1, the
  // cut corners get u 0.2 * 0.5 = 0.1 and 0.6 * 0.5 = 0.3, and v 0.3 and 0.8.
  q.clip = Rect{2, 3, 4, 5};
  OverlayGeometry upright;
  appendQuads({&q, 1}, anyTexture, upright);
  ASSERT_EQ(upright.vertices.size(), 4U);
  ASSERT_EQ(upright.batches.size(), 1U);
  EXPECT_FALSE(upright.batches[0].clipped);
  const OverlayVertex& topLeft = upright.vertices[kTopLeft];
  const OverlayVertex& bottomRight = upright.vertices[kBottomRight];
  EXPECT_EQ(topLeft.position, glm::vec2(2, 3));
  EXPECT_EQ(bottomRight.position, glm::vec2(6, 8));
  EXPECT_NEAR(topLeft.uv.x, 0.1F, 1e-6F);  // the cut falls a fifth of the way in
  EXPECT_NEAR(topLeft.uv.y, 0.3F, 1e-6F);
  EXPECT_NEAR(bottomRight.uv.x, 0.3F, 1e-6F);
  EXPECT_NEAR(bottomRight.uv.y, 0.8F, 1e-6F);
  EXPECT_EQ(topLeft.color, packColor(glm::vec4(0.7F, 0, 0.3F, 1)));  // 30 % down the gradient
  EXPECT_EQ(bottomRight.color, packColor(glm::vec4(0.2F, 0, 0.8F, 1)));
  EXPECT_LT(topLeft.clip.x, -1e30F) << "nothing left to test per pixel";

  // A turned quad cut by an upright rectangle may have more than four corners, so it keeps its
  // shape and every vertex carries the clip as left, top, right, bottom: 2, 3, 2 + 4, 3 + 5.
  q.rotation = 0.5F;
  OverlayGeometry rotated;
  appendQuads({&q, 1}, anyTexture, rotated);
  ASSERT_EQ(rotated.batches.size(), 1U);
  EXPECT_TRUE(rotated.batches[0].clipped);
  for (const OverlayVertex& v : rotated.vertices) EXPECT_EQ(v.clip, glm::vec4(2, 3, 6, 8));
}

TEST(QuadBatcher, QuadsTestingTheirClipPerPixelDrawApart) {
  Quad2D plain = quad(0, 0, 3);
  Quad2D turned = plain;
  turned.rotation = 0.3F;
  turned.clip = Rect{0, 0, 8, 8};
  // All four share texture 3, so only the per-pixel clip can split them. The two turned quads
  // still merge with each other.
  const std::vector<Quad2D> quads = {plain, turned, turned, plain};
  OverlayGeometry out;
  appendQuads(quads, anyTexture, out);
  ASSERT_EQ(out.batches.size(), 3U);
  EXPECT_EQ(out.batches[1].quadCount, 2U);
  EXPECT_TRUE(out.batches[1].clipped);
  EXPECT_FALSE(out.batches[2].clipped);
}

}  // namespace
}  // namespace qv::render
