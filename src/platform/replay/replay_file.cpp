/*
 * Saves and loads replay files and decides which run of a level is kept. keepIfBest ties it
 * together: it loads the kept run for the same handling, compares the two with betterRun, and
 * calls writeRecording if the new one wins or nothing usable was loaded. writeRecording and
 * loadRecording return their problems as text, which keepIfBest logs.
 */
#include "platform/replay/replay_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log/log.h"
#include "platform/prefs/corrupt_file.h"

namespace qv::replay {
namespace {

std::string systemError(const char* what, const std::filesystem::path& file) {
  return fmt::format("{} {}: {}", what, file.string(), std::strerror(errno));
}

// Writes every byte and flushes it to the disk before the rename makes it the file.
std::string writeDurably(const std::filesystem::path& file, const std::string& bytes) {
  // O_TRUNC drops what an interrupted write may have left in the temporary file.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return systemError("cannot create", file);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so the loop goes on from done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the call before anything was written, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The message is made before close, which could change errno.
      std::string e = systemError("cannot write", file);
      ::close(fd);
      return e;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    std::string e = systemError("cannot flush", file);
    ::close(fd);
    return e;
  }
  // close can still report a failed write, so its result counts.
  if (::close(fd) != 0) return systemError("cannot close", file);
  return "";
}

}  // namespace

std::filesystem::path bestRunPath(const std::filesystem::path& dataDir, int mission, int level) {
  return dataDir / "replays" / fmt::format("m{}_l{}.qvr", mission, level);
}

bool betterRun(const RunInfo& candidate, const RunInfo& kept) {
  // A negative count means not judged with stars, and then stars are ignored. 3 stars in 80 s beat
  // 2 stars in 60 s.
  if (candidate.stars >= 0 && kept.stars >= 0 && candidate.stars != kept.stars) {
    return candidate.stars > kept.stars;
  }
  if (candidate.completed != kept.completed) return candidate.completed;
  // Strictly less: on an equal time the kept run stays.
  return candidate.seconds < kept.seconds;
}

std::string writeRecording(const std::filesystem::path& file, const Recording& recording) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fmt::format("cannot create {}: {}", file.parent_path().string(), ec.message());
  std::filesystem::path temporary = file;
  // The same folder keeps both names on one filesystem, which rename needs to replace the file in
  // one step.
  temporary += ".tmp";
  if (std::string e = writeDurably(temporary, encode(recording)); !e.empty()) {
    std::filesystem::remove(temporary, ec);
    return e;
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return fmt::format("cannot replace {}: {}", file.string(), ec.message());
  }
  return "";
}

Loaded loadRecording(const std::filesystem::path& file, std::optional<std::uint32_t> handling) {
  Loaded out;
  std::ifstream in(file, std::ios::binary);
  if (!in) return out;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  Decoded d = decode(bytes);
  if (d.status == DecodeStatus::otherVersion) {
    out.message = fmt::format("{}: {}; not replayed", file.string(), d.message);
    return out;
  }
  if (d.status == DecodeStatus::damaged) {
    out.message = fmt::format("{} is damaged ({})", file.string(), d.message);
    // A failed move only lengthens the message; the caller still gets no recording.
    try {
      out.setAside = prefs::detail::moveAside(file, std::chrono::system_clock::now());
      out.message += fmt::format("; moved aside to {}", out.setAside.string());
    } catch (const std::exception& e) {
      out.message += fmt::format("; could not move it aside: {}", e.what());
    }
    return out;
  }
  if (handling && d.recording->info.handling != *handling) {
    out.message = fmt::format(
        "{} was recorded with another vehicle set (handling {:08x}, this car {:08x}); not replayed",
        file.string(), d.recording->info.handling, *handling);
    return out;
  }
  out.recording = std::move(d.recording);
  return out;
}

bool keepIfBest(const std::filesystem::path& dataDir, const Recording& run, std::string* error) {
  const std::filesystem::path file = bestRunPath(dataDir, run.info.mission, run.info.level);
  const Loaded kept = loadRecording(file, run.info.handling);
  if (!kept.message.empty()) log::warning(kept.message);
  // When nothing could be loaded, whatever the reason, the comparison is skipped and the run is
  // written.
  if (kept.recording && !betterRun(run.info, kept.recording->info)) return false;
  std::string e = writeRecording(file, run);
  if (e.empty()) return true;
  log::errorf("replay: {}", e);
  if (error != nullptr) *error = std::move(e);
  return false;
}

}  // namespace qv::replay
