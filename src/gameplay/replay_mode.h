#pragma once
// The level flow's replay mode: what the game keeps between the run just played and its replay.
//
// - The last run: RunRecorder keeps every finished run here, whether or not it became the
//   level's best; a new live run forgets the one before it when it starts.
// - Replaying: from the moment the result panel's "Replay" is tapped until the panel is back.
//   The level scene is loaded afresh and the recording drives its car; while replaying the
//   parking judge, hurdle hits, the countdown's failure, the coin payout, stars, unlocks, ads
//   and the run recorder's writes do nothing (each asks active()).
// - The result to show again: the live run's outcome and the HUD's texts (the result panel's
//   figures among them), taken when "Replay" was tapped, so the panel comes back the same.
//
// Process-wide, as the state survives the scene load the replay starts with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/gameplay_canvas_panel.h"
#include "platform/replay/replay_format.h"

namespace qv::scene {
class Node;
}

namespace quorvale {

// A label's text under a node, by its path below it.
struct PanelText {
  std::string path;
  std::string text;
  bool operator==(const PanelText&) const = default;
};

// Every label text below `root` (itself included), in tree order.
std::vector<PanelText> panelTexts(const qv::scene::Node& root);
// Puts the texts back on the labels at the same paths below `root`; paths it does not have
// are passed over.
void restorePanelTexts(qv::scene::Node& root, const std::vector<PanelText>& texts);

// How the live run ended, as the HUD and its result panel showed it.
struct LiveResult {
  GamePlayCanvasPanel::Outcome outcome = GamePlayCanvasPanel::Outcome::undecided;
  GamePlayCanvasPanel::Completion completion;
  GamePlayCanvasPanel::FailCause failCause = GamePlayCanvasPanel::FailCause::unknown;
  std::int32_t hurdleHits = 0;
  float countdown = 0.0f;           // the seconds left when the game froze
  float timeBarFill = 0.0f;         // and the time bar
  std::vector<PanelText> hudTexts;  // every label of the HUD, the panel's figures among them
};

class ReplayMode {
 public:
  static void keepLastRun(qv::replay::Recording run);
  static void forgetLastRun();
  // Null when no run has finished since the level started.
  [[nodiscard]] static const qv::replay::Recording* lastRun();

  static void begin(LiveResult result);
  static void end();
  [[nodiscard]] static bool active();
  [[nodiscard]] static const LiveResult& result();

  // Test-only (see core/process_statics.h).
  static void resetForTests();
};

}  // namespace quorvale
