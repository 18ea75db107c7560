#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

namespace {

struct RunResult {
    int status = -1;
    std::string err;
    nlohmann::json report;
};

class ArenaSceneTest : public testing::Test {
protected:
    ArenaSceneTest()
        : _dir(std::filesystem::temp_directory_path() /
               ("tavrill-arena-test-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~ArenaSceneTest() override { std::filesystem::remove_all(_dir); }

    RunResult Tavrill(const std::string& args) {
        const auto report = _dir / "r.json", err = _dir / "err.txt";
        std::filesystem::remove(report);
        const std::string command = std::string(TAVRILL_EXECUTABLE) + " --headless --data-dir " +
                                    (_dir / "data").string() + " --report " + report.string() + " " + args +
                                    " >/dev/null 2>" + err.string();
        RunResult run;
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errIn(err);
        std::stringstream text;
        text << errIn.rdbuf();
        run.err = text.str();
        if (std::ifstream in(report); in) run.report = nlohmann::json::parse(in, nullptr, false);
        return run;
    }

    std::filesystem::path _dir;
};

TEST_F(ArenaSceneTest, AnUnknownKindIsAUsageErrorNamingTheKnownOnes) {
    for (const std::string kind : {"Dragon", "skeleton", "Burrow0"}) {
        SCOPED_TRACE(kind);
        const RunResult run = Tavrill("--seconds 1 --scene Arena --arena-mob " + kind);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("'" + kind + "'"), std::string::npos) << run.err;
        for (const char* known : {"Skeleton", "Wolf", "SkeletonMage", "Werewolf", "StickmanTwo", "CactusBoss"})
            EXPECT_NE(run.err.find(known), std::string::npos) << known << " is listed: " << run.err;
    }
}

TEST_F(ArenaSceneTest, ABossCanFillAnArenaToo) {
    const RunResult run = Tavrill("--seconds 1 --scene Arena --arena-mob Werewolf --arena-count 2");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(ArenaSceneTest, TheArenaStartsAtOnceWithTheEnemiesAsked) {
    const RunResult run = Tavrill("--seconds 2 --seed 3 --scene Arena --arena-mob Wolf --arena-count 6");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json& r = run.report;
    EXPECT_EQ(r["gameState"], "Playing");
    ASSERT_TRUE(r["dungeon"].is_object());
    EXPECT_EQ(r["dungeon"]["level"], "TestArena");
    EXPECT_EQ(r["dungeon"]["started"], true);
    EXPECT_EQ(r["dungeon"]["finished"], false);
    ASSERT_GE(r["enemies"].size(), 4u) << "a few may already be down";
    EXPECT_LE(r["enemies"].size(), 6u);
    for (const auto& enemy : r["enemies"]) {
        EXPECT_EQ(enemy["kind"], "Wolf");
        EXPECT_GT(enemy["health"].get<float>(), 0.0f);
        EXPECT_FALSE(enemy["state"].get<std::string>().empty());
    }
    EXPECT_TRUE(r["hero"].is_object());
    EXPECT_TRUE(r["arrowsInFlight"].is_number());
    EXPECT_TRUE(r["goldOnGround"].is_number());
}

// The bot fights: it stands its ground to let the hero shoot; the report lists
// the enemies still standing.
TEST_F(ArenaSceneTest, TheBotKillsMostOfTenSkeletons) {
    const RunResult run = Tavrill("--seconds 40 --seed 2 --autoplay --scene Arena --arena-mob Skeleton");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json& r = run.report;
    EXPECT_LE(r["enemies"].size(), 3u);
    for (const auto& enemy : r["enemies"]) EXPECT_EQ(enemy["kind"], "Skeleton");
    EXPECT_GT(r["hero"]["health"].get<float>(), 0.0f);
    EXPECT_TRUE(r["bot"]["levelsEnded"].empty()) << "the hero never fell";
}

// From a fresh save the bot opens the planet up to the teleport gate, walks
// in, fights through the arenas and waves of the first dungeon to its boss and
// comes home with it recorded, free to go on to the next one.
TEST_F(ArenaSceneTest, TheBotWinsTheFirstDungeonAndComesHome) {
    const RunResult run = Tavrill("--seconds 900 --seed 1 --autoplay");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json& r = run.report;
    const auto& finished = r["user"]["FinishedDungeonList"];
    EXPECT_NE(std::find(finished.begin(), finished.end(), "1-1"), finished.end()) << finished;
    EXPECT_GE(r["bot"]["levelsEnded"].value("Win", 0), 1);
    // Back on the planet, or on in a later dungeon reached from it.
    EXPECT_TRUE(r["dungeon"].is_null() || r["dungeon"]["level"] != "Episode1Dungeon1") << r["dungeon"];
}

// The whole of planet 1 well inside the hour: the three dungeons won (lost
// fights only send the hero back to grow stronger), then straight to the gate
// to planet 2, never into a dungeon again on the way. This seed once left the
// hero walking on the spot inside the gold dungeon, unable to reach its door.
TEST_F(ArenaSceneTest, TheBotWinsPlanetOneAndGoesOnToPlanetTwo) {
    const RunResult run = Tavrill("--seconds 2700 --seed 10 --autoplay");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json& r = run.report;
    const auto& finished = r["user"]["FinishedDungeonList"];
    for (const char* dungeon : {"1-1", "1-2", "1-3"})
        EXPECT_TRUE(std::find(finished.begin(), finished.end(), dungeon) != finished.end())
            << dungeon << ": " << finished;
    EXPECT_GE(r["user"].value("EpisodeNo", 0), 2);
    const auto& timeline = r["bot"]["timeline"];
    std::size_t lastWin = timeline.size();
    for (std::size_t i = 0; i < timeline.size(); ++i)
        if (timeline[i]["what"].get<std::string>().starts_with("Win in arena 5 of dungeon 1-3")) lastWin = i;
    ASSERT_LT(lastWin, timeline.size()) << timeline.dump(1);
    std::size_t i = lastWin + 1;
    while (i < timeline.size() && timeline[i]["what"] == "planet 1") ++i;
    ASSERT_LT(i, timeline.size()) << "nothing after the last dungeon: " << timeline.dump(1);
    EXPECT_EQ(timeline[i]["what"], "planet 2") << timeline.dump(1);
}

}  // namespace
