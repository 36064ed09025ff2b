/*
 * A forked child saves round after round into a store and reports each finished round through a
 * pipe. The parent waits for enough reports, kills the child with SIGKILL, reopens the folder and
 * checks that every reported round is there. The parent has to close its own copy of the write
 * end, because its reads rely on the pipe ending when the child dies.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <csignal>
#include <cstdint>
#include <string>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/temp_dir.h"

namespace qv::prefs {
namespace {

constexpr std::int32_t kReportsBeforeKill = 150;

std::string writtenKey(std::int32_t round) {
  return fmt::format("Written{}", round);
}
float lastFloat(std::int32_t round) {
  return static_cast<float>(round) * 0.25f;
}
std::string lastName(std::int32_t round) {
  return fmt::format("car {}", round);
}

// One round writes a new key and replaces two others, then reports the round as committed.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dataDir, int reportFd) {
  try {
    PrefStore store = PrefStore::open(dataDir);
    for (std::int32_t round = 0;; ++round) {
      // The report below goes out only when all three setters returned true, so a round number in
      // the pipe means that the store claimed all three writes.
      const bool saved = store.setInt(writtenKey(round), round) &&
                         store.setFloat("LastFloat", lastFloat(round)) &&
                         store.setString("LastName", lastName(round));
      if (!saved) _exit(3);
      // Four bytes are under PIPE_BUF, so a kill cannot leave half a report in the pipe.
      if (write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) _exit(4);
    }
  } catch (...) {
    _exit(5);
  }
}

// Reads one report; false at end of the pipe.
bool readReport(int fd, std::int32_t& round) {
  return read(fd, &round, sizeof round) == static_cast<ssize_t>(sizeof round);
}

TEST(PrefsCrash, SigkillLosesNothingThatWasReportedCommitted) {
  testing::TempDir dir;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    writeUntilKilled(dir.path(), pipeFds[1]);
  }
  // With this copy left open, the draining loop after waitpid would block forever instead of
  // seeing the end of the pipe.
  close(pipeFds[1]);

  std::int32_t lastReported = -1;
  std::int32_t round = 0;
  // Rounds count from 0, so this stops after report 149, or earlier if the child exits and the
  // pipe ends.
  while (lastReported + 1 < kReportsBeforeKill && readReport(pipeFds[0], round)) {
    lastReported = round;
  }
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  while (readReport(pipeFds[0], round)) lastReported = round;  // sent before the kill landed
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with " << WEXITSTATUS(status);
  ASSERT_GE(lastReported, kReportsBeforeKill - 1);

  const PrefStore reopened = PrefStore::open(dir.path());
  for (std::int32_t r = 0; r <= lastReported; ++r) {
    ASSERT_EQ(reopened.getInt(writtenKey(r), -1), r) << writtenKey(r);
  }
  // The round in flight when the kill landed may have committed any prefix of its writes.
  const std::int32_t inFlight = lastReported + 1;
  // The child is at most one round ahead of its last report: after report 160, Written161 may
  // exist but Written162 cannot.
  EXPECT_EQ(reopened.getInt(writtenKey(inFlight + 1), -1), -1);
  const float f = reopened.getFloat("LastFloat", -1.f);
  EXPECT_TRUE(f == lastFloat(lastReported) || f == lastFloat(inFlight)) << f;
  const std::string name = reopened.getString("LastName");
  EXPECT_TRUE(name == lastName(lastReported) || name == lastName(inFlight)) << name;
}

}  // namespace
}  // namespace qv::prefs
