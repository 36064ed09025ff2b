// The quality ladder's first guess and the governor that moves along it from frame times.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/quality_governor.h"
#include "platform/render/render_quality.h"

namespace qv::render {
namespace {

// For the software renderers the core count decides: 2 gives Low, 4 Medium, 16 High. Other names,
// even an empty one, give High despite having only two cores.
TEST(RenderQuality, GuessFollowsTheDevice) {
  struct Case {
    const char* renderer;
    unsigned cores;
    RenderQuality expected;
  };
  const std::vector<Case> cases = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, RenderQuality::low},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, RenderQuality::medium},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 16, RenderQuality::high},
      {"SwiftShader Device", 1, RenderQuality::low},
      {"Mali-G57", 2, RenderQuality::high},
      {"", 2, RenderQuality::high},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guessQuality(c.renderer, c.cores), c.expected) << c.renderer << " " << c.cores;
  }
}

TEST(RenderQuality, AChoiceStartsOnItsStepAutoOnTheGuessWhereItAdapts) {
  constexpr const char* kSoftware = "llvmpipe (LLVM 15.0.6, 256 bits)";
  struct Case {
    GraphicsChoice choice;
    bool adaptive;
    RenderQuality expected;
  };
  // Only an automatic choice depends on whether quality adapts: adaptive runs take the guess,
  // fixed ones High. An explicit choice wins even over a software renderer that would be guessed
  // Low.
  const Case cases[] = {
      {GraphicsChoice::automatic, true, RenderQuality::low},    // the guess for two cores
      {GraphicsChoice::automatic, false, RenderQuality::high},  // pictures of headless runs
      {GraphicsChoice::high, true, RenderQuality::high},
      {GraphicsChoice::medium, false, RenderQuality::medium},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(startingQuality(c.choice, c.adaptive, kSoftware, 2), c.expected)
        << graphicsChoiceName(c.choice) << (c.adaptive ? " adaptive" : " fixed");
  }
}

TEST(RenderQuality, StoredChoicesOutsideTheLadderReadAsAuto) {
  EXPECT_EQ(graphicsChoiceFromStored(2), GraphicsChoice::medium);
  EXPECT_EQ(fixedQuality(GraphicsChoice::low), RenderQuality::low);
  EXPECT_FALSE(fixedQuality(GraphicsChoice::automatic));
  // -1 and 4 sit just outside the stored range on either side, so they catch a bound that is off
  // by one.
  for (int bad : {-1, 4, 1000}) {
    EXPECT_EQ(graphicsChoiceFromStored(bad), GraphicsChoice::automatic) << bad;
  }
  EXPECT_EQ(graphicsChoiceName(GraphicsChoice::automatic), "Auto");
  EXPECT_EQ(qualityFromName("medium"), RenderQuality::medium);
  EXPECT_FALSE(qualityFromName("Ultra"));
}

TEST(RenderQuality, LowerStepsCostLess) {
  const QualityProfile low = profileFor(RenderQuality::low);
  const QualityProfile medium = profileFor(RenderQuality::medium);
  const QualityProfile high = profileFor(RenderQuality::high);
  EXPECT_EQ(low.shadowMapSize, 0) << "Low draws no shadow map";
  EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
  EXPECT_GT(medium.shadowMapSize, 0) << "Medium keeps its shadows";
  // Render scale does not simply fall with the step: Medium is below High, yet Low is held at full
  // scale and saves through shadows, lighting and filtering instead.
  EXPECT_LT(medium.renderScale, high.renderScale);
  EXPECT_TRUE(low.perVertexLighting && medium.perVertexLighting && !high.perVertexLighting);
  EXPECT_FALSE(low.trilinear) << "Low reads one mipmap level";
  EXPECT_TRUE(high.trilinear);
  EXPECT_EQ(low.renderScale, 1.0F) << "the default step on software GL stays crisp";
}

// Feeds `seconds` of frames of `ms` each; returns the quality after them.
RenderQuality run(QualityGovernor& g, double ms, double seconds) {
  // Time is simulated by the frame lengths alone: 30 ms for 1.5 s is 50 calls. The governor keeps
  // its history between calls, so successive runs form one timeline.
  for (double t = 0.0; t < seconds * 1000.0; t += ms) g.addFrame(ms);
  return g.quality();
}

TEST(QualityGovernor, StepsDownWhenSlowAndUpOnlyAfterALongCalm) {
  // The order of the runs matters, as each begins with the step and waiting time the last one
  // left. The second drop is refused after 1 s on Medium but must come within the next 2.5 s.
  QualityGovernor g(RenderQuality::high);
  EXPECT_EQ(run(g, 16.0, 5.0), RenderQuality::high) << "on budget: stays";
  EXPECT_EQ(run(g, 30.0, 1.5), RenderQuality::medium) << "slow: one step down";
  EXPECT_EQ(run(g, 30.0, 1.0), RenderQuality::medium) << "held before the next step";
  EXPECT_EQ(run(g, 30.0, 2.5), RenderQuality::low);
  EXPECT_EQ(run(g, 30.0, 10.0), RenderQuality::low) << "nothing below Low";
  // Medium was just left for being slow: climbing back needs twice the usual calm.
  EXPECT_EQ(run(g, 8.0, 6.0), RenderQuality::low) << "a short calm is not enough";
  // Together with the 6 s before it this makes 9 s of fast frames, by which time the climb must
  // have happened.
  EXPECT_EQ(run(g, 8.0, 3.0), RenderQuality::medium);
  EXPECT_EQ(run(g, 14.0, 20.0), RenderQuality::medium) << "on budget, not fast: no climb";
}

TEST(QualityGovernor, ClimbingBackToAStepThatFailedWaitsLongerEachTime) {
  QualityGovernor g(RenderQuality::medium);
  std::vector<double> climbs;
  for (int round = 0; round < 3; ++round) {
    run(g, 40.0, 2.5);  // Medium is too slow
    ASSERT_EQ(g.quality(), RenderQuality::low);
    double waited = 0.0;
    // The 120 s cap ends the loop if the governor never climbs. Two capped waits would be equal
    // and fail the growth checks below.
    while (g.quality() == RenderQuality::low && waited < 120.0) {
      g.addFrame(8.0);
      waited += 0.008;
    }
    climbs.push_back(waited);
  }
  // Each wait must exceed one and a half times the one before: 8, 16 and 32 s would pass, equal
  // waits would not.
  EXPECT_LT(climbs[0] * 1.5, climbs[1]);
  EXPECT_LT(climbs[1] * 1.5, climbs[2]);
}

TEST(QualityGovernor, IgnoresStallsAndNonsense) {
  QualityGovernor g(RenderQuality::high);
  // Twenty frames of 400 ms add up to 8 s, far longer than the 1.5 s of slow frames that cost a
  // step above, so such frames must be left out of the measurement altogether.
  for (double ms : {400.0, 2000.0, 0.0, -5.0}) {
    for (int i = 0; i < 20; ++i) g.addFrame(ms);
  }
  EXPECT_EQ(g.quality(), RenderQuality::high) << "loads and clock jumps are not the renderer's";
  g.reset(RenderQuality::low);
  EXPECT_EQ(g.quality(), RenderQuality::low);
}

}  // namespace
}  // namespace qv::render
