#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/PrefValue.h"

namespace tavrill {

class PrefsFile;

enum class PrefsOpenStatus {
    Opened,      // the file was read (or created empty)
    MovedAside,  // the file was not a readable store: it was renamed aside and the store starts empty
    FromBackup,  // the file was not a readable store: it was renamed aside and the newest readable backup took its
                 // place
    ReadOnly,    // the file was read but cannot be written: values live in memory and Flush fails
    MemoryOnly,  // the file could not be opened: the store starts empty, in memory, and Flush fails
};

struct [[nodiscard]] PrefsOpenResult {
    PrefsOpenStatus status = PrefsOpenStatus::MemoryOnly;
    std::filesystem::path movedAsideTo;  // set with MovedAside and FromBackup
    std::filesystem::path backup;        // set with FromBackup
    bool Saving() const { return status != PrefsOpenStatus::MemoryOnly && status != PrefsOpenStatus::ReadOnly; }
};

// The game's preferences: texts and integers under string keys, saved to
// prefs.sqlite in the data folder (one table `prefs`, columns key and value,
// readable with the sqlite3 shell).
//
// Every Set is visible at once to Get; Flush writes all changes since the
// last flush in one transaction, so a killed process leaves the state of the
// last completed flush. KeepBackup copies the file as it was last flushed to
// prefs-backup-1.sqlite, moving older copies to -2 and -3; a file that turns
// out unreadable at the next Open is replaced by the newest readable copy. Reading a key as the wrong type (an integer
// stored as text, or the reverse) returns the default.
//
// The game reaches the one store of its engine with
// Engine::Current().Service<PrefsStore>(); the app calls Open(dataDir) once at
// start-up. A store that was never opened, or whose file could not be opened,
// still works in memory and its Flush returns false.
class PrefsStore : public EngineService {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    PrefsStore();
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    static constexpr int kBackupCount = 3;

    // Closes any open file (flushing it), creates `dataDir` if needed and loads
    // dataDir/prefs.sqlite. A file that is not a readable store is never
    // deleted: it is renamed aside with a timestamp and the store starts from
    // the newest readable backup, or empty. A file that can be read but not
    // written (a read-only folder, a lock held elsewhere) is read into memory.
    // Each outcome but a plain open says so in one log line.
    PrefsOpenResult Open(const std::filesystem::path& dataDir);
    // Flushes pending changes (a failure is logged by Flush), then releases the file.
    // Values stay readable in memory.
    void Close();
    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& FilePath() const { return _path; }

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int64_t value);
    void DeleteKey(std::string_view key);

    const PrefValues& Values() const { return _values; }

    // Writes every change since the last flush in one transaction. On failure
    // the changes stay pending (and visible) for the next flush; the first
    // failure of a run of them is logged, the rest are not.
    [[nodiscard]] bool Flush();
    bool HasPendingChanges() const { return !_pending.empty(); }

    // Keeps the file as last flushed as the newest backup (once per Open);
    // false when there is no file, when it was itself taken from a backup, or
    // when the copy could not be written.
    bool KeepBackup();
    // The backup files that exist, newest first.
    std::vector<std::filesystem::path> Backups() const;
    // The values of a store file as it is on disk (a backup, or the store itself
    // with its journal), read without changing it; none when it is unreadable.
    static std::optional<PrefValues> ReadFile(const std::filesystem::path& file);

private:
    void Set(std::string_view key, PrefValue value);
    void MarkPending(std::string_view key);
    PrefsOpenResult OpenFile();
    PrefsOpenResult OpenReadOnly(const std::string& writeError);
    PrefsOpenResult ReplaceUnreadable(const std::string& reason);
    std::filesystem::path BackupPath(int generation) const;

    PrefValues _values;
    std::set<std::string, std::less<>> _pending;  // keys changed or deleted since the last flush
    std::unique_ptr<PrefsFile> _file;
    std::filesystem::path _path;
    bool _reportedMemoryOnly = false;
    bool _reportedFlushFailure = false;
    bool _backupKept = false;
    bool _fromBackup = false;
};

}  // namespace tavrill
