#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/store/PrefValue.h"

namespace tavrill {

class PrefsFile;

enum class PrefsOpenStatus {
    Opened,      // the file was read (or created empty)
    MovedAside,  // the file was not a readable store: it was renamed aside and the store starts empty
    MemoryOnly,  // the file could not be opened: values live in memory and Flush fails
};

struct [[nodiscard]] PrefsOpenResult {
    PrefsOpenStatus status = PrefsOpenStatus::MemoryOnly;
    std::filesystem::path movedAsideTo;  // set with MovedAside
    bool Saving() const { return status != PrefsOpenStatus::MemoryOnly; }
};

// The game's preferences: texts and integers under string keys, saved to
// prefs.sqlite in the data folder (one table `prefs`, columns key and value,
// readable with the sqlite3 shell).
//
// Every Set is visible at once to Get; Flush writes all changes since the
// last flush in one transaction, so a killed process leaves the state of the
// last completed flush. Reading a key as the wrong type (an integer stored as
// text, or the reverse) returns the default.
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

    // Closes any open file (flushing it), creates `dataDir` if needed and loads
    // dataDir/prefs.sqlite. A file that is not a readable store is never
    // deleted: it is renamed aside with a timestamp and the store starts empty.
    PrefsOpenResult Open(const std::filesystem::path& dataDir);
    // Flushes pending changes (logging a failure), then releases the file.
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

    // Writes every change since the last flush in one transaction. On failure
    // the changes stay pending (and visible) for the next flush.
    [[nodiscard]] bool Flush();
    bool HasPendingChanges() const { return !_pending.empty(); }

private:
    void Set(std::string_view key, PrefValue value);
    PrefsOpenResult OpenFile();

    std::map<std::string, PrefValue, std::less<>> _values;
    std::set<std::string, std::less<>> _pending;  // keys changed or deleted since the last flush
    std::unique_ptr<PrefsFile> _file;
    std::filesystem::path _path;
    bool _reportedMemoryOnly = false;
};

}  // namespace tavrill
