#include "engine/store/PrefsStore.h"

#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/PrefsFileName.h"

namespace tavrill {

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { Close(); }

PrefsOpenResult PrefsStore::Open(const std::filesystem::path& dataDir) {
    Close();
    _values.clear();
    _pending.clear();
    _reportedMemoryOnly = false;
    _path = dataDir / kFileName;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        Log::Error("prefs: cannot create the data folder ", dataDir.string(), ": ", error.message(),
                   "; preferences will not be saved");
        return {};
    }
    return OpenFile();
}

PrefsOpenResult PrefsStore::OpenFile() {
    std::string error;
    PrefsFile::Rows rows;
    PrefsFileStatus status = PrefsFile::Open(_path, _file, rows, error);
    if (status == PrefsFileStatus::Ok) {
        _values = std::move(rows);
        return {PrefsOpenStatus::Opened, {}};
    }
    if (status == PrefsFileStatus::IoError) {
        Log::Error("prefs: cannot open ", _path.string(), ": ", error, "; preferences will not be saved");
        return {};
    }
    const std::filesystem::path aside = UnreadableStoreName(_path, std::chrono::system_clock::now());
    if (!MoveStoreAside(_path, aside)) {
        Log::Error("prefs: ", _path.string(), " is not a readable store (", error,
                   ") and could not be renamed aside; preferences will not be saved");
        return {};
    }
    Log::Warning("prefs: ", _path.string(), " is not a readable store (", error, "); renamed it to ", aside.string(),
                 " and starting with empty preferences");
    rows.clear();
    if (PrefsFile::Open(_path, _file, rows, error) != PrefsFileStatus::Ok) {
        Log::Error("prefs: cannot create ", _path.string(), ": ", error, "; preferences will not be saved");
        return {};
    }
    return {PrefsOpenStatus::MovedAside, aside};
}

void PrefsStore::Close() {
    if (!_file) return;
    if (!Flush()) Log::Error("prefs: changes since the last flush were lost when closing ", _path.string());
    _file.reset();
}

bool PrefsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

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

void PrefsStore::Set(std::string_view key, PrefValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;  // unchanged: nothing to write
    }
    _pending.emplace(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _pending.emplace(key);
}

bool PrefsStore::Flush() {
    if (!_file) {
        if (!_reportedMemoryOnly) Log::Warning("prefs: no store file is open; preferences are kept in memory only");
        _reportedMemoryOnly = true;
        return false;
    }
    if (_pending.empty()) return true;
    std::vector<PrefChange> changes;
    changes.reserve(_pending.size());
    for (const std::string& key : _pending) {
        auto it = _values.find(key);
        changes.push_back({key, it == _values.end() ? std::nullopt : std::optional<PrefValue>(it->second)});
    }
    std::string error;
    if (!_file->Write(changes, error)) {
        Log::Error("prefs: flush to ", _path.string(), " failed: ", error, "; the changes stay pending");
        return false;
    }
    _pending.clear();
    return true;
}

}  // namespace tavrill
