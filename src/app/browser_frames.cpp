#include "app/browser_frames.h"

#include <emscripten.h>

#include <utility>

namespace qv::app {
namespace {

void runOne(void* arg) {
  auto* frame = static_cast<std::function<bool()>*>(arg);
  // The page counts frames for its frame-rate figure and notes when the first one ran.
  EM_ASM({
    globalThis.qvFrames = (globalThis.qvFrames || 0) + 1;
    if (globalThis.qvTimes && !globalThis.qvTimes.firstFrame)
      globalThis.qvTimes.firstFrame = performance.now();
  });
  if (!(*frame)()) {
    emscripten_cancel_main_loop();
    EM_ASM({
      if (globalThis.qvGameStopped) globalThis.qvGameStopped();
    });
  }
}

}  // namespace

void runBrowserFrames(std::function<bool()> frame) {
  // Kept for the life of the page: the browser calls it after this returns.
  auto* kept = new std::function<bool()>(std::move(frame));
  emscripten_set_main_loop_arg(runOne, kept, 0, 1);
}

}  // namespace qv::app
