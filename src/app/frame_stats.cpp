/*
 * Turns the frame times gathered by the game loop into a text report, writes it to a file, and
 * supplies the two clocks that date the first frame. Samples are kept as plain numbers and
 * formatted when a report is asked for. Lines that start with # are notes around the table of
 * frames.
 */
#include "app/frame_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <numeric>
#include <utility>

namespace qv::app {
namespace {

// A steady clock, so changing the system time cannot bend the figures measured from it.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

}  // namespace

double millisSinceProcessStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                   g_processStart)
      .count();
}

double wallClockMillis() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string_view heaviestPhase(const FrameTimes& f) {
  const std::array<std::pair<double, std::string_view>, 5> phases{{{f.ui, "ui"},
                                                                   {f.update, "update"},
                                                                   {f.physics, "physics"},
                                                                   {f.draw, "draw"},
                                                                   {f.end, "end"}}};
  // max_element returns the first of equal values, so a tie goes to the phase listed first and an
  // all-zero frame gives "ui".
  return std::max_element(phases.begin(), phases.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; })
      ->second;
}

std::string FrameStats::report(std::size_t worst) const {
  std::string out = fmt::format("# first frame over {:.1f} ms after the start\n", firstFrameDone_);
  out += fmt::format("# first frame over at {:.3f} ms since the epoch\n", firstFrameWallClock_);
  // The number is how many frames had been added at the swap, which is the index of the frame then
  // running, so it matches the first column of the table below.
  for (const auto& [frame, scene] : swaps_) {
    out += fmt::format("# scene {} swapped in at the end of frame {}\n", scene, frame);
  }
  out += "# frame times in ms: frame total ui update physics draw end\n";
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const FrameTimes& f = frames_[i];
    out += fmt::format("{} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f}\n", i, f.total, f.ui, f.update,
                       f.physics, f.draw, f.end);
  }
  std::vector<std::size_t> order(frames_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // With 3 frames and a `worst` of 10 this is 3, which keeps the sort range inside the vector.
  const std::size_t shown = std::min(worst, order.size());
  // Sorts indices rather than samples, so each line can still name its frame.
  std::partial_sort(
      order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
      [&](std::size_t a, std::size_t b) { return frames_[a].total > frames_[b].total; });
  out += fmt::format("# worst {} frames: frame total phase\n", shown);
  for (std::size_t i = 0; i < shown; ++i) {
    const FrameTimes& f = frames_[order[i]];
    out += fmt::format("# {} {:.3f} {}\n", order[i], f.total, heaviestPhase(f));
  }
  return out;
}

std::string FrameStats::write(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write the frame stats to " + file.string();
  out << report();
  // Closing flushes the buffer, so a full disk shows in the check that follows.
  out.close();
  if (!out) return "cannot write the frame stats to " + file.string();
  return {};
}

}  // namespace qv::app
