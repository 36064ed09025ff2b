#pragma once
// The executable's command line.
//   quorvale [--headless] [--data-dir DIR] [--scene NAME] [--script FILE] [--frames N]
//            [--dt SECONDS] [--screenshot FILE] [--size WxH] [--fullscreen] [--ads house|off]
//            [--level N] [--vehicle I] [--assets DIR] [--log-file FILE] [--frame-stats FILE]
//   quorvale --headless --replay FILE
//   quorvale prefs list|get KEY|set KEY int|float|string VALUE|reset [--data-dir DIR]

#include <optional>
#include <string>
#include <vector>

namespace qv::app {

struct Options {
  bool headless = false;
  std::string dataDir;  // empty: the user's data directory
  std::string scene;    // empty: the first scene of the list (the splash)
  std::string script;
  std::optional<long> frames;
  double dt = 1.0 / 60.0;  // headless frame time
  std::string screenshot;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string ads;  // empty: house ads in a windowed run, none headless
  std::optional<int> level;
  std::optional<int> vehicle;
  std::string assets;  // empty: found beside the executable or in the source tree
  std::string logFile;
  std::string frameStats;  // non-empty: each frame's times are written there at the end
  std::string replay;      // a recorded run to re-simulate headless (in a throwaway data folder)
  std::vector<std::string> prefsCommand;  // non-empty: run "quorvale prefs ..." and exit
  bool help = false;
  bool scriptHelp = false;  // --script-help: the input script language
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: bad arguments (exit code 2)
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace qv::app
