// level_drive: drives the levels of a plan in the bare physics and prints how each went.
//   level_drive assets/levels/mission1.json [LEVEL] [NAME=VALUE...]
// NAME=VALUE pairs change the standard car (wheelbase, mass, engineForce, topSpeedForwardKmh,
// maxSteerDeg, steeringSpeedDeg, frictionSlip), to see how much margin a route has.

#include <fmt/format.h>

#include <cstdlib>
#include <map>
#include <string>
#include <variant>

#include "bare_run.h"
#include "level_table.h"
#include "levelgen/plan_reader.h"

// Reads a level plan, adjusts a default VehicleSpec from the command line and sends the chosen
// levels through runBare, printing a verdict for each and then the number passed. Bad usage, an
// unreadable plan or an unknown car value ends it with status 2. Otherwise it returns 0 even when
// levels fail, so a caller has to read the printed lines.
int main(int argc, char** argv) {
  if (argc < 2) {
    fmt::print(stderr, "usage: level_drive PLAN.json [LEVEL]\n");
    return 2;
  }
  auto read = qv::levelgen::readPlanFile(argv[1]);
  if (auto* errors = std::get_if<qv::levelgen::PlanErrors>(&read)) {
    for (const auto& e : errors->messages) fmt::print(stderr, "{}\n", e);
    return 2;
  }
  const auto& plan = std::get<qv::levelgen::MissionPlan>(read);
  int only = 0;
  qv::vehicle::VehicleSpec handling;
  // The map points into handling, so writing through a knob changes the very spec that runBare
  // receives.
  const std::map<std::string, float*> knobs{
      {"wheelbase", &handling.wheelbase},      {"mass", &handling.mass},
      {"engineForce", &handling.engineForce},  {"topSpeedForwardKmh", &handling.topSpeedForwardKmh},
      {"maxSteerDeg", &handling.maxSteerDeg},  {"steeringSpeedDeg", &handling.steeringSpeedDeg},
      {"frictionSlip", &handling.frictionSlip}};
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    if (eq == std::string::npos) {
      // The last bare number wins; text that is not a number becomes 0, which selects every level.
      only = std::atoi(argv[i]);
      continue;
    }
    const auto knob = knobs.find(arg.substr(0, eq));
    if (knob == knobs.end()) {
      fmt::print(stderr, "unknown car value {}\n", arg.substr(0, eq));
      return 2;
    }
    *knob->second = std::strtof(arg.c_str() + eq + 1, nullptr);
  }
  int passed = 0;
  for (const auto& level : plan.levels) {
    if (only != 0 && level.number != only) continue;
    const float countdown =
        qv::levels::kCountdownSeconds[static_cast<std::size_t>(level.number - 1)];
    const auto r = qv::levels::runBare(plan, level, handling, countdown + 5.0f);
    // With a countdown of 25, parking at 24.9 with 3 hits passes, while 25.0 or a fourth hit
    // fails. The run gets 5 seconds more than the countdown, so a late arrival can still show its
    // time.
    const bool ok = r.parkedAt > 0.0f && r.parkedAt < countdown && r.hurdleHits < 4;
    passed += ok;
    fmt::print(
        "level {:2}: {} parked {:5.2f}/{:2.0f}s hits {} route {} end ({:.2f}, {:.2f}) {:.1f}deg "
        "{}\n",
        level.number, ok ? "ok  " : "FAIL", r.parkedAt, countdown, r.hurdleHits,
        r.routeDone ? "done" : "open", r.finalPosition.x, r.finalPosition.y, r.finalHeadingDeg,
        r.firstHit);
  }
  fmt::print("{} passed\n", passed);
  return 0;
}
