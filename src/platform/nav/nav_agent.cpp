/*
 * Walks an agent along a planned path, one time step per update(). Setters record the wanted
 * state; update() compares the destination with the point the current path was planned for,
 * queries the mesh when they differ too much, then moves along the corners. nextCorner_ marks the
 * progress: once it reaches the path's size the path is used up, which the arrival and replanning
 * tests build on.
 */
#include "platform/nav/nav_agent.h"

#include "platform/log/log.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace qv::nav {
namespace {

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

// Into (-pi, pi].
float wrapAngle(float angle) {
  const float twoPi = glm::two_pi<float>();
  angle = std::fmod(angle + glm::pi<float>(), twoPi);
  // fmod keeps the sign of its input, so results at or below 0 are lifted by a full turn: -pi
  // becomes 0, then 2 pi, and comes out as pi.
  if (angle <= 0.0f) angle += twoPi;
  return angle - glm::pi<float>();
}

}  // namespace

std::string validateAgentParams(const NavAgentParams& p) {
  const std::pair<const char*, float> values[] = {
      {"speed", p.speed},
      {"acceleration", p.acceleration},
      {"stoppingDistance", p.stoppingDistance},
      {"turnSpeed", p.turnSpeed},
      {"replanDistance", p.replanDistance},
      {"arriveTolerance", p.arriveTolerance},
  };
  for (const auto& [name, value] : values) {
    if (!std::isfinite(value) || value < 0.0f) {
      return fmt::format("nav agent {} = {} must be finite and not negative", name, value);
    }
  }
  return {};
}

NavAgent::NavAgent(const glm::vec3& position, const NavAgentParams& params)
    : position_(finite(position) ? position : glm::vec3(0.0f)) {
  if (!setParams(params)) log::warning("nav agent starts with the default parameters");
  if (!finite(position)) log::warning("nav agent start position is not finite; using the origin");
}

bool NavAgent::setParams(const NavAgentParams& params) {
  if (std::string problem = validateAgentParams(params); !problem.empty()) {
    log::warning(problem);
    return false;
  }
  params_ = params;
  return true;
}

bool NavAgent::setPosition(const glm::vec3& position) {
  if (!finite(position)) {
    log::warning("nav agent position ignored: not finite");
    return false;
  }
  position_ = position;
  currentSpeed_ = 0.0f;
  planned_ = false;
  path_.clear();
  nextCorner_ = 0;
  return true;
}

void NavAgent::setYaw(float yaw) {
  if (std::isfinite(yaw)) yaw_ = wrapAngle(yaw);
}

bool NavAgent::setDestination(const glm::vec3& destination) {
  if (!finite(destination)) {
    log::warning("nav agent destination ignored: not finite");
    return false;
  }
  // While a destination is already set, planned_ is left alone so that needsPlan() can judge how
  // far the point has moved.
  if (!hasDestination_) planned_ = false;
  hasDestination_ = true;
  destination_ = destination;
  return true;
}

void NavAgent::stop() {
  hasDestination_ = false;
  planned_ = false;
  pathReachesEnd_ = false;
  path_.clear();
  nextCorner_ = 0;
  currentSpeed_ = 0.0f;
}

bool NavAgent::arrived() const {
  return hasDestination_ && planned_ && pathReachesEnd_ && pathUsedUp() &&
         glm::distance(destination_, plannedFor_) <= params_.arriveTolerance;
}

bool NavAgent::destinationUnreachable() const {
  return hasDestination_ && planned_ && !pathReachesEnd_;
}

bool NavAgent::needsPlan() const {
  if (!hasDestination_) return false;
  if (!planned_) return true;
  // With the defaults 0.5 and 0.05, a drift of 0.3 leaves a path in use untouched but causes a new
  // plan once that path is used up.
  const float drift = glm::distance(destination_, plannedFor_);
  return drift > params_.replanDistance || (pathUsedUp() && drift > params_.arriveTolerance);
}

void NavAgent::plan(const NavMesh& mesh) {
  ++planCount_;
  // Set even when no path comes back: without it, an unreachable destination would be searched for
  // again on every update.
  planned_ = true;
  plannedFor_ = destination_;
  NavPath found = mesh.planPath(position_, destination_);
  path_ = std::move(found.corners);
  pathReachesEnd_ = found.reachesEnd;
  nextCorner_ = 0;
}

void NavAgent::update(float dt, const NavMesh& mesh) {
  // The negated comparison also turns away NaN.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  if (!hasDestination_ || !mesh.ready()) {
    currentSpeed_ = 0.0f;
    return;
  }
  if (needsPlan()) plan(mesh);
  advance(dt, mesh);
}

float NavAgent::remainingPathLength() const {
  if (pathUsedUp()) return 0.0f;
  float length = flatDistance(position_, path_[nextCorner_]);
  for (std::size_t i = nextCorner_ + 1; i < path_.size(); ++i) {
    length += flatDistance(path_[i - 1], path_[i]);
  }
  return length;
}

float NavAgent::stepSpeed(float dt, float remaining) {
  const float a = params_.acceleration;
  if (a <= 0.0f) {
    currentSpeed_ = params_.speed;
    return currentSpeed_;
  }
  // Brake so that the speed reaches zero at the stopping point, but never crawl forever.
  const float braking = std::max(std::sqrt(2.0f * a * remaining), a * dt);
  // With acceleration 4, 0.5 m left and dt 0.1, braking allows sqrt(2 * 4 * 0.5) = 2 m/s, and its
  // floor is 0.4 m/s.
  currentSpeed_ = std::min({params_.speed, currentSpeed_ + a * dt, braking});
  return currentSpeed_;
}

void NavAgent::advance(float dt, const NavMesh& mesh) {
  const float travel = remainingPathLength() - params_.stoppingDistance;
  if (pathUsedUp() || travel <= 0.0f) {
    nextCorner_ = path_.size();
    currentSpeed_ = 0.0f;
    return;
  }
  float step = std::min(stepSpeed(dt, travel) * dt, travel);
  const bool finishes = step >= travel;
  glm::vec3 heading(0.0f);
  while (step > 0.0f && !pathUsedUp()) {
    // One step may pass several corners: what is left after reaching one is spent on the next
    // segment.
    const glm::vec3& corner = path_[nextCorner_];
    const float toCorner = flatDistance(position_, corner);
    if (toCorner > 1e-6f) heading = corner - position_;
    if (toCorner <= step) {
      position_ = corner;
      step -= toCorner;
      ++nextCorner_;
    } else {
      const glm::vec3 flat(corner.x - position_.x, 0.0f, corner.z - position_.z);
      position_ += flat * (step / toCorner);
      step = 0.0f;
    }
  }
  // The agent halts stoppingDistance short of the last corner, so the path must be marked as used
  // up here for arrived() to hold.
  if (finishes) {
    nextCorner_ = path_.size();
    currentSpeed_ = 0.0f;
  }
  // Moving part of a segment changes x and z only, so the height comes from the mesh; if it finds
  // no point, y stays as it is.
  if (const auto ground = mesh.nearestPoint(position_)) position_.y = ground->y;
  turnToward(heading, dt);
}

void NavAgent::turnToward(const glm::vec3& direction, float dt) {
  if (std::hypot(direction.x, direction.z) < 1e-6f) return;
  const float target = std::atan2(direction.x, direction.z);
  if (params_.turnSpeed <= 0.0f) {
    yaw_ = target;
    return;
  }
  const float maxTurn = params_.turnSpeed * dt;
  // Wrapping the difference picks the shorter way round: from 3.0 to -3.0 the raw -6.0 becomes
  // about 0.28, so the agent turns across pi and not back through 0.
  yaw_ = wrapAngle(yaw_ + std::clamp(wrapAngle(target - yaw_), -maxTurn, maxTurn));
}

}  // namespace qv::nav
