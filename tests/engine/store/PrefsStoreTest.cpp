/*
 * Pins down what callers may rely on: typed values held in memory, flushes that put them into one
 * SQLite table, and changes that stay pending when a flush fails. InspectFile looks at the file
 * through a plain SQLite connection, so those checks do not depend on the store's own reading
 * code. Other tests open a second PrefsStore on the same folder to show what a later run of the
 * program would see.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/store/PrefsStore.h"
#include "tests/engine/store/TempDir.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

using test::LogCapture;

// What the sqlite3 shell would show: key -> (typeof(value), value as text).
std::map<std::string, std::pair<std::string, std::string>> InspectFile(const std::filesystem::path& file) {
    std::map<std::string, std::pair<std::string, std::string>> rows;
    sqlite3* db = nullptr;
    // Opened read-only, so a missing file is an error and is not created by the check itself.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // If this fails, stmt stays null, sqlite3_step returns an error and not a row, and the caller
    // gets an empty map.
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // SQLite hands an integer over as text too, so 7 arrives as "7". The typeof column is what
        // tells it from a stored text "7".
        auto text = [&](int column) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
        };
        rows[text(0)] = {text(1), text(2)};
    }
    // The statement has to go before the connection, because sqlite3_close refuses while one is
    // still open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

TEST(PrefsStore, TypedGetsReturnTheDefaultForMissingOrOtherTypedKeys) {
    // Never opened on a folder: sets, gets and deletes work on memory alone.
    PrefsStore store;
    store.SetString("name", "Ari");
    store.SetInt("coins", 42);
    EXPECT_TRUE(store.HasKey("name"));
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetString("name", "x"), "Ari");
    EXPECT_EQ(store.GetInt("coins", -1), 42);
    // A value of the other type counts as missing and is not converted, so the caller's default
    // comes back.
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetString("coins", "none"), "none");
    EXPECT_EQ(store.GetString("missing", "none"), "none");

    store.SetString("coins", "many");  // a set may change the type
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_EQ(store.GetString("coins"), "many");
    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetString("coins", "gone"), "gone");
}

TEST(PrefsStore, FlushedStateSurvivesReopenAndUnflushedChangesAreWrittenOnClose) {
    TempDir dir;
    const std::string big(3000, 'q');
    {
        PrefsStore store;
        ASSERT_EQ(store.Open(dir.Path()).status, PrefsOpenStatus::Opened);
        // Too large for 32 bits, so a narrowing anywhere on the way to the file and back would
        // show.
        store.SetInt("coins", -9000000000LL);
        // An empty text is a stored value. After the reopen the key must exist and the default
        // must not replace it.
        store.SetString("empty", "");
        store.SetString("big", big);
        store.SetString("doomed", "x");
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.HasPendingChanges());
        // From here on the changes are made after the last flush, one deletion and one new key, so
        // Close has to write both.
        store.DeleteKey("doomed");
        store.SetInt("level", 3);
        store.Close();
        EXPECT_EQ(store.GetInt("level"), 3) << "values stay readable after Close";
    }
    PrefsStore reopened;
    ASSERT_EQ(reopened.Open(dir.Path()).status, PrefsOpenStatus::Opened);
    EXPECT_EQ(reopened.GetInt("coins"), -9000000000LL);
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "default"), "");
    EXPECT_EQ(reopened.GetString("big"), big);
    EXPECT_FALSE(reopened.HasKey("doomed"));
    EXPECT_EQ(reopened.GetInt("level"), 3);
}

TEST(PrefsStore, FileIsOneReadablePrefsTableWithTypedValues) {
    TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()).Saving());
    EXPECT_EQ(store.FilePath(), dir.Path() / "prefs.sqlite");
    // Keys and values that would break SQL pasted together as text.
    const std::string hostile = "a'); DROP TABLE prefs; --";
    store.SetString(hostile, hostile);
    store.SetString("digits", "123");  // must stay text, not become an integer
    store.SetInt("n", 7);
    ASSERT_TRUE(store.Flush());
    store.Close();

    auto rows = InspectFile(dir.Path() / "prefs.sqlite");
    // Exactly the three keys set above: the table holds no rows of the store's own.
    ASSERT_EQ(rows.size(), 3u);
    // Indexing a missing key yields an empty pair, so a lost row fails the comparison with both
    // sides printed.
    EXPECT_EQ(rows[hostile], (std::pair<std::string, std::string>{"text", hostile}));
    EXPECT_EQ(rows["digits"], (std::pair<std::string, std::string>{"text", "123"}));
    EXPECT_EQ(rows["n"], (std::pair<std::string, std::string>{"integer", "7"}));
}

TEST(PrefsStore, LaterFlushesReplaceStoredValuesChangeTheirTypeAndAddKeysInOneGo) {
    TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()).Saving());
    store.SetString("name", "Ari");
    store.SetInt("coins", 5);
    store.SetString("gone", "x");
    ASSERT_TRUE(store.Flush());

    store.SetString("name", std::string(3000, 'b'));  // a stored text grows
    store.SetString("coins", "many");                 // a stored integer becomes a text
    store.SetInt("level", 2);                         // a new key in the same flush
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Flush());
    // Flushed separately from the change to text, so the stored row changes type twice: integer 5,
    // text "many", integer 6.
    store.SetInt("coins", 6);  // and back to an integer
    ASSERT_TRUE(store.Flush());

    // Read by another connection while the store stays open: a flush that
    // returned is in the file, not held back.
    auto rows = InspectFile(dir.Path() / "prefs.sqlite");
    // Three rows remain, name, coins and level, because the deletion of "gone" reached the file as
    // well.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows["name"], (std::pair<std::string, std::string>{"text", std::string(3000, 'b')}));
    EXPECT_EQ(rows["coins"], (std::pair<std::string, std::string>{"integer", "6"}));
    EXPECT_EQ(rows["level"], (std::pair<std::string, std::string>{"integer", "2"}));
}

// A first save of many big keys outgrows SQLite's page cache, which then
// spills pages to the journal mid-flush and reads some of them back.
TEST(PrefsStore, AFlushLargerThanThePageCacheIsWrittenWhole) {
    TempDir dir;
    constexpr int kKeys = 1200;  // about 3.6 MB
    auto name = [](int key) {
        std::string text = "k";
        text += std::to_string(key);
        return text;
    };
    // The number in front identifies key and round: key 7 in round 1 starts with 71, key 6 in
    // round 2 with 62. A page that ended up in the wrong place or kept old content would therefore
    // differ.
    auto value = [](int key, int round) {
        std::string text = std::to_string(key * 10 + round);
        text.append(3000, 'v');
        return text;
    };
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()).Saving());
        for (int key = 0; key < kKeys; ++key) store.SetString(name(key), value(key, 1));
        ASSERT_TRUE(store.Flush());
        // Rewrites every third key, 400 of the 1200, so new and old values lie mixed in the file.
        for (int key = 0; key < kKeys; key += 3) store.SetString(name(key), value(key, 2));
        ASSERT_TRUE(store.Flush());
    }
    // Read after the block has closed the store, straight from the file and not from the values
    // the store had in memory.
    const std::optional<PrefValues> onDisk = PrefsStore::ReadFile(dir.Path() / "prefs.sqlite");
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->size(), static_cast<std::size_t>(kKeys));
    for (int key = 0; key < kKeys; ++key) {
        // Keys divisible by 3 must carry round 2 and the others still round 1.
        ASSERT_EQ(std::get<std::string>(onDisk->at(name(key))), value(key, key % 3 == 0 ? 2 : 1)) << "key " << key;
    }
}

TEST(PrefsStore, FailedFlushKeepsChangesPendingUntilALaterFlushSucceeds) {
    TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path()).Saving());
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Flush());

    // Another writer holds the file's write lock, so this flush cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take none until its first
    // statement, and the flush below would succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("coins", 2);
    store.SetString("name", "Ari");
    {
        LogCapture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(log.Contains("flush"));
    }
    EXPECT_TRUE(store.HasPendingChanges());
    // The failed flush must not roll back memory: the new value is still what callers read.
    EXPECT_EQ(store.GetInt("coins"), 2);
    // Frees the lock without having changed the file, so what the later flush writes is the
    // store's work alone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing is set again before this call, so it shows that both changes, the replaced coins and
    // the new name, were still pending.
    EXPECT_TRUE(store.Flush());
    store.Close();
    auto rows = InspectFile(dir.Path() / "prefs.sqlite");
    EXPECT_EQ(rows["coins"].second, "2");
    EXPECT_EQ(rows["name"].second, "Ari");
}

TEST(PrefsStore, WithoutAFileValuesLiveInMemoryAndFlushFails) {
    LogCapture log;
    PrefsStore never;
    // No Open came before, so the value has nowhere to go: the flush reports failure, yet the
    // value stays readable.
    never.SetInt("a", 1);
    EXPECT_FALSE(never.Flush());
    EXPECT_EQ(never.GetInt("a"), 1);

    TempDir dir;
    // A regular file stands where the folder should be, so no store file can be made inside it and
    // Open falls back to memory.
    const auto blocked = dir.Path() / "file-not-folder";
    {
        std::FILE* f = std::fopen(blocked.c_str(), "w");
        std::fclose(f);
    }
    PrefsStore store;
    EXPECT_EQ(store.Open(blocked).status, PrefsOpenStatus::MemoryOnly);
    store.SetInt("a", 2);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked)) << "a blocking file is never removed";
}

TEST(PrefsStore, IsOneServicePerEngine) {
    TempDir dir;
    {
        Engine engine;
        PrefsStore& store = Engine::Current().Service<PrefsStore>();
        ASSERT_TRUE(store.Open(dir.Path()).Saving());
        // Both ways of asking must give the same object. Two stores would each hold values of
        // their own and could overwrite one another's.
        EXPECT_EQ(&store, &engine.Service<PrefsStore>());
        store.SetInt("runs", 5);
    }  // the engine's end closes the store, which flushes it
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(dir.Path()).Saving());
    EXPECT_EQ(reopened.GetInt("runs"), 5);
}

}  // namespace
}  // namespace tavrill
