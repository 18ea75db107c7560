#include "engine/store/PrefsFile.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/store/CombinedWriteVfs.h"

namespace tavrill {
namespace {

// A value column without a declared type has no affinity, so SQLite keeps
// texts as TEXT and integers as INTEGER exactly as they were bound.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kUpdate = "UPDATE prefs SET value = ?2 WHERE key = ?1";
constexpr const char* kInsert = "INSERT INTO prefs (key, value) VALUES (?1, ?2)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

PrefsFileStatus StatusOf(int code) {
    return IsCorruption(code) ? PrefsFileStatus::NotAStore : PrefsFileStatus::IoError;
}

// SQLite would adopt (and later clear) a -wal file lying beside a file it cannot
// read, so a file without the SQLite header is rejected before SQLite opens it.
bool LacksStoreHeader(const std::filesystem::path& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // missing: a new store
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return false;  // empty: SQLite treats it as a new store
    return in.gcount() < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, sizeof header) != 0;
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool IsEmptyOrMissing(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error || size == 0;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// A folder of its own under the system's temporary folder, removed with it.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<unsigned> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        _path = std::filesystem::temp_directory_path(_error) /
                ("tavrill-prefs-read-" + std::to_string(ticks) + "-" + std::to_string(counter++));
        if (!_error) std::filesystem::create_directory(_path, _error);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool Ok() const { return !_error; }
    const std::filesystem::path& Path() const { return _path; }
    std::string Error() const { return _error.message(); }

private:
    std::filesystem::path _path;
    std::error_code _error;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _code = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return _code == SQLITE_OK ? sqlite3_step(_stmt) : _code; }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _code = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// For a text that outlives the statement's next reset: SQLite reads it in place.
void BindTextInPlace(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The key and value outlive the step, and Run resets the statement before they go.
sqlite3_stmt* Bound(sqlite3_stmt* stmt, const std::string& key, const PrefValue* value) {
    BindTextInPlace(stmt, 1, key);
    if (value) {
        if (const auto* text = std::get_if<std::string>(value)) {
            BindTextInPlace(stmt, 2, *text);
        } else {
            sqlite3_bind_int64(stmt, 2, std::get<std::int64_t>(*value));
        }
    }
    return stmt;
}

// Runs a prepared statement that returns no rows, leaving it ready to run again.
bool Run(sqlite3_stmt* stmt) {
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return code == SQLITE_DONE;
}

}  // namespace

PrefsFile::~PrefsFile() {
    for (sqlite3_stmt* stmt : {_begin, _commit, _rollback, _update, _insert, _delete}) sqlite3_finalize(stmt);
    sqlite3_close(_db);
}

PrefsFileStatus PrefsFile::Open(const std::filesystem::path& path, std::unique_ptr<PrefsFile>& file, Rows& rows,
                                std::string& error) {
    if (IsFolder(path)) {
        error = "a folder is in its place";
        return PrefsFileStatus::NotAStore;
    }
    if (LacksStoreHeader(path)) {
        error = "no SQLite header";
        return PrefsFileStatus::NotAStore;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &db, flags, CombinedWriteVfs());
    std::unique_ptr<PrefsFile> opened(new PrefsFile(db));
    if (code != SQLITE_OK) {
        error = opened->LastError();
        return StatusOf(code);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 250);
    PrefsFileStatus status = opened->Prepare(path, error);
    if (status == PrefsFileStatus::Ok) status = opened->ReadRows(rows, error);
    if (status == PrefsFileStatus::Ok) file = std::move(opened);
    return status;
}

PrefsFileStatus PrefsFile::Prepare(const std::filesystem::path& path, std::string& error) {
    // Only read until the file is known to be ours: a file that gets moved
    // aside must keep every byte it had.
    PrefsFileStatus status = CheckIntegrity(error);
    if (status == PrefsFileStatus::Ok) status = CheckSchema(path, error);
    if (status != PrefsFileStatus::Ok) return status;
    // FULL syncs the journal at every commit: a completed flush survives a
    // power cut as well as a killed process. The page size only takes on a
    // new file: larger pages put several saved records in one page, so a
    // flush writes fewer, larger WAL frames. A short journal (200 pages,
    // about 3 MB) is checkpointed and rewound often, so after the first few
    // minutes a flush overwrites blocks the journal already has instead of
    // growing the file, which costs the disk a metadata update at each sync.
    if (!Exec("PRAGMA page_size=16384") || !Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
        !Exec("PRAGMA wal_autocheckpoint=200") || !Exec(kCreateTable) || !PrepareWrites()) {
        error = LastError();
        return StatusOf(sqlite3_extended_errcode(_db));
    }
    return PrefsFileStatus::Ok;
}

bool PrefsFile::PrepareWrites() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"BEGIN IMMEDIATE", &_begin}, {"COMMIT", &_commit}, {"ROLLBACK", &_rollback},
        {kUpdate, &_update},          {kInsert, &_insert},  {kDelete, &_delete},
    };
    for (const auto& [sql, stmt] : statements)
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) return false;
    return true;
}

PrefsFileStatus PrefsFile::CheckIntegrity(std::string& error) {
    // Not quick_check: it misses an index that disagrees with its table, and
    // such a store opens but then fails every write.
    Statement check(_db, "PRAGMA integrity_check");
    const int code = check.Step();
    if (code != SQLITE_ROW) {
        error = LastError();
        return StatusOf(code);
    }
    if (ColumnText(check.Get(), 0) != "ok") {
        error = "integrity check: " + ColumnText(check.Get(), 0);
        return PrefsFileStatus::NotAStore;
    }
    return PrefsFileStatus::Ok;
}

PrefsFileStatus PrefsFile::CheckSchema(const std::filesystem::path& path, std::string& error) {
    std::set<std::string> columns;
    Statement info(_db, "SELECT name FROM pragma_table_info('prefs')");
    int code;
    while ((code = info.Step()) == SQLITE_ROW) columns.insert(ColumnText(info.Get(), 0));
    if (code != SQLITE_DONE) {
        error = LastError();
        return StatusOf(code);
    }
    if (!columns.empty() && (!columns.contains("key") || !columns.contains("value"))) {
        error = "table prefs has no key and value columns";
        return PrefsFileStatus::NotAStore;
    }
    // Only a new, empty file may lack the table: a store is created with it.
    if (columns.empty() && !IsEmptyOrMissing(path)) {
        error = "it has no prefs table";
        return PrefsFileStatus::NotAStore;
    }
    return PrefsFileStatus::Ok;
}

PrefsFileStatus PrefsFile::ReadRows(Rows& rows, std::string& error) {
    Statement select(_db, "SELECT key, value FROM prefs");
    int code;
    while ((code = select.Step()) == SQLITE_ROW) {
        std::string key = ColumnText(select.Get(), 0);
        switch (sqlite3_column_type(select.Get(), 1)) {
            case SQLITE_INTEGER:
                rows[key] = static_cast<std::int64_t>(sqlite3_column_int64(select.Get(), 1));
                break;
            case SQLITE_TEXT:
                rows[key] = ColumnText(select.Get(), 1);
                break;
            default:
                break;  // a real, blob or null put there by hand: not a value the game wrote
        }
    }
    if (code != SQLITE_DONE) {
        error = LastError();
        return StatusOf(code);
    }
    return PrefsFileStatus::Ok;
}

PrefsFileStatus PrefsFile::ReadCopy(const std::filesystem::path& path, Rows& rows, std::string& error) {
    if (IsFolder(path)) {
        error = "a folder is in its place";
        return PrefsFileStatus::NotAStore;
    }
    ScratchFolder scratch;
    if (!scratch.Ok()) {
        error = "no temporary folder to read a copy in: " + scratch.Error();
        return PrefsFileStatus::IoError;
    }
    const std::filesystem::path copy = scratch.Path() / path.filename();
    std::error_code copyError;
    std::filesystem::copy_file(path, copy, copyError);
    if (copyError) {
        error = "cannot copy it: " + copyError.message();
        return PrefsFileStatus::IoError;
    }
    // A journal left by a killed run holds the last flushes: it is read with the file.
    if (std::filesystem::exists(WithSuffix(path, "-wal"), copyError))
        std::filesystem::copy_file(WithSuffix(path, "-wal"), WithSuffix(copy, "-wal"), copyError);
    std::unique_ptr<PrefsFile> file;
    return Open(copy, file, rows, error);
}

bool PrefsFile::CopyTo(const std::filesystem::path& target, std::string& error) {
    Statement vacuum(_db, "VACUUM INTO ?1");
    if (vacuum.Get()) BindText(vacuum.Get(), 1, target.string());
    if (vacuum.Step() != SQLITE_DONE) {
        error = LastError();
        return false;
    }
    return true;
}

bool PrefsFile::Write(const std::vector<PrefChange>& changes, std::string& error) {
    if (!Run(_begin)) {
        error = LastError();
        return false;
    }
    for (const PrefChange& change : changes) {
        if (!Apply(change)) {
            error = LastError();
            Run(_rollback);
            return false;
        }
    }
    if (!Run(_commit)) {
        error = LastError();
        if (!sqlite3_get_autocommit(_db)) Run(_rollback);
        return false;
    }
    return true;
}

bool PrefsFile::Apply(const PrefChange& change) {
    if (!change.value) return Run(Bound(_delete, change.key, nullptr));
    // Most flushes change keys already stored: an update finds them with one lookup.
    if (!Run(Bound(_update, change.key, change.value))) return false;
    return sqlite3_changes(_db) > 0 || Run(Bound(_insert, change.key, change.value));
}

bool PrefsFile::Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string PrefsFile::LastError() const {
    if (!_db) return "out of memory";
    return std::string(sqlite3_errmsg(_db)) + " (code " + std::to_string(sqlite3_extended_errcode(_db)) + ")";
}

}  // namespace tavrill
