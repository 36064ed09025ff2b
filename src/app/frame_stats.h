#pragma once
// Frame times as the game measures them (--frame-stats FILE): each frame's wall time and how
// it split into the phases of the loop, and the worst frames with the phase that cost most,
// so anyone can see where a slow frame went without tools of their own.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::app {

// Milliseconds.
struct FrameTimes {
  double total = 0.0;
  double ui = 0.0;       // layout and pointer routing before the world runs
  double update = 0.0;   // lifecycle steps, sequences, scheduled steps
  double physics = 0.0;  // fixed ticks
  double draw = 0.0;     // the scene, the UI overlay and the buffer swap
  double end = 0.0;      // destruction, frame-end hooks, a scene swapped in
};

// The phase that took the most of the frame: "ui", "update", "physics", "draw" or "end".
std::string_view heaviestPhase(const FrameTimes& frame);

// Milliseconds since the process started (its static objects were made: just before main).
double millisSinceProcessStart();

// Milliseconds since the epoch on the wall clock: a launcher that notes the time before it
// starts the game can count the loading of its libraries too.
double wallClockMillis();

class FrameStats {
 public:
  void add(const FrameTimes& frame) { frames_.push_back(frame); }
  // A scene swapped in at the end of the frame being timed now (the next one added), so a
  // reader can tell a load's frames from the play around them.
  void noteSceneSwap(std::string scene) { swaps_.push_back({frames_.size(), std::move(scene)}); }
  // When the first frame was over, counted from the start of the process.
  void setFirstFrameDone(double millisSinceStart, double wallClock) {
    firstFrameDone_ = millisSinceStart;
    firstFrameWallClock_ = wallClock;
  }
  [[nodiscard]] std::size_t size() const { return frames_.size(); }
  // One line a frame, then the `worst` slowest frames, slowest first, with their phase.
  [[nodiscard]] std::string report(std::size_t worst = 10) const;
  // Empty on success, else why the file could not be written.
  [[nodiscard]] std::string write(const std::filesystem::path& file) const;

 private:
  std::vector<FrameTimes> frames_;
  std::vector<std::pair<std::size_t, std::string>> swaps_;
  double firstFrameDone_ = 0.0;
  double firstFrameWallClock_ = 0.0;
};

}  // namespace qv::app
