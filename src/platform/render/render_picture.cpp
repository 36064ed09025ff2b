// A picture of the scene from a camera of the caller's, beside the frames the window shows.

#include <algorithm>

#include "platform/render/render_system.h"

namespace qv::render {

Image RenderSystem::renderPicture(const glm::mat4& view, const glm::mat4& projection,
                                  glm::ivec2 size) {
  if (!renderer_ || building_ || size.x <= 0 || size.y <= 0) return {};
  // The picture is drawn where the window's frame goes: it cannot be larger than that.
  const float shrink = std::min({1.0f, static_cast<float>(drawable_.x) / static_cast<float>(size.x),
                                 static_cast<float>(drawable_.y) / static_cast<float>(size.y)});
  const glm::ivec2 fitted = glm::max(glm::ivec2(glm::vec2(size) * shrink), glm::ivec2(1));
  FrameSettings settings = frameSettings();
  settings.viewportSize = fitted;
  settings.overlaySize = fitted;
  settings.view = view;
  settings.projection = projection;
  renderer_->beginFrame(settings);
  drawStatic();
  drawDynamic();
  renderer_->endFrame();
  return renderer_->readPixels();
}

}  // namespace qv::render
