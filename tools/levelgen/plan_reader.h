#pragma once
// Reads a mission's level plan from JSON (comments allowed). Every problem is reported as
// "file: /json/pointer: what is wrong"; a plan with any problem is not returned.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "levelgen/level_plan.h"

namespace qv::levelgen {

struct PlanErrors {
  std::vector<std::string> messages;
};

// `source` names the text in the messages (usually its file name).
std::variant<MissionPlan, PlanErrors> parsePlan(const std::string& text, const std::string& source);
std::variant<MissionPlan, PlanErrors> readPlanFile(const std::filesystem::path& file);

}  // namespace qv::levelgen
