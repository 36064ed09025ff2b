// level_drive: drives the levels of a plan in the bare physics and prints how each went.
//   level_drive assets/levels/mission1.json [LEVEL]

#include <fmt/format.h>

#include <cstdlib>
#include <variant>

#include "bare_run.h"
#include "level_table.h"
#include "levelgen/plan_reader.h"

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
  const int only = argc > 2 ? std::atoi(argv[2]) : 0;
  int passed = 0;
  for (const auto& level : plan.levels) {
    if (only != 0 && level.number != only) continue;
    const float countdown = qv::levels::kCountdownSeconds[static_cast<std::size_t>(level.number - 1)];
    const auto r = qv::levels::runBare(plan, level, {}, countdown + 5.0f);
    const bool ok = r.parkedAt > 0.0f && r.parkedAt < countdown && r.hurdleHits < 4;
    passed += ok;
    fmt::print("level {:2}: {} parked {:5.2f}/{:2.0f}s hits {} route {} end ({:.2f}, {:.2f}) {:.1f}deg {}\n",
               level.number, ok ? "ok  " : "FAIL", r.parkedAt, countdown, r.hurdleHits,
               r.routeDone ? "done" : "open", r.finalPosition.x, r.finalPosition.y,
               r.finalHeadingDeg, r.firstHit);
  }
  fmt::print("{} passed\n", passed);
  return 0;
}
