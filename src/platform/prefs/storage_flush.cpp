#include "platform/prefs/storage_flush.h"

namespace qv::prefs {

// SQLite has already synced the committed transaction to the file.
void flushStorage() {}

}  // namespace qv::prefs
