#pragma once
// One animal walking the navigation mesh toward a destination the game may move every frame.
//
// setDestination only records the point; update() plans, at most once per call, when the
// destination is new, has moved more than replanDistance from the point the current path was
// planned for, or the path is used up while the destination has drifted more than
// arriveTolerance from it. Between those, the agent follows its path and costs no query but
// one ground-height lookup per update.
//
// Speeds are measured on the ground plane; y follows the walkable surface. Yaw is the heading
// about +y: 0 faces +z and it grows toward +x (the model turned by angleAxis(yaw, up)).

#include "platform/nav/nav_mesh.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace qv::nav {

struct NavAgentParams {
  float speed = 3.0f;             // m/s
  float acceleration = 0.0f;      // m/s², also used to brake; 0 reaches full speed at once
  float stoppingDistance = 0.1f;  // stops this far along the path before its end
  float turnSpeed = 10.0f;        // rad/s; 0 turns at once
  float replanDistance = 0.5f;    // a destination moved farther than this is re-planned at once
  float arriveTolerance = 0.05f;  // drift of the destination still counted as arrived
};

// Empty when usable; otherwise the first parameter that is out of range.
std::string validateAgentParams(const NavAgentParams& params);

class NavAgent {
 public:
  // Invalid params are replaced by the defaults, with a warning in the log.
  explicit NavAgent(const glm::vec3& position = glm::vec3(0.0f), const NavAgentParams& params = {});

  // False (and nothing changes) when a value is out of range or not finite.
  bool setParams(const NavAgentParams& params);
  bool setPosition(const glm::vec3& position);  // teleports; drops the current path
  void setYaw(float yaw);
  bool setDestination(const glm::vec3& destination);
  void stop();  // forgets the destination and halts at once
  // The next update plans afresh, say after the mesh was rebuilt under the agent.
  void requestReplan() { planned_ = false; }

  // Plans if needed and moves for dt seconds; a dt of 0 (paused game) or below moves nothing.
  // On a mesh that is not ready (still being built) the agent stands and keeps its destination,
  // to plan for it on the first update with a ready mesh.
  void update(float dt, const NavMesh& mesh);

  [[nodiscard]] const glm::vec3& position() const { return position_; }
  [[nodiscard]] float yaw() const { return yaw_; }
  [[nodiscard]] float currentSpeed() const { return currentSpeed_; }
  [[nodiscard]] const NavAgentParams& params() const { return params_; }
  [[nodiscard]] bool hasDestination() const { return hasDestination_; }
  [[nodiscard]] const glm::vec3& destination() const { return destination_; }
  // Standing at the end of a path that reaches the destination.
  [[nodiscard]] bool arrived() const;
  // The last plan found no way all the way there: the agent heads for, or waits at, the
  // closest point it can reach (or stands still when there was no path at all).
  [[nodiscard]] bool destinationUnreachable() const;
  [[nodiscard]] const std::vector<glm::vec3>& path() const { return path_; }
  // Number of path queries run so far; setDestination in a loop must not drive it up.
  [[nodiscard]] std::size_t planCount() const { return planCount_; }

 private:
  [[nodiscard]] bool pathUsedUp() const { return nextCorner_ >= path_.size(); }
  [[nodiscard]] bool needsPlan() const;
  void plan(const NavMesh& mesh);
  [[nodiscard]] float remainingPathLength() const;
  [[nodiscard]] float stepSpeed(float dt, float remaining);
  void advance(float dt, const NavMesh& mesh);
  void turnToward(const glm::vec3& direction, float dt);

  NavAgentParams params_;
  glm::vec3 position_;
  float yaw_ = 0.0f;
  float currentSpeed_ = 0.0f;

  bool hasDestination_ = false;
  glm::vec3 destination_{0.0f};
  bool planned_ = false;  // path_ belongs to plannedFor_
  glm::vec3 plannedFor_{0.0f};
  bool pathReachesEnd_ = false;
  std::vector<glm::vec3> path_;
  std::size_t nextCorner_ = 0;
  std::size_t planCount_ = 0;
};

}  // namespace qv::nav
