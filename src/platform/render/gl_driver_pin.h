#pragma once
// Under LeakSanitizer, Mesa's driver leaves a few hundred bytes behind when it is unloaded at
// shutdown, and the leak report then fails every GL test. Keeping the already-loaded driver
// (and the GL/EGL libraries around it) mapped until the process exits leaves those blocks
// reachable. Does nothing in normal builds.

namespace qv::render {

void keepGlDriverLoadedUnderSanitizers();

}  // namespace qv::render
