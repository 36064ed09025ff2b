/*
 * Forwards sound requests through an atomic function pointer, so this code needs no definition of
 * the sound controller.
 */
#include "core/sound_request.h"

#include <atomic>

#include "core/game_controller.h"

namespace quorvale {
namespace {

std::atomic<SoundRequestHandler> g_handler{nullptr};

}  // namespace

void installSoundRequestHandler(SoundRequestHandler handler) {
  g_handler.store(handler);
}

bool requestSound(SoundRequest request) {
  const SoundRequestHandler handler = g_handler.load();
  // Tested first, because Instance() could otherwise create a Game_Controller only to drop the
  // request.
  if (handler == nullptr) return false;
  const auto& controller = Game_Controller::Instance().ref_soundController;
  if (!controller.alive()) return false;
  handler(*controller.get(), request);
  return true;
}

}  // namespace quorvale
