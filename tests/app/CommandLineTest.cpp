/*
 * Checks how ParseCommandLine turns argument lists into options. The result carries an error text
 * and an options object, and an empty error is the sign of success, so each test looks at the
 * error before it trusts the options. One test covers accepted values, one a table of refused
 * command lines, and one the rule that ties the arena flags to the Arena scene.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace tavrill;

TEST(CommandLineTest, ParsesEveryFlag) {
    auto r = ParseCommandLine({"--headless", "--frames", "10", "--seconds", "2.5", "--seed", "42", "--data-dir",
                               "/tmp/x", "--log", "--dev", "--scene", "Showcase", "--report", "r.json", "--screenshot",
                               "s.png", "--shadows", "blobs"});
    // Must be an ASSERT: it leaves the test on a parse error, before the optionals below are
    // dereferenced while they may be unset.
    ASSERT_TRUE(r.error.empty()) << r.error;
    const AppOptions& o = r.options;
    EXPECT_TRUE(o.headless && o.log && o.dev);
    EXPECT_EQ(*o.frames, 10);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.scene, "Showcase");
    EXPECT_EQ(o.reportFile, "r.json");
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_EQ(o.shadows, "blobs");
}

TEST(CommandLineTest, RejectsUnknownAndMalformedFlags) {
    // Each entry is a whole command line, so a flag that depends on another can be tried with and
    // without it.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                  {"--frames"},
                                                                  {"--frames", "ten"},
                                                                  {"--frames", "-3"},
                                                                  {"--seconds", "1s"},
                                                                  {"--seed", "1.5"},
                                                                  {"--seconds", "inf"},
                                                                  {"--seconds", "1e309"},
                                                                  {"--seconds", "nan"},
                                                                  {"--seconds", "-inf"},
                                                                  {"--seconds", " 2"},
                                                                  {"--frames", "1e3"},
                                                                  {"--seed", "inf"},
                                                                  {"--shadows", "soft"},
                                                                  {"--dungeon", "0"},
                                                                  {"--dungeon", "two"},
                                                                  {"--seconds", std::string(100000, '9') + "x"},
                                                                  {std::string(100000, '-')},
                                                                  {"headless"},
                                                                  {"--scene", "Arena", "--arena-count", "0"},
                                                                  {"--scene", "Arena", "--arena-count", "1001"},
                                                                  {"--scene", "Arena", "--arena-count", "many"},
                                                                  {"--arena-mob", "Wolf"},
                                                                  {"--scene", "Showcase", "--arena-count", "3"}}) {
        auto r = ParseCommandLine(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
        EXPECT_LT(r.error.size(), 120u) << "a long value is quoted short";
    }
}

TEST(CommandLineTest, ArenaFlagsGoWithTheArenaScene) {
    auto r = ParseCommandLine({"--scene", "Arena", "--arena-mob", "Wolf", "--arena-count", "25"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.arenaMob, "Wolf");
    EXPECT_EQ(*r.options.arenaCount, 25);
    auto defaults = ParseCommandLine({"--scene", "Arena"});
    ASSERT_TRUE(defaults.error.empty());
    EXPECT_TRUE(defaults.options.arenaMob.empty());
    // An omitted count stays unset instead of becoming a number, so code that reads it must check
    // before dereferencing.
    EXPECT_FALSE(defaults.options.arenaCount);
}
