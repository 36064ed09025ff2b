/*
 * Averages frame times over windows of about a second and turns them into moves along the quality
 * ladder. addFrame fills the window, judges it once full, and moves through change(), which clears
 * the measurements but keeps the failure count. reset() clears that count too, so earlier failures
 * no longer lengthen a climb.
 */
#include "platform/render/quality_governor.h"

#include <algorithm>

namespace qv::render {

QualityGovernor::QualityGovernor(RenderQuality start, GovernorTuning tuning)
    : tuning_(tuning), quality_(start) {}

void QualityGovernor::reset(RenderQuality quality) {
  quality_ = quality;
  windowMs_ = 0.0;
  windowFrames_ = 0;
  sinceChange_ = 0.0;
  calm_ = 0.0;
  failures_ = 0;
}

void QualityGovernor::change(RenderQuality to) {
  quality_ = to;
  windowMs_ = 0.0;
  windowFrames_ = 0;
  sinceChange_ = 0.0;
  calm_ = 0.0;
}

RenderQuality QualityGovernor::addFrame(double frameMs) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative times.
  if (!(frameMs > 0.0) || frameMs > tuning_.maxFrameMs) return quality_;
  windowMs_ += frameMs;
  ++windowFrames_;
  sinceChange_ += frameMs / 1000.0;
  if (windowMs_ < tuning_.windowSeconds * 1000.0) return quality_;

  const double average = windowMs_ / windowFrames_;
  const double windowSeconds = windowMs_ / 1000.0;
  windowMs_ = 0.0;
  windowFrames_ = 0;
  const bool held = sinceChange_ >= tuning_.holdSeconds;
  if (average > tuning_.budgetMs * tuning_.slowShare) {
    calm_ = 0.0;
    if (held && quality_ != RenderQuality::low) {
      // Left soon after climbing to it: this step is too much for the device, for now.
      failures_ = quality_ == failedStep_ ? failures_ + 1 : 1;
      failedStep_ = quality_;
      change(stepDown(quality_));
    }
    return quality_;
  }
  calm_ = average < tuning_.budgetMs * tuning_.fastShare ? calm_ + windowSeconds : 0.0;
  const RenderQuality next = stepUp(quality_);
  // With the default 4 s climb, one recorded failure asks for 8 calm seconds, two for 16, and six
  // or more for 256.
  const double needed =
      tuning_.climbSeconds *
      (next == failedStep_ ? static_cast<double>(1 << std::min(failures_, 6)) : 1.0);
  if (held && next != quality_ && calm_ >= needed) change(next);
  return quality_;
}

}  // namespace qv::render
