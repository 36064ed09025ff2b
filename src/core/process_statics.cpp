/*
 * Keeps one process-wide list of clearing functions and runs it after the core's own resets.
 * Running the steps does not remove them, so a step registered once takes part in each later reset
 * too.
 */
#include "core/process_statics.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/action_handler.h"
#include "core/constants.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/singleton_manager.h"

namespace quorvale {
namespace {

struct ResetSteps {
  std::mutex mutex;
  std::vector<void (*)()> steps;
};

ResetSteps& resetSteps() {
  static ResetSteps steps;
  return steps;
}

}  // namespace

void registerStaticsReset(void (*reset)()) {
  if (reset == nullptr) return;
  ResetSteps& r = resetSteps();
  std::lock_guard lock(r.mutex);
  if (std::find(r.steps.begin(), r.steps.end(), reset) == r.steps.end()) r.steps.push_back(reset);
}

void resetProcessStatics() {
  SingletonManager::resetForTests();
  Singleton<Game_Controller>::resetForTests();
  Constants::resetForTests();
  ActionHandler::resetForTests();
  EventManager::resetForTests();
  std::vector<void (*)()> steps;
  {
    ResetSteps& r = resetSteps();
    std::lock_guard lock(r.mutex);
    // Copied under the lock and run outside it: a step that called registerStaticsReset would
    // otherwise lock the same mutex twice.
    steps = r.steps;
  }
  for (auto* step : steps) step();
}

}  // namespace quorvale
