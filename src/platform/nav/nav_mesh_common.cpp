// The parts of NavMesh that do not touch the navigation library, for both backends.

#include "platform/log/log.h"
#include "platform/nav/nav_mesh.h"

namespace qv::nav {

// Detour is an incomplete type here. These defaults still compile because the deleter's call
// operator is only declared in the header and defined by the backend.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// Keeps settings_ and error_, so the reason for a failed build can still be read afterwards.
void NavMesh::clear() {
  detour_.reset();
  stats_ = {};
}

bool NavMesh::ready() const {
  return detour_ != nullptr;
}

bool NavMesh::startBuild(const NavInput& input, const NavBuildSettings& settings) {
  clear();
  settings_ = settings;
  // This also wipes the previous build's error; the input is checked only when the settings pass.
  error_ = validateSettings(settings);
  if (error_.empty()) error_ = validateInput(input);
  return error_.empty();
}

bool NavMesh::endBuild() const {
  if (error_.empty()) return true;
  log::errorf("navmesh build failed: {}", error_);
  return false;
}

std::vector<glm::vec3> NavMesh::findPath(const glm::vec3& start, const glm::vec3& end) const {
  return planPath(start, end).corners;
}

bool NavMesh::isReachable(const glm::vec3& start, const glm::vec3& end) const {
  return planPath(start, end).reachesEnd;
}

}  // namespace qv::nav
