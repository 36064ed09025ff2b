#pragma once
// Date-time text in a culture's own patterns (see culture.h for the pattern letters).

#include "platform/clock/culture.h"
#include "platform/clock/date_time.h"

#include <string>
#include <string_view>

namespace qv::clock {

// Short date, a space, long time: "12/23/2026 7:05:09 PM" in en-US.
[[nodiscard]] std::string formatGeneral(const DateTime& at, const Culture& culture);
[[nodiscard]] std::string formatPattern(const DateTime& at, std::string_view pattern,
                                        const Culture& culture);

}  // namespace qv::clock
