/*
 * Starts the built game through the shell and judges it from outside, by exit status, standard
 * error, the JSON report and the saved preferences. RunTavrill serves the tests that need only the
 * status; those that read standard error build their own command. Each test that writes files
 * works in a folder from TempDir and passes a data directory inside it, so runs do not share
 * saves. PrefsStore is used directly to read what a run saved, or to plant an option before a run.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "engine/store/PrefsStore.h"

namespace {

int RunTavrill(const std::string& args) {
    std::string command = std::string(TAVRILL_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 stands
    // for a run that did not exit normally and matches no expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path TempDir(const std::string& name) {
    // The process id keeps test processes running side by side apart, and the name separates the
    // tests within one process.
    auto dir = std::filesystem::temp_directory_path() / ("tavrill-app-test-" + name + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Drops the members that hold the wall clock (when the record was made, when a
// conversion was last fed, how long frames took): the only things two seeded
// runs may disagree on.
void DropWallClock(nlohmann::json& value) {
    if (value.is_object()) {
        value.erase("RegisterTime");
        value.erase("LastInputTime");
        value.erase("frameTimes");
    }
    // Arrays are entered as well as objects, so these members are dropped at any depth. Erasing a
    // key that is absent does nothing.
    if (value.is_structured())
        for (auto& member : value) DropWallClock(member);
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
    // Headless game time moves in steps of 1/60 s, so 1.5 s takes 1.5 * 60 = 90 frames.
    EXPECT_EQ(json["frames"].get<int>(), 90);
    const auto& times = json["frameTimes"];
    EXPECT_EQ(times["frames"].get<int>(), 90);
    EXPECT_GT(times["medianMs"].get<double>(), 0.0);
    EXPECT_LE(times["medianMs"].get<double>(), times["p99Ms"].get<double>());
    EXPECT_LE(times["p99Ms"].get<double>(), times["worstMs"].get<double>());
    // Frames are numbered from 1 here, so the valid range for this run is 1 to 90.
    EXPECT_GE(times["worstFrame"].get<int>(), 1);
    EXPECT_LE(times["worstFrame"].get<int>(), 90);
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, ABadInputScriptLineExitsWithStatusTwo) {
    auto dir = TempDir("script");
    // The first line is valid and only the second has a word where the time belongs, so one bad
    // line must refuse the whole script.
    std::ofstream(dir / "bad.txt") << "AT 0.5 joystick 0 1\nAT soon key W\n";
    std::ofstream(dir / "good.txt") << "AT 0.5 joystick 0 1\nAT 1 key Space\nAT 1.2 click 10 10\n";
    const std::string data = " --data-dir " + (dir / "data").string();
    EXPECT_EQ(RunTavrill("--headless --seconds 1" + data + " --input-script " + (dir / "bad.txt").string()), 2);
    EXPECT_EQ(RunTavrill("--headless --seconds 1" + data + " --input-script " + (dir / "missing.txt").string()), 2);
    EXPECT_EQ(
        RunTavrill("--headless --seconds 1.5 --autoplay" + data + " --input-script " + (dir / "good.txt").string()), 0);
    std::filesystem::remove_all(dir);
}

// What only the running game can check is a usage error too: one line, status 2.
TEST(ExecutableTest, AnUnknownSceneOrAFolderForAScriptIsAUsageError) {
    auto dir = TempDir("usage");
    const std::string data = " --headless --seconds 1 --data-dir " + (dir / "data").string();
    const std::string err = (dir / "err.txt").string();
    // A single line with 100 MiB of filler, which must still end in a short usage error.
    std::ofstream(dir / "huge.txt") << "AT 1 " << std::string(100u << 20, 'z') << "\n";
    // data begins with a space, which lets each of these be appended straight to the executable
    // path.
    for (const std::string& args : {data + " --scene NoSuchScene", data + " --input-script " + dir.string(),
                                    data + " --input-script " + (dir / "huge.txt").string()}) {
        SCOPED_TRACE(args);
        const int status = std::system((std::string(TAVRILL_EXECUTABLE) + args + " >/dev/null 2>" + err).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_LT(std::filesystem::file_size(err), 400u) << "one short line";
    }
    EXPECT_EQ(RunTavrill(data + " --scene Showcase"), 0);
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, AnUnknownPopupIsAUsageErrorThatListsTheKnownOnes) {
    auto dir = TempDir("popup");
    const std::string data = " --headless --seconds 1 --data-dir " + (dir / "data").string();
    const auto err = dir / "err.txt";
    // The empty string stands for leaving --popup out altogether, which must give the same list as
    // a wrong name.
    for (const char* popup : {"NoSuchPage", ""}) {
        const std::string args = data + " --scene Popups" + (popup[0] ? " --popup " + std::string(popup) : "");
        const int status =
            std::system((std::string(TAVRILL_EXECUTABLE) + args + " >/dev/null 2>" + err.string()).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
        std::ifstream in(err);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Matched as one string, so the order and the separators of the list count too.
        EXPECT_NE(line.find("PowerUp, Win, Lose, Pause, Settings, RateUs, SkillLevel, PiggyBank"), std::string::npos)
            << line;
    }
    const auto report = dir / "report.json";
    ASSERT_EQ(RunTavrill(" --headless --seconds 4 --scene Popups --popup PowerUp --data-dir " +
                         (dir / "data").string() + " --report " + report.string()),
              0);
    std::ifstream in(report);
    const nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(parsed.value("openPage", ""), "PowerUp");
    EXPECT_EQ(parsed["offeredPowerUps"].size(), 3u);
    EXPECT_EQ(parsed.value("gameState", ""), "Paused");
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, TwoRunsWithOneSeedWriteTheSameReport) {
    auto dir = TempDir("seed");
    // Each run gets its own data directory; with a shared one the second would start from the save
    // of the first and differ.
    auto run = [&](const std::string& name) {
        return std::string(TAVRILL_EXECUTABLE) + " --headless --autoplay --seed 7 --seconds 300 --data-dir " +
               (dir / name).string() + " --report " + (dir / (name + ".json")).string() + " >/dev/null 2>&1";
    };
    // One after the other, so a draw seeded from the clock would differ.
    ASSERT_EQ(std::system(run("a").c_str()), 0);
    ASSERT_EQ(std::system(run("b").c_str()), 0);
    nlohmann::json reports[2];
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(dir / (i == 0 ? "a.json" : "b.json"));
        reports[i] = nlohmann::json::parse(in, nullptr, false);
        // With exceptions turned off, a missing or broken report parses to a discarded value,
        // which is not an object and is caught here.
        ASSERT_TRUE(reports[i].is_object()) << "run " << i << " wrote no report";
        DropWallClock(reports[i]);
    }
    EXPECT_NEAR(reports[0]["gameTime"].get<double>(), 300.0, 1e-6);
    // Guards the comparison below from passing on two reports that both lack the user record.
    EXPECT_FALSE(reports[0]["user"].is_null());
    EXPECT_EQ(reports[0].dump(2), reports[1].dump(2));
    // The device segment (which draws the A/B group) is saved, not reported.
    tavrill::PrefsStore a, b;
    ASSERT_TRUE(a.Open(dir / "a").Saving() && b.Open(dir / "b").Saving());
    // Checked first, so that the comparison does not rest on a key that was never saved.
    ASSERT_TRUE(a.HasKey("deviceUniqueSegment"));
    EXPECT_EQ(a.GetInt("deviceUniqueSegment"), b.GetInt("deviceUniqueSegment"));
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, TheBatterySaverFrameCapStepsTheLoopAtThirtyFrames) {
    auto dir = TempDir("framecap");
    {
        // The inner block destroys this store before the game opens the same directory.
        tavrill::PrefsStore store;
        static_cast<void>(store.Open(dir / "data"));
        store.SetString("options", R"({"FrameRate":30})");
        ASSERT_TRUE(store.Flush());
    }
    auto report = dir / "r.json";
    ASSERT_EQ(
        RunTavrill("--headless --frames 120 --data-dir " + (dir / "data").string() + " --report " + report.string()),
        0);
    std::ifstream in(report);
    auto json = nlohmann::json::parse(in);
    // The first frames run before the play scene applies the option; the rest last 1/30 s each.
    EXPECT_GT(json["gameTime"].get<double>(), 3.0) << "120 frames at 60 would be 2 s";
    // With n early frames at 1/60 s the total is 4 - n/60 s: none gives the full 120/30 = 4 s, and
    // the lower bound of 3 s leaves room for fewer than 60.
    EXPECT_LE(json["gameTime"].get<double>(), 4.0 + 1e-6);
    std::filesystem::remove_all(dir);
}
