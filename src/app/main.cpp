// quorvale: the game, its headless runner and its preference tool.

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_services.h"
#include "app/options.h"
#include "platform/automation/script.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs_cli.h"

// Turns the command line into one of a few outcomes and returns its exit code. Bad arguments, an
// unwritable log file and an escaped exception give 2, with the reason on stderr; otherwise the
// preference tool or the game supplies the code. The help texts return before anything is opened,
// and a prefs command returns before a GameApp exists.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const qv::app::ParseResult parsed = qv::app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quorvale: %s\n%s", parsed.error.c_str(), qv::app::usage().c_str());
    return 2;
  }
  const qv::app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(qv::app::usage().c_str(), stdout);
    return 0;
  }
  if (options.scriptHelp) {
    std::fputs(qv::automation::scriptHelp(), stdout);
    return 0;
  }
  try {
    if (!options.prefsCommand.empty()) {
      // Raised before the command runs, so lesser log lines do not mix with its answers on a
      // terminal.
      qv::log::setStderrLevel(qv::log::Level::warning);
      return qv::prefs::runPrefsCommand(options.prefsCommand, qv::app::dataDirFor(options),
                                        std::cout, std::cerr);
    }
    if (!options.logFile.empty() && !qv::log::setFile(options.logFile)) {
      std::fprintf(stderr, "quorvale: cannot write the log file %s\n", options.logFile.c_str());
      return 2;
    }
    qv::app::GameApp app(options, argv[0]);
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvale: %s\n", e.what());
    return 2;
  }
}
