#include "platform/render/gl_driver_pin.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define QV_LEAK_CHECKED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QV_LEAK_CHECKED_BUILD 1
#endif

#ifdef QV_LEAK_CHECKED_BUILD
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace qv::render {

#ifdef QV_LEAK_CHECKED_BUILD
namespace {

// The driver itself, and the GL/EGL dispatch libraries that hold its allocations too (they
// stay loaded anyway once epoxy has opened them, but not in a process that never drew).
bool holdsDriverMemory(const char* name) {
  return std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "/libEGL") != nullptr ||
         std::strstr(name, "/libGL") != nullptr;
}

int pinDriver(dl_phdr_info* info, std::size_t, void*) {
  const char* name = info->dlpi_name;
  if (name != nullptr && holdsDriverMemory(name)) {
    // RTLD_NOLOAD: only objects already mapped; the handle is deliberately never closed.
    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

}  // namespace

void keepGlDriverLoadedUnderSanitizers() {
  dl_iterate_phdr(pinDriver, nullptr);
}
#else
void keepGlDriverLoadedUnderSanitizers() {}
#endif

}  // namespace qv::render
