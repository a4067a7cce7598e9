/*
 * Tests the logger: the record layout of a 23-character timestamp with comma milliseconds, then
 * level and message; the threshold and a log file with a chosen line ending; and whole records
 * when several threads log at once. Threshold and console are process-wide, so each test sets them
 * back afterwards.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "utils/log.h"

namespace log = quorvex::log;

TEST(Log, RecordFormat) {
    const std::string line = log::format_record(log::Level::Warning, "Something failed: x");
    // "YYYY-MM-DD HH:MM:SS,mmm - WARNING - Something failed: x"
    ASSERT_EQ(line.size(), 23 + std::string(" - WARNING - Something failed: x").size());
    EXPECT_EQ(line[4], '-');
    EXPECT_EQ(line[10], ' ');
    EXPECT_EQ(line[19], ',');
    EXPECT_EQ(line.substr(23), " - WARNING - Something failed: x");
}

TEST(Log, ThresholdFileAndLineEnds) {
    quorvex::test::TempDir dir;
    const auto file = dir / "app.log";
    // With the console off, records go only to the file, which is closed before it is read.
    log::set_console(false);
    ASSERT_TRUE(log::open_file(file, "\r\n"));
    log::set_threshold(log::Level::Warning);
    log::info("dropped");
    log::warning("kept one");
    log::error("kept two");
    log::set_threshold(log::Level::Debug);
    log::close_file();
    log::set_console(true);
    const std::string text = quorvex::test::read_file(file);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    ASSERT_NE(text.find(" - WARNING - kept one\r\n"), std::string::npos);
    ASSERT_NE(text.find(" - ERROR - kept two\r\n"), std::string::npos);
}

// 4 threads × 500 records must come back as 2000 captured lines, each intact.
TEST(Log, ConcurrentRecordsStayWhole) {
    quorvex::test::LogCapture capture;
    log::set_console(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] { for (int i = 0; i < 500; ++i) log::debug("thread " + std::to_string(t) + " record"); });
    for (auto& thread : threads) thread.join();
    log::set_console(true);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2000u);
    for (const auto& line : lines) EXPECT_NE(line.find(" - DEBUG - thread "), std::string::npos);
}
