/*
 * Checks what log calls leave behind in a capture sink and in a log file. A sink sees the lines
 * written during its lifetime and numbers them from 0, and those numbers serve as marks for where
 * a search begins. The file and the stderr level are set through free functions and outlive a
 * single call, so the file test sets the level again before it ends.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

TEST(Log, CaptureSinkSeesLinesOnlyWhileAttached) {
  qv::log::info("before");
  std::size_t seen = 0;
  {
    qv::log::CaptureSink sink;
    qv::log::info("Reward Given");
    qv::log::warningf("the child index is equal to = {}", 3);
    EXPECT_TRUE(sink.contains("Reward Given"));
    EXPECT_TRUE(sink.contains("= 3", 1));
    EXPECT_FALSE(sink.contains("Reward Given", 1));
    EXPECT_FALSE(sink.contains("before"));
    // Copied out because the sink is destroyed at the closing brace.
    seen = sink.size();
  }
  EXPECT_EQ(seen, 2u);
  qv::log::info("after the sink is gone");  // must not touch the destroyed sink
}

TEST(Log, ABoundedCaptureKeepsTheNewestLinesAndCountsEveryOne) {
  qv::log::CaptureSink sink(3);
  for (int i = 0; i < 5; ++i) qv::log::infof("line {}", i);
  EXPECT_EQ(sink.lines(), (std::vector<std::string>{"line 2", "line 3", "line 4"}));
  EXPECT_EQ(sink.size(), 5u) << "indices count the dropped lines too";
  EXPECT_FALSE(sink.contains("line 1"));
  EXPECT_TRUE(sink.contains("line 3", 3));
  EXPECT_FALSE(sink.contains("line 3", 4)) << "a mark taken earlier still means the same place";
  EXPECT_EQ(sink.count("line"), 3u);
  sink.clear();
  EXPECT_EQ(sink.size(), 0u);
}

TEST(Log, FileReceivesEveryLevel) {
  const auto path = std::filesystem::temp_directory_path() / "qv_log_test.txt";
  // Only the first line is read back, so one left by an earlier run must not be there.
  std::filesystem::remove(path);
  ASSERT_TRUE(qv::log::setFile(path.string()));
  // The debug line is below this level, which must limit stderr only and not the file.
  qv::log::setStderrLevel(qv::log::Level::error);
  qv::log::debug("quiet line");
  qv::log::setFile("");
  qv::log::setStderrLevel(qv::log::Level::info);
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "[debug] quiet line");
  std::filesystem::remove(path);
}
