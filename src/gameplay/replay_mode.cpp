/*
 * Keeps the finished run and the result being replayed in one function-local state, each in an
 * optional. An engaged `replaying` is itself the active flag, so begin() and end() switch the mode
 * by filling and clearing it.
 */
#include "gameplay/replay_mode.h"

#include <utility>

#include "core/process_statics.h"
#include "platform/scene/node.h"
#include "platform/ui/label.h"

namespace quorvale {
namespace {

struct State {
  std::optional<qv::replay::Recording> lastRun;
  std::optional<LiveResult> replaying;
};

State& state() {
  static State s;
  // Runs once, with the first use of the state, so the reset hook is in place before there is
  // anything to reset.
  static const bool registered = (registerStaticsReset(&ReplayMode::resetForTests), true);
  (void)registered;
  return s;
}

void collectTexts(const qv::scene::Node& node, const std::string& path,
                  std::vector<PanelText>& out) {
  if (const auto* label = node.getComponent<qv::ui::Label>()) out.push_back({path, label->text()});
  for (const auto& child : node.children()) {
    // The root's path is empty; a child A gives "A" and its child B gives "A/B", the form
    // restorePanelTexts() looks up.
    collectTexts(*child, path.empty() ? child->name() : path + "/" + child->name(), out);
  }
}

}  // namespace

std::vector<PanelText> panelTexts(const qv::scene::Node& root) {
  std::vector<PanelText> out;
  collectTexts(root, "", out);
  return out;
}

void restorePanelTexts(qv::scene::Node& root, const std::vector<PanelText>& texts) {
  for (const PanelText& t : texts) {
    qv::scene::Node* node = t.path.empty() ? &root : root.findDescendant(t.path);
    auto* label = node != nullptr ? node->getComponent<qv::ui::Label>() : nullptr;
    if (label != nullptr) label->setText(t.text);
  }
}

void ReplayMode::keepLastRun(qv::replay::Recording run) {
  state().lastRun = std::move(run);
}

void ReplayMode::forgetLastRun() {
  state().lastRun.reset();
}

const qv::replay::Recording* ReplayMode::lastRun() {
  const auto& run = state().lastRun;
  // Points into the kept state: do not hold it past the next keepLastRun() or forgetLastRun().
  return run ? &*run : nullptr;
}

void ReplayMode::begin(LiveResult result) {
  state().replaying = std::move(result);
}

void ReplayMode::end() {
  state().replaying.reset();
}

bool ReplayMode::active() {
  return state().replaying.has_value();
}

const LiveResult& ReplayMode::result() {
  static const LiveResult none;
  const auto& r = state().replaying;
  // Outside a replay callers get a default result, outcome undecided, instead of an empty
  // optional.
  return r ? *r : none;
}

void ReplayMode::resetForTests() {
  State& s = state();
  s.lastRun.reset();
  s.replaying.reset();
}

}  // namespace quorvale
