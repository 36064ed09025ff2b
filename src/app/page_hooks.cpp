#include "app/page_hooks.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "app/game_services.h"
#include "app/script_host.h"
#include "platform/scene/world.h"

namespace qv::app {
namespace {

struct PageView {
  scene::World* world = nullptr;
  GameServices* services = nullptr;
  std::unique_ptr<GameScriptHost> queries;  // its frame step is never called from here
  std::string answer;                       // the text last handed to the page
};

PageView& view() {
  static PageView kept;
  return kept;
}

const char* answer(std::string text) {
  view().answer = std::move(text);
  return view().answer.c_str();
}

}  // namespace

void exposeToPage(scene::World& world, GameServices& services) {
  PageView& v = view();
  v.world = &world;
  v.services = &services;
  v.queries = std::make_unique<GameScriptHost>(
      world, services, [] {}, 1.0 / 60.0);
}

}  // namespace qv::app

using qv::app::view;

extern "C" {

// 1 with x, y, width, height in window units (CSS pixels) when the node is shown on a canvas.
EMSCRIPTEN_KEEPALIVE int qv_node_rect(const char* path, float* out) {
  if (!view().world) return 0;
  const qv::scene::Node* node = view().world->find(path);
  if (!node || !node->shownInHierarchy()) return 0;
  const auto rect = view().services->ui().screenRect(*node);
  if (!rect) return 0;
  out[0] = rect->x;
  out[1] = rect->y;
  out[2] = rect->width;
  out[3] = rect->height;
  return 1;
}

// 1 with the node's world position in out.
EMSCRIPTEN_KEEPALIVE int qv_node_position(const char* path, float* out) {
  if (!view().queries) return 0;
  const auto at = view().queries->position(path);
  if (!at) return 0;
  out[0] = at->x;
  out[1] = at->y;
  out[2] = at->z;
  return 1;
}

// 1 when the node is shown (active with all its parents), 0 when hidden, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int qv_node_shown(const char* path) {
  if (!view().queries) return -1;
  const auto shown = view().queries->shown(path);
  return shown ? (*shown ? 1 : 0) : -1;
}

// The label's text, or an empty text when there is none.
EMSCRIPTEN_KEEPALIVE const char* qv_node_text(const char* path) {
  if (!view().queries) return qv::app::answer({});
  return qv::app::answer(view().queries->text(path).value_or(""));
}

// The stored value as text, or an empty text when it is not stored.
EMSCRIPTEN_KEEPALIVE const char* qv_pref(const char* key) {
  if (!view().queries) return qv::app::answer({});
  const auto value = view().queries->pref(key);
  return qv::app::answer(value ? value->first : "");
}

// Stores a whole-number setting as the settings screens do (the tests choose the steering mode).
EMSCRIPTEN_KEEPALIVE int qv_set_pref_int(const char* key, int value) {
  if (!view().services) return 0;
  return view().services->prefs().setInt(key, value) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* qv_scene_name() {
  if (!view().queries) return qv::app::answer({});
  return qv::app::answer(view().queries->sceneName());
}

}  // extern "C"
