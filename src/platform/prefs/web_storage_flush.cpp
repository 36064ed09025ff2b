// The web build's saves: the data folder is an IndexedDB-backed folder of Emscripten's file
// system (mounted by the page), whose changes reach IndexedDB only when synced. The page's
// qvFlushSaves queues one sync at a time and reports failures.

#include <emscripten.h>

#include "platform/prefs/storage_flush.h"

namespace qv::prefs {

void flushStorage() {
  EM_ASM({
    if (globalThis.qvFlushSaves) globalThis.qvFlushSaves();
  });
}

}  // namespace qv::prefs
