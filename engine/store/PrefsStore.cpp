/*
 * Serves preferences from a map in memory and saves them through PrefsFile. Setters change the map
 * and note the key as pending; Flush turns the pending keys into one transaction. Opening falls
 * back by kind of failure: a file that cannot be reached is read from a copy, while one that is
 * not a store is renamed aside and replaced by a backup or an empty store. A null _file means the
 * values live in memory alone, so setters still work but Flush returns false.
 */
#include "engine/store/PrefsStore.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/PrefsFileName.h"

namespace tavrill {
namespace {

// The game time in log lines lets a soak run tell how far behind the disk was
// when it was killed, without the game ever reading a wall clock.
std::string GameTimeText() {
    // Without a current engine the text is "0.000".
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", Engine::HasCurrent() ? Engine::Current().Now() : 0.0);
    return text;
}

// A missing file does not count as empty, so a first run goes on to create its store.
bool IsEmptyFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 && !error;
}

// The companions go too: a stale journal left here would lie beside the next file given this name.
void RemoveStoreFiles(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(std::filesystem::path(file.string() + suffix), ignored);
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { Close(); }

PrefsOpenResult PrefsStore::Open(const std::filesystem::path& dataDir) {
    // Must come before the resets below: it flushes the pending keys of the previous store, taking
    // their values from _values.
    Close();
    _values.clear();
    _pending.clear();
    _reportedMemoryOnly = false;
    _reportedFlushFailure = false;
    _backupKept = false;
    _fromBackup = false;
    _path = dataDir / kFileName;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        Log::Warning("prefs: cannot create the data folder ", dataDir.string(), ": ", error.message(),
                     "; progress will not be kept");
        // The warning above already told of this, so Flush does not log it a second time.
        _reportedMemoryOnly = true;
        return {};
    }
    return OpenFile();
}

PrefsOpenResult PrefsStore::OpenFile() {
    std::string error;
    PrefsFile::Rows rows;
    // Stays NotAStore when the empty-file branch skips opening, which leads to ReplaceUnreadable
    // below.
    PrefsFileStatus status = PrefsFileStatus::NotAStore;
    // A store once kept has backups: an empty file in its place is damage, not a first run.
    if (IsEmptyFile(_path) && !Backups().empty())
        error = "the file is empty";
    else
        status = PrefsFile::Open(_path, _file, rows, error);
    if (status == PrefsFileStatus::Ok) {
        _values = std::move(rows);
        return {PrefsOpenStatus::Opened, {}, {}};
    }
    // The file may be intact, for example locked by another process, so it is neither moved nor
    // replaced.
    if (status == PrefsFileStatus::IoError) return OpenReadOnly(error);
    return ReplaceUnreadable(error);
}

// Leaves _file null even when the read succeeds, so later changes stay in memory and Flush returns
// false.
PrefsOpenResult PrefsStore::OpenReadOnly(const std::string& writeError) {
    _reportedMemoryOnly = true;
    std::string readError;
    PrefsFile::Rows rows;
    if (PrefsFile::ReadCopy(_path, rows, readError) != PrefsFileStatus::Ok) {
        Log::Warning("prefs: cannot open ", _path.string(), ": ", writeError, "; progress will not be kept");
        return {};
    }
    _values = std::move(rows);
    Log::Warning("prefs: ", _path.string(), " can be read but not written (", writeError,
                 "); the game goes on from it, but progress will not be kept");
    return {PrefsOpenStatus::ReadOnly, {}, {}};
}

PrefsOpenResult PrefsStore::ReplaceUnreadable(const std::string& reason) {
    const std::filesystem::path aside = UnreadableStoreName(_path, std::chrono::system_clock::now());
    // Nothing may be created at _path until the old file is out of the way; if that fails, the
    // store stays in memory and the file stays in place.
    if (!MoveStoreAside(_path, aside)) {
        Log::Warning("prefs: ", _path.string(), " is not a readable store (", reason,
                     ") and could not be renamed aside; progress will not be kept");
        _reportedMemoryOnly = true;
        return {};
    }
    // Tries the newest backup first. Each is copied, not renamed, so the backup survives whatever
    // happens to the store opened from it.
    for (const std::filesystem::path& backup : Backups()) {
        std::error_code copyError;
        std::string error;
        PrefsFile::Rows rows;
        if (std::filesystem::copy_file(backup, _path, copyError) &&
            PrefsFile::Open(_path, _file, rows, error) == PrefsFileStatus::Ok) {
            _values = std::move(rows);
            // Makes KeepBackup refuse for this session, so the copy does not push older backups
            // out of the rotation.
            _fromBackup = true;
            Log::Warning("prefs: ", _path.string(), " is not a readable store (", reason, "); kept it as ",
                         aside.string(), " and went on from the backup ", backup.string());
            return {PrefsOpenStatus::FromBackup, aside, backup};
        }
        _file.reset();
        // Also frees _path for the next round, since copy_file fails when its target exists.
        RemoveStoreFiles(_path);  // our copy of an unreadable backup; the backup itself stays
    }
    std::string error;
    PrefsFile::Rows rows;
    // No backup could be used and _path is free again, so this creates a new store.
    if (PrefsFile::Open(_path, _file, rows, error) != PrefsFileStatus::Ok) {
        Log::Warning("prefs: ", _path.string(), " is not a readable store (", reason, "); kept it as ", aside.string(),
                     ", but a new store cannot be created (", error, "); progress will not be kept");
        _reportedMemoryOnly = true;
        return {PrefsOpenStatus::MemoryOnly, aside, {}};
    }
    Log::Warning("prefs: ", _path.string(), " is not a readable store (", reason, "); kept it as ", aside.string(),
                 " and starting with empty preferences");
    return {PrefsOpenStatus::MovedAside, aside, {}};
}

void PrefsStore::Close() {
    if (!_file) return;
    static_cast<void>(Flush());  // a failure is reported by Flush
    // Released even when the flush failed; the unsaved keys then stay in _pending until the next
    // Open clears them.
    _file.reset();
}

bool PrefsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

// Returns the fallback for a missing key and also for one that holds an integer.
std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(fallback);
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string(fallback);
}

std::int64_t PrefsStore::GetInt(std::string_view key, std::int64_t fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    const auto* number = std::get_if<std::int64_t>(&it->second);
    return number ? *number : fallback;
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefsStore::SetInt(std::string_view key, std::int64_t value) { Set(key, value); }

// The comparison covers the type as well: replacing the integer 5 with the text "5" is a change
// and gets written.
void PrefsStore::Set(std::string_view key, PrefValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;  // unchanged: nothing to write
    }
    MarkPending(key);
}

// The key is marked although its value is gone; its absence from _values is what tells Flush to
// delete the row.
void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    MarkPending(key);
}

void PrefsStore::MarkPending(std::string_view key) {
    // Logged just for the first change after a flush, which marks how far back unsaved progress
    // reaches.
    if (_pending.empty()) Log::Info("prefs: unsaved changes since game time ", GameTimeText());
    _pending.emplace(key);
}

bool PrefsStore::Flush() {
    if (!_file) {
        if (!_reportedMemoryOnly) Log::Warning("prefs: no store file is open; progress will not be kept");
        _reportedMemoryOnly = true;
        return false;
    }
    if (_pending.empty()) return true;
    std::vector<PrefChange> changes;
    changes.reserve(_pending.size());
    for (const std::string& key : _pending) {
        auto it = _values.find(key);
        // Only the final state counts: a key set twice and then deleted gives one change with a
        // null value, a delete. The pointers lead into _values, which must not change until Write
        // returns.
        changes.push_back({key, it == _values.end() ? nullptr : &it->second});
    }
    std::string error;
    if (!_file->Write(changes, error)) {
        if (!_reportedFlushFailure)
            Log::Warning("prefs: flush to ", _path.string(), " failed: ", error,
                         "; progress will not be kept until writing works again");
        _reportedFlushFailure = true;
        return false;
    }
    if (_reportedFlushFailure) Log::Info("prefs: writing to ", _path.string(), " works again");
    _reportedFlushFailure = false;
    // Reached only after the commit, so a failed flush keeps its keys and the next one tries them
    // again.
    _pending.clear();
    Log::Info("prefs: wrote ", changes.size(), " keys at game time ", GameTimeText());
    return true;
}

// Generation 0 is the copy still being written: for prefs.sqlite it is prefs-backup-new.sqlite,
// and generation 1 is prefs-backup-1.sqlite. Backups starts at 1 and so does not list an
// unfinished copy.
std::filesystem::path PrefsStore::BackupPath(int generation) const {
    const std::string name = generation == 0 ? "new" : std::to_string(generation);
    return _path.parent_path() / (_path.stem().string() + "-backup-" + name + _path.extension().string());
}

std::vector<std::filesystem::path> PrefsStore::Backups() const {
    std::vector<std::filesystem::path> found;
    if (_path.empty()) return found;  // never opened: no folder to look in
    for (int generation = 1; generation <= kBackupCount; ++generation) {
        std::error_code error;
        // A gap in the numbers, as a kill between two renames can leave, is skipped and older
        // backups are still found.
        if (std::filesystem::is_regular_file(BackupPath(generation), error)) found.push_back(BackupPath(generation));
    }
    return found;
}

std::optional<PrefValues> PrefsStore::ReadFile(const std::filesystem::path& file) {
    PrefsFile::Rows rows;
    std::string error;
    if (PrefsFile::ReadCopy(file, rows, error) != PrefsFileStatus::Ok) return std::nullopt;
    return rows;
}

// Copies what the database holds, so changes still pending are not in the backup; call Flush first
// to include them.
bool PrefsStore::KeepBackup() {
    if (!_file || _fromBackup) return false;  // a store just taken from a backup is that backup
    if (_backupKept) return true;
    // The new copy is complete before it takes a backup's name, so a kill
    // at any moment leaves whole backups.
    const std::filesystem::path fresh = BackupPath(0);
    // Clears what a killed run may have left, because CopyTo needs a target that does not exist.
    RemoveStoreFiles(fresh);
    std::string error;
    if (!_file->CopyTo(fresh, error)) {
        RemoveStoreFiles(fresh);
        Log::Info("prefs: no backup was kept: ", error);
        return false;
    }
    std::error_code ignored;
    // Goes from old to new: 2 becomes 3, replacing the oldest, then 1 becomes 2. The other
    // direction would overwrite a backup before it had moved. Errors are ignored because early on
    // some generations do not exist yet.
    for (int generation = kBackupCount - 1; generation >= 1; --generation)
        std::filesystem::rename(BackupPath(generation), BackupPath(generation + 1), ignored);
    std::error_code renameError;
    std::filesystem::rename(fresh, BackupPath(1), renameError);
    if (renameError) {
        Log::Info("prefs: no backup was kept: ", renameError.message());
        return false;
    }
    // Later calls in this session return true without copying, so repeated calls cannot push out
    // the older backups.
    _backupKept = true;
    return true;
}

}  // namespace tavrill
