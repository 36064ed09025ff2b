#pragma once
// An ad package on house ads with the launch grace off, as most cases want it, and helpers to
// let play time pass in frame-sized steps.

#include <memory>
#include <vector>

#include "platform/ads/ad_mediation.h"
#include "platform/ads/house_ads.h"

namespace qv::ads::testing {

struct HouseAdPackage {
  explicit HouseAdPackage(AdSettings settings = noGrace(), HouseAdTimings timings = {}) {
    auto backend = std::make_unique<HouseAds>(timings);
    house = backend.get();
    ads = std::make_unique<AdMediation>(std::move(backend), std::move(settings), nullptr);
  }
  static AdSettings noGrace() {
    AdSettings s;
    s.launchGraceSeconds = 0.0;
    return s;
  }
  // Lets `seconds` of play pass in steps of a 60 Hz frame.
  void play(double seconds) const {
    constexpr double kFrame = 1.0 / 60.0;
    for (double left = seconds; left > 1e-9; left -= kFrame)
      ads->advance(left < kFrame ? left : kFrame);
  }
  [[nodiscard]] AdOutcome lastOutcome() const { return ads->requests().back().outcome; }

  HouseAds* house = nullptr;
  std::unique_ptr<AdMediation> ads;
};

}  // namespace qv::ads::testing
