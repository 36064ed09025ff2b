/*
 * Reads a mission's plan file on first request and keeps it in a static map for later calls. A
 * plan that fails to read throws before anything is stored, so the next request tries the file
 * again.
 */
#include "shipped_plans.h"

#include <map>
#include <stdexcept>
#include <variant>

#include "levelgen/mission_files.h"
#include "levelgen/plan_reader.h"

namespace qv::levels {

// The returned reference stays valid when other missions are added, because std::map does not move
// its elements.
const levelgen::MissionPlan& shippedPlan(int mission) {
  static std::map<int, levelgen::MissionPlan> plans;
  auto it = plans.find(mission);
  if (it == plans.end()) {
    auto read = levelgen::readPlanFile(levelgen::planPath(QV_SOURCE_DIR "/assets", mission));
    if (auto* errors = std::get_if<levelgen::PlanErrors>(&read)) {
      throw std::runtime_error(errors->messages.front());
    }
    it = plans.emplace(mission, std::get<levelgen::MissionPlan>(read)).first;
  }
  return it->second;
}

}  // namespace qv::levels
