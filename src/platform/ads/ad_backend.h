#pragma once
// A source of ads under the mediation: it shows what the mediation lets through and reports
// when a full-screen ad has gone. The mediation applies every rule (initialisation, launch
// grace, frequency, one at a time) before it calls a backend.
//
//   off    nothing is ever ready or shown (tests read the mediation's request record);
//   house  the game's own ads, drawn in-game (house_ads.h).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ads/ad_types.h"

namespace qv::ads {

class AdBackend {
 public:
  virtual ~AdBackend() = default;

  [[nodiscard]] virtual std::string_view name() const = 0;
  virtual void initialise() = 0;
  [[nodiscard]] virtual bool ready(FullScreenKind kind) const = 0;
  // Called only when ready(kind) and no full-screen ad is showing.
  virtual void showFullScreen(FullScreenKind kind) = 0;
  [[nodiscard]] virtual bool fullScreenShowing() const = 0;
  [[nodiscard]] virtual bool bannerReady() const = 0;
  virtual void showBanner(BannerPosition position, BannerType type) = 0;
  virtual void hideBanner() = 0;
  // Play time passes.
  virtual void advance(double seconds) = 0;
  // Full-screen ads that went away since the last call, oldest first.
  virtual std::vector<FullScreenResult> takeFinished() = 0;
};

class OffAds final : public AdBackend {
 public:
  [[nodiscard]] std::string_view name() const override { return "off"; }
  void initialise() override {}
  [[nodiscard]] bool ready(FullScreenKind) const override { return false; }
  void showFullScreen(FullScreenKind) override {}
  [[nodiscard]] bool fullScreenShowing() const override { return false; }
  [[nodiscard]] bool bannerReady() const override { return false; }
  void showBanner(BannerPosition, BannerType) override {}
  void hideBanner() override {}
  void advance(double) override {}
  std::vector<FullScreenResult> takeFinished() override { return {}; }
};

// "off" or "house"; any other name logs an error and gives the off backend.
std::unique_ptr<AdBackend> makeAdBackend(std::string_view name);

}  // namespace qv::ads
