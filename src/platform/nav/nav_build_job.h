#pragma once
// One navigation build on a worker thread. The job owns copies of its input and settings, so
// nothing the caller holds is touched while it runs; the finished mesh is handed over once,
// to be used from the taking thread only. Destroying a job waits for its worker. In the web
// build the worker is the page's navigation worker (web_nav_build_job.cpp); waiting for it
// builds on the main thread instead, since the main thread cannot block on a page worker.

#include "platform/nav/nav_build_settings.h"
#include "platform/nav/nav_input.h"
#include "platform/nav/nav_mesh.h"

#include <future>
#include <memory>

namespace qv::nav {

class NavBuildJob {
 public:
  // Starts the build. When no thread can be started it runs later, inside take().
  NavBuildJob(NavInput input, const NavBuildSettings& settings);
  ~NavBuildJob();
  NavBuildJob(const NavBuildJob&) = delete;
  NavBuildJob& operator=(const NavBuildJob&) = delete;

  // True once take() would not block on the worker.
  [[nodiscard]] bool done() const;
  void wait() const;
  // The built mesh (empty, with the reason in the log, when the build failed); waits for it
  // first. Call at most once.
  [[nodiscard]] NavMesh take();

 private:
#ifdef __EMSCRIPTEN__
  struct PageJob;
  std::unique_ptr<PageJob> page_;
#else
  std::future<NavMesh> result_;
#endif
};

}  // namespace qv::nav
