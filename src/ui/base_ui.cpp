#include "ui/base_ui.h"

#include <utility>

#include "core/sound_request.h"
#include "platform/scene/type_registry.h"
#include "platform/time/sequence.h"

namespace quorvale {
namespace {

// The sequence keeps only its action. The runner ends it together with the component that
// started it (or when that component's node is hidden), so the action's `this` never dangles.
qv::time::Sequence clickSequence(std::function<void()> action, bool click) {
  if (click) playButtonClick();
  co_await qv::time::wait(BaseUI::kClickWaitSeconds);
  action();
}

}  // namespace

void playButtonClick() {
  requestSound(SoundRequest::buttonClick);
}

void BaseUI::ButtonClicked(std::string name) {
  const bool click = clicksFor(name);
  startClickSequence([this, name = std::move(name)] { buttonAction(name); }, click);
}

void BaseUI::startClickSequence(std::function<void()> action, bool click) {
  startSequence(clickSequence(std::move(action), click));
}

void BaseUI::buttonAction(const std::string& /*name*/) {
  // The panels built on the plain base name their buttons "Resume", "Home", "Restart" and
  // "Next", and the plain base answers none of them: the panels that act override this.
}

bool BaseUI::clicksFor(std::string_view /*name*/) const {
  return true;
}

void BaseUI::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<BaseUI>("BaseUI").operation("ButtonClicked", &BaseUI::ButtonClicked);
}

}  // namespace quorvale
