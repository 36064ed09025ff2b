// What an input script sees and hears of the running game beyond nodes and texts: sounds, the
// phone's requests, images, layout rects, buttons and component counts.
#include <fmt/format.h>

#include "app/game_services.h"
#include "app/script_host.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/phone/recording_phone.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace qv::app {
namespace {

// Adds up the matches of a node and its whole subtree: a node with one match and two children with
// one each gives 3. Hidden nodes count too, since the shown state is not looked at.
int countComponents(const scene::Node& node, const std::string& type) {
  // A node on its way out is skipped together with its children, so they stop counting as soon as
  // it is marked.
  if (node.destroying()) return 0;
  int n = 0;
  // The match is on the exact type name, and several components of the type on one node each
  // count.
  for (const auto& component : node.components()) n += component->typeName() == type ? 1 : 0;
  for (const auto& child : node.children()) n += countComponents(*child, type);
  return n;
}

}  // namespace

std::string GameScriptHost::drag(const std::string& path, float dx, float dy, double seconds) {
  auto [node, error] = liveNode(path);
  if (!node) return error;
  // The frame length goes along with the duration, and frame_ lets the drag run frames before it
  // returns.
  return services_.dragNode(*node, {dx, dy}, seconds, frameSeconds_, frame_);
}

std::optional<automation::SoundState> GameScriptHost::sound(const std::string& clip) const {
  const audio::RecordingAudioDevice* audio = services_.recordingAudio();
  // An empty result means that sounds are not being recorded or the clip is unknown; a known clip
  // that has not started still gives a state.
  if (audio == nullptr || !audio->findClip(clip).valid()) return std::nullopt;
  const audio::ClipActivity a = audio->clipActivity(clip);
  return automation::SoundState{a.playing, a.heard, a.starts};
}

void GameScriptHost::resetSounds() {
  // Without a recording device there are no start counts, and the call does nothing.
  if (audio::RecordingAudioDevice* audio = services_.recordingAudio()) audio->resetStarts();
}

std::vector<std::string> GameScriptHost::opened() const {
  const auto* phone = dynamic_cast<const phone::RecordingPhone*>(&services_.phone());
  // With a phone that does not record, the list is empty, just as when nothing was opened.
  return phone ? phone->opened() : std::vector<std::string>{};
}

std::vector<std::string> GameScriptHost::shared() const {
  std::vector<std::string> texts;
  if (const auto* phone = dynamic_cast<const phone::RecordingPhone*>(&services_.phone())) {
    // Subject and body are joined by a line break, so an expectation can match text from either
    // one.
    for (const auto& share : phone->shares()) texts.push_back(share.subject + "\n" + share.body);
  }
  return texts;
}

std::optional<float> GameScriptHost::fill(const std::string& path) const {
  const scene::Node* node = world_.find(path);
  const auto* image = node ? node->getComponent<ui::Image>() : nullptr;
  // A missing node and a node without an image give the same empty result, so a script cannot tell
  // them apart.
  if (image == nullptr) return std::nullopt;
  return image->fillAmount();
}

std::optional<automation::Rgba> GameScriptHost::colour(const std::string& path) const {
  const scene::Node* node = world_.find(path);
  const auto* graphic = node ? node->getComponent<ui::Graphic>() : nullptr;
  if (graphic == nullptr) return std::nullopt;
  const Color c = graphic->drawColor();
  return automation::Rgba{c.r, c.g, c.b, c.a};
}

std::optional<std::string> GameScriptHost::sprite(const std::string& path) const {
  const scene::Node* node = world_.find(path);
  const auto* image = node ? node->getComponent<ui::Image>() : nullptr;
  if (image == nullptr) return std::nullopt;
  return image->sprite.name;
}

std::optional<automation::CanvasRect> GameScriptHost::rect(const std::string& path) const {
  const scene::Node* node = world_.find(path);
  if (node == nullptr) return std::nullopt;
  const auto r = services_.ui().canvasRect(*node);
  // The node exists but has no canvas rect, which is reported as empty, not as a rect of size
  // zero.
  if (!r) return std::nullopt;
  return automation::CanvasRect{r->x, r->y, r->width, r->height};
}

std::optional<bool> GameScriptHost::interactable(const std::string& path) const {
  const scene::Node* node = world_.find(path);
  // The button is tested first so that a node without one gives an empty result instead of a plain
  // true or false.
  if (node == nullptr || node->getComponent<ui::Button>() == nullptr) return std::nullopt;
  return ui::buttonInteractable(*node);
}

std::optional<int> GameScriptHost::count(const std::string& component) const {
  // An unregistered name gives an empty result, which keeps a misspelt type apart from a known
  // type with a count of 0.
  if (world_.registry().find(component) == nullptr) return std::nullopt;
  int n = 0;
  for (const auto& root : world_.roots()) n += countComponents(*root, component);
  return n;
}

}  // namespace qv::app
