/*
 * Plants damaged or foreign files under the store's name and checks that Open renames them
 * unchanged and starts empty. The folders hold no backups, so there is nothing to go on from. The
 * sample bytes come from real databases built in folders of their own, or from a stored damaged
 * file, and are then cut or copied as plain bytes. The last test checks the naming of the renamed
 * files without a store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "engine/store/PrefsFileName.h"
#include "engine/store/PrefsStore.h"
#include "tests/engine/store/TempDir.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

using test::LogCapture;

// A file that cannot be opened reads as an empty string, so comparing with non-empty bytes also
// proves that the file exists.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of a healthy store with enough keys to span several pages.
std::string HealthyStoreBytes() {
    TempDir dir;
    PrefsStore store;
    EXPECT_TRUE(store.Open(dir.Path()).Saving());
    // 40 texts of 500 characters come to 20,000 bytes, well past the 8192 that the test below asks
    // for.
    for (int i = 0; i < 40; ++i) store.SetString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
    EXPECT_TRUE(store.Flush());
    // Closed before the bytes are read, so the copy is of a finished file.
    store.Close();
    return ReadBytes(dir.Path() / PrefsStore::kFileName);
}

std::string ForeignDatabaseBytes() {
    TempDir dir;
    const auto path = dir.Path() / "other.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The table has the store's own table name but other columns, so finding a table called prefs
    // is not enough to accept a file.
    sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(path);
}

TEST(PrefsRecovery, UnreadableFileIsRenamedAsideAndAnEmptyStoreOpens) {
    const std::string healthy = HealthyStoreBytes();
    // Half of more than 8192 bytes still holds the whole 100-byte SQLite header, which makes that
    // case differ from the one cut at 60 bytes.
    ASSERT_GT(healthy.size(), 8192u);
    struct Case {
        const char* name;
        std::string bytes;
        std::string wal;  // a companion journal left beside the file, if any
    };
    const Case cases[] = {
        {"garbage", std::string(5000, 'x'), ""},
        {"garbage with a journal", "not a database at all, just some text", std::string(4000, '\x5a')},
        {"truncated to half", healthy.substr(0, healthy.size() / 2), ""},
        {"truncated inside the header", healthy.substr(0, 60), ""},
        {"a database of another program", ForeignDatabaseBytes(), ""},
        // Found by fuzzing: it passes a quick check, but every write to it fails.
        {"an index that lost a row",
         ReadBytes(TAVRILL_SOURCE_DIR "/tests/engine/store/damaged/index-lost-a-row.sqlite"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.Path() / PrefsStore::kFileName;
        WriteBytes(file, c.bytes);
        // The journal has to lie there before Open, and must follow the file to its new name, or
        // it would sit beside the fresh store that takes its place.
        if (!c.wal.empty()) WriteBytes(file.string() + "-wal", c.wal);

        LogCapture log;
        PrefsStore store;
        PrefsOpenResult result = store.Open(dir.Path());
        ASSERT_EQ(result.status, PrefsOpenStatus::MovedAside);
        // A plain comparison inside EXPECT_TRUE keeps a failure from printing thousands of raw
        // bytes.
        EXPECT_TRUE(ReadBytes(result.movedAsideTo) == c.bytes) << "the unreadable file is kept byte for byte";
        if (!c.wal.empty()) {
            EXPECT_TRUE(ReadBytes(result.movedAsideTo.string() + "-wal") == c.wal);
        }
        EXPECT_EQ(result.movedAsideTo.parent_path(), dir.Path());
        EXPECT_TRUE(log.Contains("kept it as " + result.movedAsideTo.string()));
        // The truncated files once held key0, so this shows that no part of the old content was
        // taken over.
        EXPECT_FALSE(store.HasKey("key0"));

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Flush());
        store.Close();
        PrefsStore reopened;
        // Opened, not MovedAside: the replacement is a sound store and the old damage is not met
        // again.
        ASSERT_EQ(reopened.Open(dir.Path()).status, PrefsOpenStatus::Opened);
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
    }
}

TEST(PrefsRecovery, AsideNamesCarryTheTimeAndNeverOverwriteEachOther) {
    TempDir dir;
    const auto file = dir.Path() / "prefs.sqlite";
    std::tm moment{};
    moment.tm_year = 2025 - 1900;
    moment.tm_mon = 0;
    moment.tm_mday = 31;
    moment.tm_hour = 23;
    moment.tm_min = 59;
    moment.tm_sec = 58;
    // timegm takes the fields as UTC, so the expected name holds in whatever time zone the test
    // runs. Month 0 is January, hence 01 in the name.
    const auto when = std::chrono::system_clock::from_time_t(timegm(&moment));

    const auto first = UnreadableStoreName(file, when);
    EXPECT_EQ(first.filename(), "prefs-unreadable-20250131-235958.sqlite");
    // UnreadableStoreName returns a name and creates nothing, so the file must exist before the
    // same moment yields the suffix -2.
    WriteBytes(first, "old");
    const auto second = UnreadableStoreName(file, when);
    EXPECT_EQ(second.filename(), "prefs-unreadable-20250131-235958-2.sqlite");
}

}  // namespace
}  // namespace tavrill
