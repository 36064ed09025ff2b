#pragma once
// MyAddScript: the ad operations wired to controls and events of a scene. No game code calls
// them. When it is created it records consent granted if no decision was recorded yet (the
// player is not asked), and before its first frame it starts the ad package if a decision is
// recorded.
//
// A rewarded video pays nothing: a video watched to the end only writes "Reward Given" to the
// log. Its report may come after this component's scene has gone; then it still logs.

#include "platform/scene/component.h"

namespace qv::ads {
class AdMediation;
}
namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class MyAddScript : public qv::scene::Component {
 public:
  void ShowBanner();  // at the bottom, smart type
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedVideo();
  void CompleteMethod(bool completed);

  void onCreated() override;
  void onFirstFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  // The process's ad package; null (with a warning) when the app runs without one.
  [[nodiscard]] qv::ads::AdMediation* ads() const;
};

}  // namespace quorvale
