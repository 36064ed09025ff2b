// Any text as a stored date: a date or the earliest one, never a crash; what parses must
// format and parse back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/clock/culture.h"
#include "platform/clock/date_format.h"
#include "platform/clock/date_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& culture : qv::clock::knownCultures()) {
    const auto parsed = qv::clock::parseLenient(text, culture);
    if (!parsed) continue;
    const auto again = qv::clock::parseLenient(qv::clock::formatGeneral(*parsed, culture), culture);
    if (!again || *again != *parsed) std::abort();
  }
  return 0;
}
