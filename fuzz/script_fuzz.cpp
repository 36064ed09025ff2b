// Any text as an input script: parse errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto script = qv::automation::parseScript("f.txt", text);
  return static_cast<int>(script.commands.size() * 0);
}
