#pragma once
// Whether work may be handed to a worker thread with std::async(std::launch::async). The web
// build runs without threads, and there libc++'s async, failing to start its thread, throws and
// leaves behind a task whose destruction waits for it forever: callers run the work deferred
// instead of trying.

namespace qv {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

}  // namespace qv
