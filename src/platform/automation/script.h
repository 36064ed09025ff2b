#pragma once
// Input scripts for the headless runner: one command a line, '#' starts a comment (a whole word
// "#rrggbb" is a colour). Words are separated by blanks; "double quotes" keep blanks, with \" and
// \\ inside. Every command and expectation, with an example each, is in scriptHelp().

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qv::automation {

struct Command {
  int line = 0;
  std::string text;                // the line as written, for messages
  std::vector<std::string> words;  // the verb first
};

struct Script {
  std::string file;
  std::vector<Command> commands;
  std::vector<std::string> errors;  // "file:line: what is wrong"
  [[nodiscard]] bool ok() const { return errors.empty(); }
};

Script parseScript(const std::string& file, const std::string& text);
Script readScript(const std::string& path);

// Splits one line into words; nullopt with `error` set for an unterminated quote.
std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string& error);

// The longest wait or hold a script may ask for: an hour of game time, or as many frames.
inline constexpr double kMaxWaitSeconds = 3600.0;
inline constexpr double kMaxWaitFrames = 216000.0;

// "1.5s" -> seconds, "30f" -> frames, within the limits above; nullopt for anything else.
struct Duration {
  bool frames = false;
  double amount = 0.0;
};
std::optional<Duration> parseDuration(const std::string& word);

// "#rrggbb" -> its channels in 0..255; nullopt for anything else.
std::optional<std::array<float, 3>> parseColourText(const std::string& word);

// Every command and expectation with one example each, as `quorvale --script-help` prints it.
const char* scriptHelp();

}  // namespace qv::automation
