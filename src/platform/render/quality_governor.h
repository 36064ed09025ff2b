#pragma once
// Moves along the quality ladder from measured frame times, without pumping: it steps down when
// frames have been over budget for a while, and up only after a long calm spell well under
// budget. Each step is held for a minimum time, and climbing back to a step that was just left
// for being too slow waits longer each time it fails again.

#include <cstdint>

#include "platform/render/render_quality.h"

namespace qv::render {

struct GovernorTuning {
  double budgetMs = 1000.0 / 60.0;
  double slowShare = 1.15;  // a window averaging over budget times this is slow
  double fastShare = 0.6;   // and one under budget times this leaves room for the next step
  double windowSeconds = 1.0;
  double holdSeconds = 2.0;   // at least this long on a step after any change
  double climbSeconds = 4.0;  // fast windows in a row before stepping up
  double maxFrameMs = 250.0;  // longer frames (a load, a stall) are not the renderer's doing
};

class QualityGovernor {
 public:
  explicit QualityGovernor(RenderQuality start, GovernorTuning tuning = {});

  // One finished frame; returns the quality the next frame should use.
  RenderQuality addFrame(double frameMs);
  [[nodiscard]] RenderQuality quality() const { return quality_; }
  // A change made elsewhere (the player picked a fixed step): start measuring afresh.
  void reset(RenderQuality quality);

 private:
  void change(RenderQuality to);

  GovernorTuning tuning_;
  RenderQuality quality_;
  double windowMs_ = 0.0;
  int windowFrames_ = 0;
  double sinceChange_ = 0.0;  // seconds on the current step
  double calm_ = 0.0;         // seconds of fast windows in a row
  // Backs off repeated climbs to a step that proved too slow.
  RenderQuality failedStep_ = RenderQuality::high;
  int failures_ = 0;
};

}  // namespace qv::render
