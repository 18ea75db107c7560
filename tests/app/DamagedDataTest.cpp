/*
 * Runs the real executable on copies of its assets in which one file has been damaged, and checks
 * how it ends and what it prints. Each row of a table pairs a file and a damage function with the
 * expected exit status and message. The loop makes a fresh copy, applies the damage, runs the game
 * headless for two seconds and then reads back its standard error. The source assets are only
 * read, and the copy and the save data share one temporary folder.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One damaged game data file: how it is damaged, how the game ends and what its
// one line on standard error says (the file it names, and why).
struct Damage {
    const char* what;
    const char* file;  // under assets/
    std::function<void(const fs::path&)> damage;
    int exitStatus;
    // Searched for as a part of the printed line, so a row need not repeat the text around it.
    const char* line;
};

void Truncate(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
void Delete(const fs::path& file) { fs::remove(file); }
// The brackets are never closed, and depth is also the file size in bytes: 50u << 20 writes
// 52428800 of them, the number the size message quotes.
void Nest(const fs::path& file, std::size_t depth) { std::ofstream(file) << std::string(depth, '['); }

// The returned function holds its own copy of change, so it stays valid in the table after this
// call ends.
std::function<void(const fs::path&)> Edit(std::function<void(json&)> change) {
    return [change](const fs::path& file) {
        // The temporary stream is closed at the end of this statement, before the same path is
        // opened for writing and emptied below.
        json data = json::parse(std::ifstream(file));
        change(data);
        std::ofstream(file) << data.dump(1);
    };
}

// Blank lines count as lines, and a file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Every damaged file is named in one line of at most 200 characters; data the
// game cannot play without ends the start with status 1, the rest plays on.
TEST(DamagedDataTest, EachDamagedFileIsOneLineAndNeverACrash) {
    const Damage cases[] = {
        {"level truncated", "EpisodePrefabs/Episode1.json", Truncate, 1, "Episode1.json: malformed JSON"},
        {"level deleted", "EpisodePrefabs/Episode1.json", Delete, 1, "Episode1.json: file not found"},
        {"level with a wrong type", "EpisodePrefabs/Episode1.json",
         Edit([](json& d) { d["components"][0]["WorldSize"] = "big"; }), 0,
         "Episode1.json: /components/0/WorldSize: expected a number"},
        {"level with a negative collider radius", "EpisodePrefabs/Episode1.json",
         Edit([](json& d) { d["children"][1]["components"][0]["radius"] = -3; }), 0,
         "Episode1.json: /children/1/components/0/radius: out of range"},
        {"level of 50 MB", "EpisodePrefabs/Episode1.json", [](const fs::path& f) { Nest(f, 50u << 20); }, 1,
         "Episode1.json: 52428800 bytes, more than"},
        {"level nested deeply", "EpisodePrefabs/Episode1.json", [](const fs::path& f) { Nest(f, 10000); }, 1,
         "Episode1.json: nested deeper than 64 levels"},
        {"template truncated", "prefabs/Tree.json", Truncate, 0, "prefabs/Tree.json: malformed JSON"},
        {"template deleted", "prefabs/Tree.json", Delete, 0, "prefabs/Tree.json: file not found"},
        {"scene truncated", "scenes/GameplayScene.json", Truncate, 1, "scenes/GameplayScene.json: malformed JSON"},
        {"scene deleted", "scenes/GameplayScene.json", Delete, 1, "scenes/GameplayScene.json: file not found"},
        {"animation truncated", "animations/archer/Run.json", Truncate, 0,
         "cannot load clip: animations/archer/Run.json: malformed JSON"},
        {"animation with a wrong type", "animations/Archer.json",
         Edit([](json& d) { d["layers"][0]["states"]["RunState"]["speed"] = "fast"; }), 0,
         "animations/Archer.json: /layers/0/states/RunState/speed: expected a number"},
        {"settings truncated", "config/settings.json", Truncate, 1, "settings.json: malformed JSON"},
        {"settings deleted", "config/settings.json", Delete, 1, "config/settings.json"},
        {"settings without the digest salt", "config/settings.json", Edit([](json& d) { d.erase("digestSalt"); }), 1,
         "settings.json has no digestSalt"},
        {"settings with a value out of range", "config/settings.json", Edit([](json& d) { d["adFillRate"] = 1.5; }), 0,
         "adFillRate in settings.json is malformed"},
        {"settings of 50 MB", "config/settings.json", [](const fs::path& f) { Nest(f, 50u << 20); }, 1,
         "settings.json: 52428800 bytes, more than"},
    };
    const fs::path root = fs::temp_directory_path() / ("tavrill-damaged-" + std::to_string(::getpid()));
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(root);
        // Copied anew for each row, after the folder was cleared, so neither earlier damage nor an
        // earlier save can affect the result.
        fs::copy(fs::path(TAVRILL_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
        c.damage(root / "assets" / c.file);
        // The assignment before the program name sets TAVRILL_ASSETS for this one command only,
        // pointing the game at the damaged copy.
        const std::string command = "TAVRILL_ASSETS=" + (root / "assets").string() + " " + TAVRILL_EXECUTABLE +
                                    " --headless --seconds 2 --data-dir " + (root / "data").string() +
                                    " >/dev/null 2>" + (root / "err.txt").string();
        const int status = std::system(command.c_str());
        // A shell may report a death by signal as an ordinary exit with 128 plus the signal
        // number; that passes here but fails the comparison with 0 or 1 below.
        ASSERT_TRUE(WIFEXITED(status)) << "the game did not exit by itself";
        EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
        const std::vector<std::string> lines = Lines(root / "err.txt");
        // The message is built only on failure, where a list that is not empty has at least two
        // lines, so lines[1] exists. Stopping here also protects the lines[0] reads below.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "nothing on standard error" : lines[0] + " | " + lines[1]);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        EXPECT_LE(lines[0].size(), 200u);
    }
    fs::remove_all(root);
}
