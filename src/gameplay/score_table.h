#pragma once
// The result figures and rewards of the twenty levels, keyed by the level number and shared by
// every mission. The figures are fixed texts: they do not depend on the time left or the hits
// taken. In every row but level 2 the total is the sum of the other three; level 2 shows and
// pays 205, as it always has.

#include <cstdint>
#include <string_view>

namespace quorvale {

struct LevelScore {
  std::string_view time;
  std::string_view bonus;
  std::string_view rewardHit;
  std::string_view total;
  std::int32_t reward;  // coins added to "MyGold" when the level is completed
};

// Row of `level` (1..20); null for any other number.
const LevelScore* levelScore(std::int32_t level);

}  // namespace quorvale
