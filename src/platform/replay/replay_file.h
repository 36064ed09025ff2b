#pragma once
// The best run of each level, kept as <data folder>/replays/m<mission>_l<level>.qvr.
//
// - Written to "<file>.tmp", flushed to disk and renamed over the file, so a game killed while
//   writing leaves the previous best intact.
// - A file that is not a readable replay (damaged, cut short) is moved aside as
//   "<file>.corrupt-<time>", the way a damaged save is, and reads as no recording.
// - A file of another format version, or one recorded with other handling than the car the
//   caller is about to drive, is refused with a message and left where it is (a better run
//   replaces it).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/replay/replay_format.h"

namespace qv::replay {

std::filesystem::path bestRunPath(const std::filesystem::path& dataDir, int mission, int level);

// Which of two runs of a level is kept: more stars (when both were judged with stars), then a
// completed run over a failed one, then the shorter time.
bool betterRun(const RunInfo& candidate, const RunInfo& kept);

// Empty on success, else what went wrong (the previous file is then untouched).
std::string writeRecording(const std::filesystem::path& file, const Recording& recording);

struct Loaded {
  std::optional<Recording> recording;
  std::string message;  // why there is no recording; empty when the file is simply missing
  std::filesystem::path setAside;  // where a damaged file went
};

// `handling`: the fingerprint of the car that will drive it; nullopt takes any handling.
Loaded loadRecording(const std::filesystem::path& file,
                     std::optional<std::uint32_t> handling = std::nullopt);

// Writes `run` as the level's best when there is no readable best of the same handling or when
// it beats that one. True when written; `error` says why a better run could not be written.
bool keepIfBest(const std::filesystem::path& dataDir, const Recording& run,
                std::string* error = nullptr);

}  // namespace qv::replay
