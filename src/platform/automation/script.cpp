/*
 * Turns script text into checked commands. readScript() loads a file and passes its text to
 * parseScript(), which splits each line with splitWords() and tests the words with checkCommand();
 * lines that pass become commands and the others become errors. The check covers word counts,
 * durations, colours and fixed keywords, so the runner can rely on those. Other numeric arguments,
 * such as the one for `tilt`, are left for the runner to parse.
 */
#include "platform/automation/script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include "platform/compat/from_chars.h"

namespace qv::automation {
namespace {

// Verb (with its first word for "expect" and "key") -> allowed word counts, verb included.
struct Shape {
  std::size_t minWords;
  std::size_t maxWords;
};

// A command has to be listed here to be accepted at all. The counts include the verb and, for
// `expect`, its second word, so `expect text PATH WORDS` is 4.
const std::map<std::string, Shape>& shapes() {
  static const std::map<std::string, Shape> table = {
      {"wait", {2, 2}},
      {"tap", {2, 2}},
      {"press", {2, 2}},
      {"release", {2, 2}},
      {"hold", {3, 3}},
      {"key", {3, 3}},
      {"tilt", {2, 2}},
      {"call", {3, 4}},
      {"load", {2, 2}},
      {"screenshot", {2, 2}},
      {"expect shown", {3, 3}},
      {"expect hidden", {3, 3}},
      {"expect text", {4, 4}},
      {"expect pref", {5, 5}},
      {"expect absent-pref", {3, 3}},
      {"expect log", {3, 3}},
      {"expect scene", {3, 3}},
      {"expect near", {7, 7}},
      {"drag", {5, 5}},
      {"reset", {2, 2}},
      {"log-mark", {1, 1}},
      {"expect log-since-mark", {3, 3}},
      {"expect sound", {4, 4}},
      {"expect sound-count", {4, 4}},
      {"expect opened", {3, 3}},
      {"expect shared", {3, 3}},
      {"expect fill", {5, 5}},
      {"expect colour", {5, 5}},
      {"expect sprite", {4, 4}},
      {"expect rect", {8, 8}},
      {"expect interactable", {3, 3}},
      {"expect not-interactable", {3, 3}},
      {"expect count", {4, 4}},
  };
  return table;
}

std::string shapeKey(const std::vector<std::string>& words) {
  // A lone `expect` keeps its bare name, which is not in the table, and so is reported as an
  // unknown command.
  if (words[0] == "expect" && words.size() > 1) return "expect " + words[1];
  return words[0];
}

std::optional<std::string> checkCommand(const std::vector<std::string>& w) {
  const auto it = shapes().find(shapeKey(w));
  if (it == shapes().end()) return "unknown command " + shapeKey(w);
  // This has to come before the checks below, which index words by position and count on them
  // being there.
  if (w.size() < it->second.minWords || w.size() > it->second.maxWords) {
    return "wrong number of words for " + it->first;
  }
  if (w[0] == "wait" && !parseDuration(w[1])) {
    return fmt::format("expected a duration like 1.5s (at most {}s) or 30f (at most {}f)",
                       kMaxWaitSeconds, kMaxWaitFrames);
  }
  // Unlike `wait`, `hold` takes seconds only, so a valid frame count such as 30f is refused too.
  if (w[0] == "hold" && (!parseDuration(w[2]) || parseDuration(w[2])->frames)) {
    return fmt::format("expected a duration in seconds like 2s (at most {}s)", kMaxWaitSeconds);
  }
  if (w[0] == "key" && w[1] != "down" && w[1] != "up" && w[1] != "tap") {
    return "expected key down|up|tap NAME";
  }
  if (shapeKey(w) == "expect pref" && w[3] != "int" && w[3] != "float" && w[3] != "string") {
    return "expected a type int, float or string";
  }
  if (w[0] == "reset" && w[1] != "sounds") return "expected reset sounds";
  if (shapeKey(w) == "expect sound" && w[3] != "playing" && w[3] != "stopped" && w[3] != "heard" &&
      w[3] != "silent") {
    return "expected playing, stopped, heard or silent";
  }
  if (shapeKey(w) == "expect colour" && !parseColourText(w[3])) {
    return "expected a colour like #ff8800";
  }
  // The unit may be left out: 0.5 is checked as 0.5s. A frame count does not get through, since
  // 30f becomes 30fs, which is not a number before the unit. The runner applies the same rule when
  // it reads the word.
  if (w[0] == "drag" && !parseDuration(w[4].back() == 's' ? w[4] : w[4] + "s")) {
    return fmt::format("expected seconds like 0.5s (at most {}s)", kMaxWaitSeconds);
  }
  return std::nullopt;
}

// "#rrggbb" as a whole word is a colour, not the start of a comment.
bool startsColourWord(const std::string& line, std::size_t at) {
  // The hash and six digits take 7 characters, and a blank or the end of the line has to follow:
  // #ff8800 is a word, while #ff8800x starts a comment.
  const std::size_t end = at + 7;
  if (end > line.size() ||
      (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')) {
    return false;
  }
  return parseColourText(line.substr(at, 7)).has_value();
}

}  // namespace

std::optional<std::vector<std::string>> splitWords(const std::string& line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    // The carriage return counts as a blank because scripts are read in binary mode, where CRLF
    // line ends keep it.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // Tested only where a word begins, so a '#' inside a word or inside quotes is ordinary text.
    if (line[i] == '#' && !startsColourWord(line, i)) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash makes the next character literal, whichever it is: \" gives a quote and \n a
        // plain n.
        if (c == '\\' && i < line.size()) {
          word += line[i++];
        } else {
          word += c;
        }
      }
      if (!closed) {
        error = "unterminated quote";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        word += line[i++];
    }
    // An empty pair of quotes also gets here and counts as an empty word.
    words.push_back(std::move(word));
  }
  return words;
}

// #ff8800 gives 255, 136 and 0, not values from 0 to 1. Each pair has to be used up entirely, so
// #fg0000 is refused although its first digit reads as hex.
std::optional<std::array<float, 3>> parseColourText(const std::string& word) {
  if (word.size() != 7 || word[0] != '#') return std::nullopt;
  std::array<float, 3> rgb{};
  for (std::size_t i = 0; i < 3; ++i) {
    int value = 0;
    const char* begin = word.data() + 1 + i * 2;
    const auto [ptr, ec] = std::from_chars(begin, begin + 2, value, 16);
    if (ec != std::errc() || ptr != begin + 2) return std::nullopt;
    rgb[i] = static_cast<float>(value);
  }
  return rgb;
}

std::optional<Duration> parseDuration(const std::string& word) {
  if (word.size() < 2) return std::nullopt;
  const char unit = word.back();
  if (unit != 's' && unit != 'f') return std::nullopt;
  double amount = 0.0;
  const char* begin = word.data();
  // Leaves out the unit, so the number has to end exactly where the unit starts.
  const char* end = word.data() + word.size() - 1;
  const auto [ptr, ec] = qv::fromChars(begin, end, amount);
  if (ec != std::errc() || ptr != end || !std::isfinite(amount) || amount < 0.0)
    return std::nullopt;
  // Frames come whole: 1.5f is refused while 1.5s is fine. The limits just below are inclusive.
  if (unit == 'f' && amount != std::floor(amount)) return std::nullopt;
  if (amount > (unit == 'f' ? kMaxWaitFrames : kMaxWaitSeconds)) return std::nullopt;
  return Duration{unit == 'f', amount};
}

// Carries on after a bad line, so one pass collects the errors of the whole script. Blank and
// comment lines still count towards the line numbers.
Script parseScript(const std::string& file, const std::string& text) {
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string error;
    auto words = splitWords(line, error);
    if (!words) {
      script.errors.push_back(fmt::format("{}:{}: {}", file, number, error));
      continue;
    }
    if (words->empty()) continue;
    if (auto problem = checkCommand(*words)) {
      script.errors.push_back(fmt::format("{}:{}: {}", file, number, *problem));
      continue;
    }
    script.commands.push_back({number, line, std::move(*words)});
  }
  return script;
}

Script readScript(const std::string& path) {
  std::error_code ec;
  // Tested before opening, because on Linux a folder can be opened as a stream and fails only when
  // read, which would look like an empty script. A path that does not exist is not a folder and
  // fails at the open below.
  if (std::filesystem::is_directory(path, ec)) {
    Script s;
    s.file = path;
    s.errors.push_back(path + ": is a folder, not a script");
    return s;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Script s;
    s.file = path;
    s.errors.push_back(path + ": cannot open the script");
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseScript(path, text.str());
}

}  // namespace qv::automation
