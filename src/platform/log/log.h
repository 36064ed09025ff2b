#pragma once
// The platform log: every diagnostic line of the game and the platform goes through here.
// Lines go to stderr (from a minimum level), optionally to a file, and to any attached sink.
// Safe to call from any thread (background scene loading logs too).

#include <fmt/format.h>

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qv::log {

enum class Level { debug, info, warning, error };

std::string_view levelName(Level level);

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void write(Level level, std::string_view line) = 0;
};

// Keeps the lines written while attached; tests and the script runner read them. A sink that
// stays attached for a whole run keeps only the newest `maxLines`, so a long run's memory stays
// flat. Indices count every line ever written, kept or not, so a remembered size() still marks
// the same place in the log.
class CaptureSink final : public Sink {
 public:
  static constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

  explicit CaptureSink(std::size_t maxLines = kUnlimited);
  ~CaptureSink() override;
  CaptureSink(const CaptureSink&) = delete;
  CaptureSink& operator=(const CaptureSink&) = delete;

  void write(Level level, std::string_view line) override;
  // The lines still kept, oldest first.
  [[nodiscard]] std::vector<std::string> lines() const;
  // Lines written since attached or cleared, including any no longer kept.
  [[nodiscard]] std::size_t size() const;
  // True when a kept line written at or after index `from` contains `text`.
  [[nodiscard]] bool contains(std::string_view text, std::size_t from = 0) const;
  // How many kept lines contain `text`.
  [[nodiscard]] std::size_t count(std::string_view text) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::size_t maxLines_;
  std::size_t dropped_ = 0;  // lines written but no longer kept
  std::deque<std::string> lines_;
};

void write(Level level, std::string_view line);
inline void debug(std::string_view line) {
  write(Level::debug, line);
}
inline void info(std::string_view line) {
  write(Level::info, line);
}
inline void warning(std::string_view line) {
  write(Level::warning, line);
}
inline void error(std::string_view line) {
  write(Level::error, line);
}

template <typename... Args>
void infof(fmt::format_string<Args...> f, Args&&... args) {
  info(fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void warningf(fmt::format_string<Args...> f, Args&&... args) {
  warning(fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void errorf(fmt::format_string<Args...> f, Args&&... args) {
  error(fmt::format(f, std::forward<Args>(args)...));
}

void addSink(Sink* sink);
void removeSink(Sink* sink);
// Lines below this level are not printed on stderr (sinks and the file get every line).
void setStderrLevel(Level level);
// Appends every line to `path`; an empty path closes the file. Returns false if it cannot open.
bool setFile(const std::string& path);

}  // namespace qv::log
