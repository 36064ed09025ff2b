#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    seen = sink.size();
  }
  EXPECT_EQ(seen, 2u);
  qv::log::info("after the sink is gone");  // must not touch the destroyed sink
}

TEST(Log, FileReceivesEveryLevel) {
  const auto path = std::filesystem::temp_directory_path() / "qv_log_test.txt";
  std::filesystem::remove(path);
  ASSERT_TRUE(qv::log::setFile(path.string()));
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
