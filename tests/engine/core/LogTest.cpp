/*
 * Checks where log lines go and what shape they have. Warnings and errors get through even when
 * the logger is switched off, while info needs it on; a message becomes one line of limited
 * length. The logger's state is global, so the tests restore it through a guard object.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace tavrill;

namespace {

// Restores the logger's state the test changed.
struct LoggerOff {
    LoggerOff() { Log::SetEnabled(false); }
    ~LoggerOff() {
        Log::SetSink({});
        Log::SetEnabled(true);
    }
};

}  // namespace

TEST(LogTest, WarningsAndErrorsReachStandardErrorWithTheLoggerOff) {
    LoggerOff off;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("quiet");
    // The arguments are joined without separators, so the spaces belong to the text.
    Log::Warning("the tree has ", 3, " roots");
    Log::Error("no level");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: the tree has 3 roots\nerror: no level\n");
}

TEST(LogTest, ALongOrBrokenMessageBecomesOneCappedLine) {
    LoggerOff off;
    testing::internal::CaptureStderr();
    Log::Warning(std::string(100000, 'x'), "\nsecond line");
    Log::Error("line one\r\nline two");
    const std::string out = testing::internal::GetCapturedStderr();
    const std::size_t firstEnd = out.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    // The limit covers the "warning: " prefix and the closing dots, but not the newline.
    EXPECT_EQ(firstEnd, Log::kLineLimit);
    EXPECT_EQ(out.substr(firstEnd - 3, 3), "...");
    // "\r" and "\n" each become a space, hence two.
    EXPECT_EQ(out.substr(firstEnd + 1), "error: line one  line two\n");
}

TEST(LogTest, TheCapNeverSplitsACharacter) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "\xc3\xa4";  // "ä", two bytes each
    const std::string line = Log::OneLine(text, 10);
    // The dots leave 7 bytes; the seventh would be half of a fourth character, so it is dropped.
    EXPECT_EQ(line, "\xc3\xa4\xc3\xa4\xc3\xa4...");  // 6 bytes fit before the "...", 3 whole characters
    EXPECT_EQ(Log::OneLine("short", 10), "short");
}

TEST(LogTest, ASinkReceivesWarningsButInfoOnlyWhileOn) {
    LoggerOff off;
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log::SetSink([&](LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
    Log::Info("hidden");
    Log::Warning("shown");
    Log::SetEnabled(true);
    Log::Info("now shown");
    ASSERT_EQ(lines.size(), 2u);
    // A sink gets the level separately, and the text carries no "warning: " prefix.
    EXPECT_EQ(lines[0], std::make_pair(LogLevel::Warning, std::string("shown")));
    EXPECT_EQ(lines[1], std::make_pair(LogLevel::Info, std::string("now shown")));
}
