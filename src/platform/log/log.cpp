/*
 * Sends each line to stderr, the file and the attached sinks under one shared lock, so lines from
 * different threads never interleave. CaptureSink attaches itself for its whole lifetime and
 * guards its lines with a second lock of its own, so reading them does not hold up the log.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace qv::log {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<Sink*> sinks;
  Level stderrLevel = Level::info;
  std::ofstream file;
};

// Built on first use, so logging works even from other static constructors.
LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

std::string_view levelName(Level level) {
  switch (level) {
    case Level::debug:
      return "debug";
    case Level::info:
      return "info";
    case Level::warning:
      return "warning";
    case Level::error:
      return "error";
  }
  return "info";
}

void write(Level level, std::string_view line) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (level >= s.stderrLevel) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(levelName(level).size()),
                 levelName(level).data(), static_cast<int>(line.size()), line.data());
  }
  if (s.file.is_open()) {
    s.file << '[' << levelName(level) << "] " << line << '\n';
    s.file.flush();
  }
  // Sinks run with the log's lock held. A sink that logs, or adds or removes a sink, from its
  // write() would deadlock.
  for (Sink* sink : s.sinks) sink->write(level, line);
}

void addSink(Sink* sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(sink);
}

void removeSink(Sink* sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  std::erase(s.sinks, sink);
}

void setStderrLevel(Level level) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

bool setFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // The old file is closed first, so if the new path fails to open, no file is written at all.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

CaptureSink::CaptureSink(std::size_t maxLines) : maxLines_(maxLines) {
  addSink(this);
}
CaptureSink::~CaptureSink() {
  // Waits for a write in progress, so no thread is still using this sink afterwards.
  removeSink(this);
}

void CaptureSink::write(Level /*level*/, std::string_view line) {
  std::lock_guard lock(mutex_);
  if (maxLines_ == 0) {
    ++dropped_;
    return;
  }
  if (lines_.size() == maxLines_) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.emplace_back(line);
}

std::vector<std::string> CaptureSink::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

std::size_t CaptureSink::size() const {
  std::lock_guard lock(mutex_);
  return dropped_ + lines_.size();
}

bool CaptureSink::contains(std::string_view text, std::size_t from) const {
  std::lock_guard lock(mutex_);
  // Turns a whole-log index into a position in the deque. With 10 lines dropped, from = 12 starts
  // at position 2, and from = 4 starts at the oldest line kept.
  for (std::size_t i = from > dropped_ ? from - dropped_ : 0; i < lines_.size(); ++i) {
    if (lines_[i].find(text) != std::string::npos) return true;
  }
  return false;
}

std::size_t CaptureSink::count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  std::size_t found = 0;
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) ++found;
  }
  return found;
}

// Numbering restarts at 0, so a size() remembered from before no longer marks the same place.
void CaptureSink::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  dropped_ = 0;
}

}  // namespace qv::log
