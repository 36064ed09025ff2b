#include "app/save_notice.h"

#include "platform/prefs/pref_store.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace qv::app {
namespace {

// About five seconds at the game's frame rate; a failed try costs one file open.
constexpr std::int64_t kFramesBetweenRetries = 300;

}  // namespace

void SaveNotice::onCreated() {
  scene::Node& root = node();
  root.addComponent<ui::Canvas>().sortOrder = 900;  // over the game's screens, under the ads
  scene::Node& line = root.addChild("Line");
  auto& rect = line.addComponent<ui::RectTransform>();
  // The foot of the screen, below the menus' lowest buttons.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1.0f};
  rect.position = {0.0f, -6.0f};
  rect.size = {560.0f, 48.0f};
  auto& back = line.addComponent<ui::Image>();
  back.sprite.name = "pill_dark";
  scene::Node& words = line.addChild("Text");
  auto& wordsRect = words.addComponent<ui::RectTransform>();
  wordsRect.anchorMin = {0.0f, 0.0f};
  wordsRect.anchorMax = {1.0f, 1.0f};
  auto& label = words.addComponent<ui::Label>();
  label.setText(kSaveNoticeText);
  label.fontSize = 28;
  label.bold = true;
  label.color = {1.0f, 0.78f, 0.35f, 1.0f};
  line.setShown(false);
  line_ = line;
}

void SaveNotice::onLateFrame() {
  if (store_ == nullptr || !line_.alive()) return;
  if (!store_->saving() && ++framesSinceRetry_ >= kFramesBetweenRetries) {
    framesSinceRetry_ = 0;
    store_->retryUnsaved();
  }
  line_->setShown(!store_->saving());
}

scene::Node& attachSaveNotice(scene::World& world, prefs::PrefStore& store) {
  scene::Node& node = world.createNode("SaveNotice");
  node.markSurvivesLoads();
  node.addComponent<SaveNotice>(&store);
  return node;
}

}  // namespace qv::app
