/*
 * Reads the command line into an Options value, or stops at the first mistake with a message for
 * the user. parseOptions walks the words once: switches are set on the spot, while a flag found by
 * takesValue hands the next word to applyValue, which checks and stores it. A repeated flag
 * overwrites its earlier value. Options may be partly filled when an error is returned, so callers
 * must test the error first.
 */
#include "app/options.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include "platform/compat/from_chars.h"

#include "gameplay/level_table.h"

namespace qv::app {
namespace {

// The whole text must be the number: "12x" stops at the x, short of the end, and fails.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const auto [ptr, ec] = qv::fromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2",
// which parseNumber refuses. Both sides must lie within 64 to 16384. The outputs are written
// before the range test, so after a false result they may hold refused values.
bool parseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 64 &&
         h >= 64 && w <= 16384 && h <= 16384;
}

// The garage's vehicles, counted from 0 on the command line.
constexpr int kGarageVehicles = 6;

// Flags that take a value, and how to store it. Returns an error or "".
std::string applyValue(Options& o, const std::string& flag, const std::string& value) {
  // An empty value would mean "the default" for most flags: a typo that must not pass.
  if (value.empty()) return flag + " needs a value, not an empty word";
  // Text values are stored as given; whether a file, folder or scene exists is not checked here.
  if (flag == "--data-dir")
    o.dataDir = value;
  else if (flag == "--replay")
    o.replay = value;
  else if (flag == "--scene")
    o.scene = value;
  else if (flag == "--script")
    o.script = value;
  else if (flag == "--screenshot")
    o.screenshot = value;
  else if (flag == "--assets")
    o.assets = value;
  else if (flag == "--log-file")
    o.logFile = value;
  else if (flag == "--frame-stats")
    o.frameStats = value;
  else if (flag == "--frames") {
    long n = 0;
    // Zero is accepted. Parsing into a local keeps the option unset when the number is refused.
    if (!parseNumber(value, n) || n < 0) return "--frames takes a whole number of frames";
    o.frames = n;
  } else if (flag == "--dt") {
    double dt = 0.0;
    // The finite test is needed for NaN, which compares false with both bounds and would otherwise
    // pass the range check.
    if (!parseNumber(value, dt) || !std::isfinite(dt) || dt < 0.001 || dt > 0.1) {
      return fmt::format("--dt takes seconds from 0.001 to 0.1, not {}", value);
    }
    o.dt = dt;
  } else if (flag == "--size") {
    if (!parseSize(value, o.width, o.height)) return "--size takes WIDTHxHEIGHT, e.g. 1280x720";
  } else if (flag == "--ads") {
    if (value != "house" && value != "off") return "--ads takes house or off";
    o.ads = value;
  } else if (flag == "--level") {
    int n = 0;
    if (!parseNumber(value, n) || n < 1 || n > quorvale::kTableLevels) {
      return fmt::format("--level takes a level from 1 to {}, not {}", quorvale::kTableLevels,
                         value);
    }
    o.level = n;
  } else if (flag == "--vehicle") {
    int n = 0;
    // The upper bound is exclusive: with 6 vehicles, 5 is the last one accepted and the one the
    // message names.
    if (!parseNumber(value, n) || n < 0 || n >= kGarageVehicles) {
      return fmt::format("--vehicle takes a garage vehicle from 0 to {}, not {}",
                         kGarageVehicles - 1, value);
    }
    o.vehicle = n;
  } else {
    // Reached only when takesValue lists a flag that has no branch above.
    return "unknown option " + flag;
  }
  return {};
}

// This list must match the branches of applyValue: a flag left out here is reported as unknown by
// parseOptions and never gets there.
bool takesValue(const std::string& flag) {
  static const char* const flags[] = {"--data-dir",    "--scene",    "--script", "--screenshot",
                                      "--assets",      "--log-file", "--frames", "--dt",
                                      "--size",        "--ads",      "--level",  "--vehicle",
                                      "--frame-stats", "--replay"};
  for (const char* f : flags) {
    if (flag == f) return true;
  }
  return false;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  std::size_t i = 0;
  // The word counts only in first place. It is pushed as a marker so that prefsCommand is
  // non-empty and the loop starts collecting the command's words.
  if (!args.empty() && args[0] == "prefs") {
    o.prefsCommand.push_back("prefs");
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Words starting with two dashes still go on to the option checks, which lets --data-dir
    // accompany a prefs command. A single dash is collected, so -5 can be the value in "prefs set
    // KEY int -5".
    if (!o.prefsCommand.empty() && a.rfind("--", 0) != 0) {
      o.prefsCommand.push_back(a);
      continue;
    }
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--script-help") {
      o.scriptHelp = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (takesValue(a)) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return r;
      }
      r.error = applyValue(o, a, args[++i]);
      if (!r.error.empty()) return r;
    } else {
      r.error = "unknown option " + a;
      return r;
    }
  }
  // Checked after the loop, so --headless may stand before or after --replay.
  if (!o.replay.empty() && !o.headless) {
    r.error = "--replay re-simulates a recorded run headless: add --headless";
    return r;
  }
  // Removes the marker: "prefs get KEY" leaves get and KEY for the tool. If nothing is left, the
  // first argument is what still tells a bare "prefs" from an ordinary start.
  if (!o.prefsCommand.empty()) o.prefsCommand.erase(o.prefsCommand.begin());
  if (o.prefsCommand.empty() && !args.empty() && args[0] == "prefs") {
    r.error = "prefs needs a command: list, get, set or reset";
  }
  return r;
}

// Printed to stdout for --help and to stderr after an error. The text is kept by hand, so a new
// flag or a changed default has to be entered here too.
std::string usage() {
  return "usage: quorvale [options]\n"
         "       quorvale prefs list | get KEY | set KEY int|float|string VALUE | reset\n"
         "options:\n"
         "  --headless            run without a window or sound (tests, automation)\n"
         "  --data-dir DIR        where the saved game lives (default: $XDG_DATA_HOME/quorvale)\n"
         "  --scene NAME          start in this scene instead of the splash\n"
         "  --level N             with a mission scene: start at level N\n"
         "  --vehicle I           with a mission scene: drive vehicle I (from 0)\n"
         "  --script FILE         play an input script (headless)\n"
         "  --script-help         list every script command and expectation\n"
         "  --frames N            stop after N frames\n"
         "  --dt SECONDS          frame time of headless runs (default 1/60)\n"
         "  --screenshot FILE     save a picture of the last frame (PNG)\n"
         "  --size WxH            window size (default 1280x720)\n"
         "  --fullscreen          start fullscreen (F11 toggles)\n"
         "  --ads house|off       house ads drawn by the game, or none\n"
         "  --assets DIR          scene files folder (default: found automatically)\n"
         "  --log-file FILE       also write the log to FILE\n"
         "  --frame-stats FILE    write each frame's time and phases, and the worst frames\n"
         "  --replay FILE         with --headless: re-simulate a recorded run and print where\n"
         "                        the car ended (the saved game is not touched)\n";
}

}  // namespace qv::app
