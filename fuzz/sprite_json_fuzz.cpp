// Any text as a sprite description: a description or a clear error, never a crash; what
// parses must rasterize.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/raster/raster_error.h"
#include "platform/raster/sprite_json.h"
#include "platform/raster/sprite_rasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto desc = qv::raster::spriteFromJsonText(text, "fuzz");
    (void)qv::raster::rasterizeSprite(desc, 24, 24);
  } catch (const qv::raster::RasterError&) {
  }
  return 0;
}
