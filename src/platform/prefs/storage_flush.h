#pragma once
// Making committed writes durable beyond what the file system does by itself. On the desktop
// a committed SQLite transaction is already on disk; the web build's files live in memory and
// are copied to the browser's IndexedDB here.

namespace qv::prefs {

// Called after every committed write of the store.
void flushStorage();

}  // namespace qv::prefs
