#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavrill {

enum class PrefsFileStatus {
    Ok,
    NotAStore,  // the file exists but is not a readable store (garbage, truncated, foreign schema, a folder)
    IoError,    // the file could not be reached (permissions, locks, disk); it may be fine
};

// The SQLite side of the preferences store: one `prefs` table of key and
// value (text or integer), WAL journal, one transaction per Write. Only
// PrefsStore uses it; nothing outside engine/store sees SQLite.
class PrefsFile {
public:
    using Rows = PrefValues;

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Opens (creating if needed) and reads every row into `rows`.
    [[nodiscard]] static PrefsFileStatus Open(const std::filesystem::path& path, std::unique_ptr<PrefsFile>& file,
                                              Rows& rows, std::string& error);

    // Reads every row of the store at `path` without writing a byte in its
    // folder (which may be read-only): a copy of the file and its journal is
    // read from the temporary folder.
    [[nodiscard]] static PrefsFileStatus ReadCopy(const std::filesystem::path& path, Rows& rows, std::string& error);

    // Applies all changes in one transaction; on failure nothing is applied.
    [[nodiscard]] bool Write(const std::vector<PrefChange>& changes, std::string& error);
    // Writes a compact, self-contained copy of the last flushed state to `target`,
    // which must not exist.
    [[nodiscard]] bool CopyTo(const std::filesystem::path& target, std::string& error);

private:
    explicit PrefsFile(sqlite3* db) : _db(db) {}
    PrefsFileStatus Prepare(const std::filesystem::path& path, std::string& error);
    PrefsFileStatus CheckIntegrity(std::string& error);
    PrefsFileStatus CheckSchema(const std::filesystem::path& path, std::string& error);
    PrefsFileStatus ReadRows(Rows& rows, std::string& error);
    bool PrepareWrites();
    bool Apply(const PrefChange& change);
    bool Exec(const char* sql);
    std::string LastError() const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _update = nullptr;
    sqlite3_stmt* _insert = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

}  // namespace tavrill
