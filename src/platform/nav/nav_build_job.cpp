#include "platform/nav/nav_build_job.h"

#include "platform/log/log.h"

#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

namespace qv::nav {
namespace {

NavMesh buildMesh(const NavInput& input, const NavBuildSettings& settings) {
  NavMesh mesh;
  (void)mesh.build(input, settings);  // a failure leaves the mesh empty and is logged
  return mesh;
}

}  // namespace

NavBuildJob::NavBuildJob(NavInput input, const NavBuildSettings& settings) {
  auto work = [input = std::move(input), settings] { return buildMesh(input, settings); };
  try {
    result_ = std::async(std::launch::async, work);  // a copy: the fallback still needs `work`
  } catch (const std::system_error& e) {
    log::warningf("navigation: no worker thread ({}); the walkable ground is built on demand",
                  e.what());
    result_ = std::async(std::launch::deferred, std::move(work));
  }
}

NavBuildJob::~NavBuildJob() {
  // The worker must be over before its result slot goes; a deferred build never started.
  if (result_.valid() && result_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
    result_.wait();
}

bool NavBuildJob::done() const {
  return !result_.valid() ||
         result_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

void NavBuildJob::wait() const {
  if (result_.valid()) result_.wait();
}

NavMesh NavBuildJob::take() {
  if (!result_.valid()) return {};
  try {
    return result_.get();
  } catch (const std::exception& e) {
    log::errorf("navigation: building the walkable ground failed: {}", e.what());
    return {};
  }
}

}  // namespace qv::nav
