#pragma once
// Draws the house ads: a full-screen card with a close button that appears within 5 s, a
// rewarded "video" with its progress and a close button, and a bottom banner. It builds its
// own canvas on a node that survives scene loads, above every scene's UI, and follows the
// house backend's state every frame. Tapping close tells the backend.

#include "platform/ads/house_ads.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class World;
class Node;
}  // namespace qv::scene

namespace qv::ads {

class HouseAdsView : public scene::Component {
 public:
  explicit HouseAdsView(HouseAds* ads = nullptr) : ads_(ads) {}

  void onCreated() override;
  void onLateFrame() override;
  void Close();

 private:
  void build();

  HouseAds* ads_;
  scene::Ref<scene::Node> card_, cardClose_, cardCountdown_;
  scene::Ref<scene::Node> video_, videoFill_, videoLabel_;
  scene::Ref<scene::Node> banner_;
};

// Makes the view's node (surviving scene loads) when `mediation` runs house ads; null otherwise.
scene::Node* attachHouseAdsView(scene::World& world, class AdMediation& mediation);

}  // namespace qv::ads
