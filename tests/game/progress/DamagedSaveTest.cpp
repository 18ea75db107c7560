/*
 * Damages a saved game in different ways and checks what the next start makes of it. The table
 * test runs three sessions on one folder for each case: the first saves 100 gold, the second keeps
 * that store as its backup and saves 200, and the third meets the damage. Gold of 100 therefore
 * means that the backup was used, and 200 that the newest save was still readable. The second test
 * covers damage with no good backup to return to.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefsStore.h"
#include "game/progress/HashStringHelper.h"
#include "game/progress/UserController.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/game/support/GameHarness.h"
#include "tests/support/LogCapture.h"

using namespace tavrill;
using test::FaultyDisk;

namespace {

std::filesystem::path StoreFile(const std::filesystem::path& dir) { return dir / PrefsStore::kFileName; }

// Opens a connection of its own, so it is used only once the harness has closed the store.
void Exec(const std::filesystem::path& dir, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile(dir).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Matches part of a name, since the file set aside has more after its prefix.
bool HasFileNamed(const std::filesystem::path& dir, const std::string& part) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(part) != std::string::npos) return true;
    return false;
}

// Where the damaged data must be found afterwards: under another key while the store itself can
// still be read, or as a whole file moved aside when it cannot. Nothing is for saves that are
// intact but cannot be written.
enum class Kept { Nothing, AsideKey, AsideFile };

struct Case {
    const char* name;
    // Damage done through the game's own store as the second run ends, or to
    // the files once it has ended.
    std::function<void(PrefsStore&)> inGame;
    std::function<void(const std::filesystem::path&)> onDisk;
    std::optional<FaultyDisk::Fault> fault;
    int expectedGold;
    Kept kept;
};

TEST(DamagedSaveTest, EveryDamageStartsFromTheNewestGoodSaveKeepsTheDamageAsideAndSaysSoInOneLine) {
    const Case cases[] = {
        {"a truncated store",
         {},
         [](const std::filesystem::path& dir) {
             std::filesystem::resize_file(StoreFile(dir), std::filesystem::file_size(StoreFile(dir)) / 2);
         },
         {},
         100,
         Kept::AsideFile},
        {"garbage bytes inside the record",
         {},
         [](const std::filesystem::path& dir) {
             // Characters 1 to 30 stay, three new ones replace 31 to 33, and the rest follows from
             // 34, so the text keeps its length. The digest row is left alone and no longer
             // matches.
             Exec(dir,
                  "UPDATE prefs SET value = substr(value, 1, 30) || char(1, 255, 7) || substr(value, 34) "
                  "WHERE key = 'current_user'");
         },
         {},
         100,
         Kept::AsideKey},
        {"a bad digest",
         {},
         [](const std::filesystem::path& dir) {
             // The record itself stays whole, but without a matching digest it must be given up
             // for the backup.
             Exec(dir, "UPDATE prefs SET value = '" + std::string(64, '0') + "' WHERE key = 'current_user_hash'");
         },
         {},
         100,
         Kept::AsideKey},
        {"bad JSON under a matching digest",
         [](PrefsStore& store) {
             // The object is never closed, so it cannot be parsed. Its digest is made with the
             // game's own salt, so the digest check passes and only the parser can notice the
             // damage.
             const std::string json = "{\"Gold\":200,";
             store.SetString(UserController::kUserKey, json);
             store.SetString(UserController::kUserHashKey,
                             HashStringHelper::GetSha256Hash(json, HashStringHelper::RecordSalt()));
         },
         {},
         {},
         100,
         Kept::AsideKey},
        {"a missing table",
         {},
         [](const std::filesystem::path& dir) { Exec(dir, "DROP TABLE prefs"); },
         {},
         100,
         Kept::AsideFile},
        {"a folder in place of the store",
         {},
         [](const std::filesystem::path& dir) {
             // A folder cannot be created while a file holds the same name.
             std::filesystem::remove(StoreFile(dir));
             std::filesystem::create_directory(StoreFile(dir));
         },
         {},
         100,
         Kept::AsideFile},
        {"a read-only data folder", {}, {}, FaultyDisk::Fault::ReadOnlyFolder, 200, Kept::Nothing},
        {"a disk that refuses writes", {}, {}, FaultyDisk::Fault::RefuseWrites, 200, Kept::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        {
            GameHarness game(dir.Path());
            game.Start();
            game.User().SetGold(100);
        }
        std::string storedText;
        {
            GameHarness game(dir.Path());
            game.Start();  // keeps the store of the first run as its backup
            ASSERT_EQ(game.User().GetGold(), 100);
            game.User().SetGold(200);
            if (c.inGame) c.inGame(game.Store());
            // Read after the damage done in the game, so for such a case this is the very text
            // that must turn up aside.
            storedText = game.Store().GetString(UserController::kUserKey);
        }
        if (c.onDisk) c.onDisk(dir.Path());
        // Damage done on disk came after the text was read, so it is read again from the file.
        // Cases that set the whole file aside are left out, as their store can no longer be read
        // this way.
        if (c.kept == Kept::AsideKey && !c.inGame) {
            std::optional<PrefValues> onDisk = PrefsStore::ReadFile(StoreFile(dir.Path()));
            ASSERT_TRUE(onDisk);
            storedText = std::get<std::string>(onDisk->at(UserController::kUserKey));
        }

        std::optional<FaultyDisk> disk;
        // Declared outside the session's scope, so the fault lasts until that harness has closed,
        // and ends before the folder is removed.
        if (c.fault) disk.emplace(dir.Path(), *c.fault);
        // Starts here so that warnings from the first two sessions are not counted.
        test::LogCapture warnings{LogLevel::Warning};
        {
            GameHarness game(dir.Path());
            game.Start();
            // Long enough for repeated saving: a warning on every failed write would break the
            // limit of one line below.
            game.Step(12.0);  // flushes come and go
            EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "GameplayScene");
            EXPECT_EQ(game.User().GetGold(), c.expectedGold);
            if (c.kept == Kept::AsideKey) {
                EXPECT_EQ(game.Store().GetString("current_user_unreadable"), storedText);
            }
        }
        EXPECT_EQ(warnings.lines.size(), 1u) << warnings.All();
        if (c.kept == Kept::AsideFile) {
            EXPECT_TRUE(HasFileNamed(dir.Path(), "prefs-unreadable-"));
        }
        if (c.kept != Kept::Nothing) {
            EXPECT_NE(warnings.All().find("backup"), std::string::npos) << "the line names the backup";
        } else {
            EXPECT_NE(warnings.All().find("progress will not be kept"), std::string::npos);
        }
    }
}

TEST(DamagedSaveTest, ADamagedRecordWithoutBackupsStartsFreshAndEveryDamagedTextKeepsItsOwnKey) {
    TempDataDir dir;
    // Each call is a whole session. The added space leaves valid JSON, but the text no longer
    // matches its digest; the damaged text is returned for comparison.
    auto damage = [&](int gold) {
        GameHarness game(dir.Path());
        game.Start();
        game.User().SetGold(gold);
        std::string json = game.Store().GetString(UserController::kUserKey);
        game.Store().SetString(UserController::kUserKey, json + " ");
        return json + " ";
    };
    const std::string first = damage(100);
    test::LogCapture warnings{LogLevel::Warning};
    // This session starts on the first damaged record and sets it aside, then leaves a second one
    // for the harness below.
    const std::string second = damage(200);
    GameHarness game(dir.Path());
    game.Start();
    EXPECT_EQ(game.Store().GetString("current_user_unreadable"), first);
    // The second text gets a numbered key instead of overwriting the first.
    EXPECT_EQ(game.Store().GetString("current_user_unreadable_2"), second);
    // One line for each of the two starts that met a damaged record.
    EXPECT_EQ(warnings.lines.size(), 2u) << warnings.All();
    EXPECT_NE(warnings.All().find("a fresh record"), std::string::npos);
}

}  // namespace
