#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

namespace {

int RunTavrill(const std::string& args) {
    std::string command = std::string(TAVRILL_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tavrill-app-test-" + name + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(ExecutableTest, BadFlagsExitWithStatusTwo) {
    EXPECT_EQ(RunTavrill("--no-such-flag"), 2);
    EXPECT_EQ(RunTavrill("--headless --frames"), 2);
}

TEST(ExecutableTest, HeadlessRunStopsOnGameTimeAndWritesItsReport) {
    auto dir = TempDir("report");
    auto report = dir / "r.json";
    ASSERT_EQ(
        RunTavrill("--headless --seconds 1.5 --data-dir " + (dir / "data").string() + " --report " + report.string()),
        0);
    std::ifstream in(report);
    auto json = nlohmann::json::parse(in);
    EXPECT_NEAR(json["gameTime"].get<double>(), 1.5, 1e-6);
    EXPECT_EQ(json["frames"].get<int>(), 90);
    const auto& times = json["frameTimes"];
    EXPECT_EQ(times["frames"].get<int>(), 90);
    EXPECT_GT(times["medianMs"].get<double>(), 0.0);
    EXPECT_LE(times["medianMs"].get<double>(), times["p99Ms"].get<double>());
    EXPECT_LE(times["p99Ms"].get<double>(), times["worstMs"].get<double>());
    EXPECT_GE(times["worstFrame"].get<int>(), 1);
    EXPECT_LE(times["worstFrame"].get<int>(), 90);
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, ABadInputScriptLineExitsWithStatusTwo) {
    auto dir = TempDir("script");
    std::ofstream(dir / "bad.txt") << "AT 0.5 joystick 0 1\nAT soon key W\n";
    std::ofstream(dir / "good.txt") << "AT 0.5 joystick 0 1\nAT 1 key Space\nAT 1.2 click 10 10\n";
    const std::string data = " --data-dir " + (dir / "data").string();
    EXPECT_EQ(RunTavrill("--headless --seconds 1" + data + " --input-script " + (dir / "bad.txt").string()), 2);
    EXPECT_EQ(RunTavrill("--headless --seconds 1" + data + " --input-script " + (dir / "missing.txt").string()), 2);
    EXPECT_EQ(
        RunTavrill("--headless --seconds 1.5 --autoplay" + data + " --input-script " + (dir / "good.txt").string()), 0);
    std::filesystem::remove_all(dir);
}
