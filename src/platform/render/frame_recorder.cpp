/*
 * Tracks whether a frame is open and vets draws against that state. Closing a frame only clears
 * the flag, so its recorded lists stay readable until the next begin empties them.
 */
#include "platform/render/frame_recorder.h"

#include "platform/log/log.h"

namespace qv::render {
namespace {

// A broken draw in a game loop repeats every frame; a few lines say enough.
constexpr std::uint32_t kMaxComplaints = 8;

}  // namespace

bool FrameRecorder::begin(const FrameSettings& settings) {
  if (active_) complain("beginFrame while a frame was open: the open frame is dropped");
  // Cleared before the settings are checked, so a refused frame leaves no draws of the previous
  // one behind.
  frame_.meshes.clear();
  frame_.batches.clear();
  frame_.overlay.clear();
  frame_.rejected = 0;
  if (const std::string problem = describeFrameProblem(settings); !problem.empty()) {
    complain(problem);
    active_ = false;
    return false;
  }
  frame_.settings = settings;
  active_ = true;
  return true;
}

bool FrameRecorder::admit(bool known, std::string_view what) {
  if (active_ && known) return true;
  // Draws made after end count towards the finished frame until the next begin resets the number.
  ++frame_.rejected;
  if (!active_) {
    complain(fmt::format("{} outside beginFrame/endFrame", what));
  } else {
    complain(fmt::format("{} names something that does not exist", what));
  }
  return false;
}

bool FrameRecorder::end() {
  if (!active_) {
    complain("endFrame without a frame");
    return false;
  }
  active_ = false;
  return true;
}

void FrameRecorder::complain(std::string_view reason) {
  // Complaints 1 to 8 are logged, the ninth prints the closing notice, and later ones are only
  // counted.
  if (complaints_ < kMaxComplaints) {
    log::warningf("renderer: {}", reason);
  } else if (complaints_ == kMaxComplaints) {
    log::warning("renderer: further problems are not logged");
  }
  ++complaints_;
}

}  // namespace qv::render
