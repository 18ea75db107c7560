/*
 * Checks that a store backs up what it read, recovers from a damaged file, and copes with a folder
 * or disk that refuses writes. StartAndStore plays one session of a program, so a folder's history
 * is built by calling it with rising levels, and the newest backup then trails the live file by
 * one level. LevelIn reads a file back without opening a store on it, which would disturb the
 * state under test. The fault tests install FaultyDisk after the healthy sessions, so the setup
 * itself is written normally.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/engine/store/TempDir.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

using test::FaultyDisk;
using test::LogCapture;

std::filesystem::path BackupFile(const std::filesystem::path& dir, int generation) {
    return dir / ("prefs-backup-" + std::to_string(generation) + ".sqlite");
}

// Opens the store in `dir`, keeps a backup of what it read, then stores `level`.
void StartAndStore(const std::filesystem::path& dir, int level) {
    // An ASSERT that fails here leaves this helper but not the calling test, which goes on and
    // fails at its own checks. The store's destructor ends the session.
    PrefsStore store;
    ASSERT_EQ(store.Open(dir).status, PrefsOpenStatus::Opened);
    // Taken before the new level is flushed, so the copy holds the previous session's level: the
    // session that stores 3 backs up 2.
    store.KeepBackup();
    store.SetInt("level", level);
    ASSERT_TRUE(store.Flush());
}

// Returns -1 both for a file that cannot be read and for one without a level. The tests store
// positive levels, so -1 cannot be mistaken for a stored one.
std::int64_t LevelIn(const std::filesystem::path& file) {
    std::optional<PrefValues> values = PrefsStore::ReadFile(file);
    if (!values || !values->contains("level")) return -1;
    return std::get<std::int64_t>(values->at("level"));
}

// The warning and error lines logged while it lives.
int WarningLines(const LogCapture& log) { return static_cast<int>(log.lines.size()); }

// Changes the file through a connection of its own, behind the store's back. Call it while no
// store has the file open.
void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(PrefsBackup, EachOpenKeepsWhatItReadAsTheNewestOfThreeBackups) {
    TempDir dir;
    for (int level = 1; level <= 5; ++level) StartAndStore(dir.Path(), level);
    // Opens 2 to 5 read levels 1 to 4; the oldest fell off.
    EXPECT_EQ(LevelIn(BackupFile(dir.Path(), 1)), 4);
    // Higher generations are older: with 5 in the live file, generations 1, 2 and 3 hold 4, 3 and
    // 2.
    EXPECT_EQ(LevelIn(BackupFile(dir.Path(), 2)), 3);
    EXPECT_EQ(LevelIn(BackupFile(dir.Path(), 3)), 2);
    EXPECT_FALSE(std::filesystem::exists(BackupFile(dir.Path(), 4)));
    // No copy may be left under the temporary name once a backup has its final one.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs-backup-new.sqlite"));

    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()).Saving());
    EXPECT_EQ(store.Backups().size(), 3u);
    // This open read level 5, so 5 becomes generation 1 and 4 moves to generation 2. Had the
    // second call below copied again, generation 1 would hold 6 and generation 2 would hold 5.
    store.KeepBackup();
    store.SetInt("level", 6);
    ASSERT_TRUE(store.Flush());
    store.KeepBackup();  // once per open: the second call copies nothing
    EXPECT_EQ(LevelIn(BackupFile(dir.Path(), 1)), 5);
    EXPECT_EQ(LevelIn(BackupFile(dir.Path(), 2)), 4);
}

TEST(PrefsBackup, AnUnreadableStoreIsKeptAsideAndTheNewestReadableBackupTakesItsPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    // Each damage works on a closed store file. What they share is that Open must not take the
    // result for a usable store, even where SQLite itself can still read it, as with the dropped
    // table.
    const Case cases[] = {
        {"truncated",
         [](const std::filesystem::path& file) {
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         }},
        {"emptied", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 0); }},
        {"garbage", [](const std::filesystem::path& file) { std::ofstream(file) << std::string(9000, 'x'); }},
        {"its table dropped", [](const std::filesystem::path& file) { Exec(file, "DROP TABLE prefs"); }},
        {"a folder in its place",
         [](const std::filesystem::path& file) {
             // The file has to go first, because a directory cannot be created under a name that a
             // file holds.
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Afterwards the live file holds 3, generation 1 holds 2 and generation 2 holds 1.
        for (int level = 1; level <= 3; ++level) StartAndStore(dir.Path(), level);
        ASSERT_EQ(LevelIn(BackupFile(dir.Path(), 1)), 2);
        // Spoils the newest backup as well, so recovery has to pass over it and go on from
        // generation 2, which is why level 1 is expected below.
        std::ofstream(BackupFile(dir.Path(), 1)) << "not a store either";
        const std::filesystem::path file = dir.Path() / PrefsStore::kFileName;
        c.damage(file);

        // Created after the setup, so the count below covers this open alone. One warning is
        // expected although two files are unreadable.
        LogCapture log{LogLevel::Warning};
        PrefsStore store;
        PrefsOpenResult result = store.Open(dir.Path());
        ASSERT_EQ(result.status, PrefsOpenStatus::FromBackup);
        EXPECT_EQ(result.backup, BackupFile(dir.Path(), 2)) << "backup 1 is unreadable";
        EXPECT_EQ(store.GetInt("level"), 1);
        EXPECT_TRUE(std::filesystem::exists(result.movedAsideTo)) << "the damaged store is kept";
        EXPECT_EQ(WarningLines(log), 1);
        EXPECT_TRUE(log.Contains("went on from the backup " + BackupFile(dir.Path(), 2).string()));

        // The recovered store must be a working one: it takes a write, and the next open finds a
        // sound file with no second recovery.
        store.SetInt("level", 9);
        ASSERT_TRUE(store.Flush());
        store.Close();
        PrefsStore reopened;
        ASSERT_EQ(reopened.Open(dir.Path()).status, PrefsOpenStatus::Opened);
        EXPECT_EQ(reopened.GetInt("level"), 9);
    }
}

TEST(PrefsBackup, WithoutBackupsAnEmptyFileIsANewStoreAndADroppedTableStartsEmpty) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / PrefsStore::kFileName;
    // Leaves a file of zero bytes. With backups present the same file counts as damaged, as the
    // "emptied" case above shows.
    std::ofstream(file).close();
    {
        PrefsStore store;
        EXPECT_EQ(store.Open(dir.Path()).status, PrefsOpenStatus::Opened);
        store.SetInt("level", 1);
    }
    // The block above has closed the store. No backup was ever kept in this folder, so the outcome
    // is MovedAside and not FromBackup.
    Exec(file, "DROP TABLE prefs");
    LogCapture log{LogLevel::Warning};
    PrefsStore store;
    EXPECT_EQ(store.Open(dir.Path()).status, PrefsOpenStatus::MovedAside);
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_TRUE(log.Contains("no prefs table"));
}

TEST(PrefsBackup, AStoreNeverOpenedHasNoBackupsWhereverTheProgramRuns) {
    TempDir dir;
    StartAndStore(dir.Path(), 1);
    // The second session leaves a backup in the folder, so there is something to find by mistake.
    StartAndStore(dir.Path(), 2);
    const std::filesystem::path before = std::filesystem::current_path();
    // A store without a folder could end up looking for backups relative to the working directory,
    // so the test makes that a folder that has some. The setting belongs to the whole process and
    // is put back before TempDir removes the folder.
    std::filesystem::current_path(dir.Path());
    PrefsStore memory;
    EXPECT_TRUE(memory.Backups().empty());
    EXPECT_FALSE(memory.KeepBackup());
    std::filesystem::current_path(before);
}

TEST(PrefsFaults, AStoreInAReadOnlyFolderIsReadIntoMemoryAndSaysOnceThatNothingIsKept) {
    TempDir dir;
    StartAndStore(dir.Path(), 1);
    StartAndStore(dir.Path(), 2);
    // Compared with the count at the end, this shows that neither a journal, a backup nor a
    // renamed file was added.
    const auto filesBefore = std::distance(std::filesystem::directory_iterator(dir.Path()), {});

    FaultyDisk disk(dir.Path(), FaultyDisk::Fault::ReadOnlyFolder);
    LogCapture log{LogLevel::Warning};
    PrefsStore store;
    ASSERT_EQ(store.Open(dir.Path()).status, PrefsOpenStatus::ReadOnly);
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_FALSE(store.KeepBackup());
    // Three failed flushes, the refused backup and the open itself may add up to one warning, not
    // one apiece.
    for (int level = 3; level <= 5; ++level) {
        store.SetInt("level", level);
        EXPECT_FALSE(store.Flush());
    }
    store.Close();
    EXPECT_EQ(WarningLines(log), 1);
    EXPECT_TRUE(log.Contains("progress will not be kept"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), filesBefore);
}

TEST(PrefsFaults, ADiskThatRefusesWritesIsReportedOnceAndTheChangesWaitForIt) {
    TempDir dir;
    StartAndStore(dir.Path(), 1);
    // Declared before the store, so it is destroyed after it and the store's closing still runs on
    // the failing file system.
    FaultyDisk disk(dir.Path(), FaultyDisk::Fault::RefuseWrites);
    LogCapture log{LogLevel::Warning};
    {
        PrefsStore store;
        // Reading still works on such a disk, so the open succeeds and the trouble shows at the
        // first write.
        ASSERT_EQ(store.Open(dir.Path()).status, PrefsOpenStatus::Opened);
        EXPECT_EQ(store.GetInt("level"), 1);
        EXPECT_FALSE(store.KeepBackup());
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs-backup-new.sqlite"));
        for (int level = 2; level <= 4; ++level) {
            store.SetInt("level", level);
            EXPECT_FALSE(store.Flush());
        }
        EXPECT_EQ(WarningLines(log), 1);
        EXPECT_TRUE(log.Contains("failed"));
        // The fault ends while the store still holds its changes. Levels 2 and 3 were replaced in
        // memory, so the one flush that succeeds writes 4.
        disk.SetFault(FaultyDisk::Fault::None);
        EXPECT_TRUE(store.Flush());
    }
    PrefsStore reopened;
    ASSERT_EQ(reopened.Open(dir.Path()).status, PrefsOpenStatus::Opened);
    EXPECT_EQ(reopened.GetInt("level"), 4);
}

}  // namespace
}  // namespace tavrill
