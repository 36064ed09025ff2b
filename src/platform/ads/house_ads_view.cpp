/*
 * Builds the card, video and banner nodes once and then updates them from HouseAds::state() in
 * onLateFrame(). Taps go the other way: Close() asks the backend to close, and the node is hidden
 * when the next onLateFrame() sees the changed state. The view holds no timing or reward rules of
 * its own. attachHouseAdsView() creates the node that carries it, and only when the mediation runs
 * on HouseAds.
 */
#include "platform/ads/house_ads_view.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/ads/ad_mediation.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_blocker.h"
#include "platform/ui/rect_transform.h"

namespace qv::ads {
namespace {

using scene::Node;

Node& panel(Node& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
            glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  Node& n = parent.addChild(name);
  auto& rt = n.addComponent<ui::RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.position = position;
  rt.size = size;
  return n;
}

Node& centred(Node& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
  return panel(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// Ties the node to its parent through anchors at 0 and 1 with no extra size, so full-screen layers
// need no fixed dimensions.
Node& stretched(Node& parent, const std::string& name) {
  return panel(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

void image(Node& n, const std::string& sprite, Color color) {
  auto& img = n.addComponent<ui::Image>();
  img.sprite.name = sprite;
  img.color = color;
}

void text(Node& n, const std::string& words, float size, Color color = Color::white()) {
  auto& label = n.addComponent<ui::Label>();
  label.setText(words);
  label.fontSize = size;
  label.bold = true;
  label.color = color;
  label.shadow.color = {0, 0, 0, 0.5f};
}

}  // namespace

void HouseAdsView::onCreated() {
  build();
}

// The card, video and banner all start hidden, so none of them shows before onLateFrame() has read
// the state.
void HouseAdsView::build() {
  Node& root = node();
  root.addComponent<ui::Canvas>().sortOrder = 1000;

  Node& card = stretched(root, "Card");
  image(card, "", {0.02f, 0.04f, 0.08f, 0.82f});
  card.addComponent<ui::ModalBlocker>();
  Node& cardPanel = centred(card, "Panel", {0, 0}, {1100, 640});
  image(cardPanel, "panel_dark", Color::white());
  text(centred(cardPanel, "Title", {0, -220}, {1000, 110}), "QUORVALE", 96, {1.0f, 0.75f, 0.3f, 1});
  text(centred(cardPanel, "Line", {0, -70}, {1000, 90}), "Park like a pro in three cities", 52);
  text(centred(cardPanel, "Small", {0, 40}, {1000, 70}), "An ad for this very game", 38,
       {0.8f, 0.85f, 0.9f, 1});
  // The text starts empty because onLateFrame() writes it while the card is up.
  Node& countdown = centred(cardPanel, "Countdown", {0, 200}, {900, 70});
  text(countdown, "", 40, {0.8f, 0.85f, 0.9f, 1});
  Node& close = panel(cardPanel, "Close", {1, 0}, {1, 0}, {1, 0}, {-24, 24}, {130, 130});
  image(close, "button_round", Color::white());
  image(centred(close, "Icon", {0, 0}, {130, 130}), "icon_close", Color::white());
  // The listener captures this, and the button sits below the view's own node, so the two belong
  // to the same tree.
  close.addComponent<ui::Button>().addClickListener([this] { Close(); });
  card.setShown(false);

  Node& video = stretched(root, "Video");
  image(video, "", {0.0f, 0.0f, 0.0f, 0.9f});
  video.addComponent<ui::ModalBlocker>();
  Node& videoText = centred(video, "Text", {0, -120}, {1400, 120});
  text(videoText, "", 56);
  text(centred(video, "Note", {0, 0}, {1400, 80}),
       "Watching to the end pays nothing: thanks for your support", 38, {0.8f, 0.85f, 0.9f, 1});
  Node& bar = centred(video, "Bar", {0, 120}, {900, 44});
  image(bar, "bar_back", Color::white());
  Node& fill = panel(bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  image(fill, "bar_fill_orange", Color::white());
  // onLateFrame() passes the progress to setFillAmount(), and the horizontal method makes the bar
  // grow sideways with it.
  fill.getComponent<ui::Image>()->fillMethod = ui::FillMethod::horizontal;
  Node& videoClose = panel(video, "Close", {1, 0}, {1, 0}, {1, 0}, {-40, 40}, {130, 130});
  image(videoClose, "button_round", Color::white());
  image(centred(videoClose, "Icon", {0, 0}, {130, 130}), "icon_close", Color::white());
  videoClose.addComponent<ui::Button>().addClickListener([this] { Close(); });
  video.setShown(false);

  Node& banner = panel(root, "Banner", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1100, 110});
  image(banner, "pill_dark", Color::white());
  text(stretched(banner, "Text"), "Quorvale: new city every update", 40, {1.0f, 0.8f, 0.4f, 1});
  banner.setShown(false);

  // Only the nodes that onLateFrame() changes are kept; the titles, icons and notes stay as built.
  card_ = card;
  cardClose_ = close;
  cardCountdown_ = countdown;
  video_ = video;
  videoFill_ = fill;
  videoLabel_ = videoText;
  banner_ = banner;
}

void HouseAdsView::onLateFrame() {
  // card_ stands for all seven references here, since build() sets them together and their nodes
  // share one root.
  if (!ads_ || !card_.alive()) return;
  const HouseAdState& s = ads_->state();
  card_->setShown(s.screen == HouseScreen::interstitialCard);
  video_->setShown(s.screen == HouseScreen::rewardedVideo);
  // The banner gives way to a full-screen ad, but bannerShown stays set, so it comes back by
  // itself once the screen is none again.
  banner_->setShown(s.bannerShown && s.screen == HouseScreen::none);
  if (s.screen == HouseScreen::interstitialCard) {
    // Hiding the button matches the backend's own rule: close() tests the same flag, so a tap that
    // came too early would change nothing.
    cardClose_->setShown(s.closeAllowed);
    // Rounding up keeps the countdown from reading 0 while the card is still locked: 1.8 s left
    // shows 2, and 0.3 s shows 1.
    cardCountdown_->getComponent<ui::Label>()->setText(
        s.closeAllowed ? ""
                       : fmt::format("You can close this in {}",
                                     static_cast<int>(std::ceil(s.closeInSeconds))));
  }
  if (s.screen == HouseScreen::rewardedVideo) {
    videoFill_->getComponent<ui::Image>()->setFillAmount(s.progress);
    // The time left is worked back from the progress: at 0.5 of a 15 s video, 7.5 s remain and the
    // label shows 8.
    const double left = ads_->timings().rewardedVideoLength * (1.0 - s.progress);
    videoLabel_->getComponent<ui::Label>()->setText(
        fmt::format("Sponsored video: {} s left", static_cast<int>(std::ceil(left))));
  }
}

// Serves both close buttons. The backend decides by the screen that is up: a video is reported as
// not completed, and a card closes only after its delay.
void HouseAdsView::Close() {
  if (ads_) ads_->close();
}

// Returns null when the backend is not HouseAds, since no other backend has a state to draw, so
// callers must allow for null. The view is given a pointer to the backend that the mediation owns,
// so the mediation must outlive the node.
scene::Node* attachHouseAdsView(scene::World& world, AdMediation& mediation) {
  auto* house = dynamic_cast<HouseAds*>(&mediation.backend());
  if (!house) return nullptr;
  Node& node = world.createNode("HouseAds");
  // The mediation serves the whole process, so its view has to stay when scenes change; otherwise
  // an ad could be up with nothing to draw or close it.
  node.markSurvivesLoads();
  node.addComponent<HouseAdsView>(house);
  return &node;
}

}  // namespace qv::ads
