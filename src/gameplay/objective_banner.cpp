#include "gameplay/objective_banner.h"

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace quorvale {

bool ObjectiveBanner::shownAt(float played, float startSeconds, bool paused) {
  return paused || played < startSeconds;
}

void ObjectiveBanner::onFirstFrame() {
  qv::scene::Node* node = requireNode(banner, "banner", *this, warnings_);
  if (node == nullptr) return;
  if (const auto* rt = node->getComponent<qv::ui::RectTransform>()) playPosition_ = rt->position;
}

void ObjectiveBanner::onFrame() {
  qv::scene::Node* node = requireNode(banner, "banner", *this, warnings_);
  if (node == nullptr) return;
  played_ += world().time().deltaTime();
  const qv::scene::Node* pause = requireNode(pausePanel, "pausePanel", *this, warnings_);
  const bool paused = pause != nullptr && pause->shown();
  const bool shown = shownAt(played_, startSeconds, paused);
  if (node->shown() != shown) node->setShown(shown);
  if (auto* rt = node->getComponent<qv::ui::RectTransform>()) {
    rt->position = paused ? pausePosition : playPosition_;
  }
}

void ObjectiveBanner::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<ObjectiveBanner>("ObjectiveBanner")
      .field("banner", &ObjectiveBanner::banner)
      .field("pausePanel", &ObjectiveBanner::pausePanel)
      .field("pausePosition", &ObjectiveBanner::pausePosition)
      .field("startSeconds", &ObjectiveBanner::startSeconds);
}

}  // namespace quorvale
