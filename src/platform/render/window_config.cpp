/*
 * Applies the window switches to a WindowConfig, checking the size text before any of it is
 * stored.
 */
#include "platform/render/window_config.h"

#include <fmt/format.h>

#include <charconv>

namespace qv::render {
namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

bool parseSide(std::string_view text, int& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Trailing text is refused because end must reach the end: in "1280x720x2" the second side is
  // "720x2" and parsing stops after 720.
  return ec == std::errc() && end == text.data() + text.size() && out >= kMinSide &&
         out <= kMaxSide;
}

}  // namespace

bool parseWindowSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  if (!parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h)) return false;
  // Stored only once both sides are good, so a failure leaves the caller's size as it was.
  width = w;
  height = h;
  return true;
}

// Switches apply in order, so the later of --fullscreen and --windowed wins, and those before a
// bad --size stay applied.
bool applyWindowArguments(std::span<const std::string_view> args, WindowConfig& config,
                          std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--size") {
      if (i + 1 >= args.size()) {
        error = "--size needs a value such as 1280x720";
        return false;
      }
      // Steps past the value so the loop does not read it as a switch.
      const std::string_view value = args[++i];
      if (!parseWindowSize(value, config.width, config.height)) {
        error = fmt::format("--size '{}' is not WIDTHxHEIGHT with sides from {} to {}", value,
                            kMinSide, kMaxSide);
        return false;
      }
    } else if (arg == "--fullscreen") {
      config.fullscreen = true;
    } else if (arg == "--windowed") {
      config.fullscreen = false;
    } else if (arg == "--no-vsync") {
      config.vsync = false;
    } else if (arg == "--gles") {
      config.gles = true;
    }
  }
  return true;
}

}  // namespace qv::render
