#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/serial/RecordJson.h"
#include "game/progress/HashStringHelper.h"
#include "game/progress/Prefs.h"

namespace tavrill {

enum class StoredRecordStatus {
    Missing,         // no value under the key
    Loaded,          // read into the record
    DigestMismatch,  // the text does not match its digest
    Unreadable,      // not JSON, or a legacy text that does not decrypt
};

// How a record is kept in the preferences store: its JSON under `key`, and
// next to it, under `hashKey`, either its digest or a fixed text. A value
// without the hash key is the older encrypted form.
struct StoredRecordKeys {
    std::string_view key;
    std::string_view hashKey;
    bool digested = true;  // false: the hash key holds "null" and is never compared
};

// What loading found under the key, and where the record came from instead
// when that was damaged: the newest backup of the store holding a good one,
// or (backup empty) the record's defaults.
struct StoredRecordLoad {
    StoredRecordStatus status = StoredRecordStatus::Missing;
    std::filesystem::path backup;
    bool Damaged() const {
        return status == StoredRecordStatus::DigestMismatch || status == StoredRecordStatus::Unreadable;
    }
};

// The record's JSON text as kept in `values` (the store's or a backup's):
// checked against its digest, or decrypted from the legacy form.
StoredRecordStatus ReadStoredText(const StoredRecordKeys& keys, const PrefValues& values, std::string& json);
bool IsJsonObject(std::string_view text);
// Copies a damaged stored text to a key of its own, key + "_unreadable" (then
// "_unreadable_2", ...), never overwriting an earlier one, and says in one
// warning line what was kept and where the game goes on from.
void KeepDamagedRecord(const StoredRecordKeys& keys, const StoredRecordLoad& load);

// Reads the record from `values`; `record` changes only when it is Loaded,
// and members missing from the JSON keep what it held.
template <Record T>
StoredRecordStatus ParseStoredRecord(const StoredRecordKeys& keys, const PrefValues& values, T& record) {
    std::string json;
    StoredRecordStatus status = ReadStoredText(keys, values, json);
    if (status != StoredRecordStatus::Loaded) return status;
    // Checked first so that a text that is no record costs the one line of KeepDamagedRecord.
    if (!IsJsonObject(json)) return StoredRecordStatus::Unreadable;
    T read = record;
    if (!ReadRecordJson(json, read).parsed) return StoredRecordStatus::Unreadable;
    record = std::move(read);
    return StoredRecordStatus::Loaded;
}

// Reads the record from the store. A damaged one is kept aside and replaced by
// the newest backup's record that reads, else `record` keeps its defaults.
template <Record T>
StoredRecordLoad LoadStoredRecord(const StoredRecordKeys& keys, T& record) {
    StoredRecordLoad load;
    load.status = ParseStoredRecord(keys, Prefs().Values(), record);
    if (!load.Damaged()) return load;
    for (const std::filesystem::path& backup : Prefs().Backups()) {
        std::optional<PrefValues> values = PrefsStore::ReadFile(backup);
        if (values && ParseStoredRecord(keys, *values, record) == StoredRecordStatus::Loaded) {
            load.backup = backup;
            break;
        }
    }
    KeepDamagedRecord(keys, load);
    return load;
}

template <Record T>
void SaveStoredRecord(const StoredRecordKeys& keys, const T& record) {
    std::string json = WriteRecordJson(record);
    Prefs().SetString(keys.key, json);
    Prefs().SetString(keys.hashKey, keys.digested
                                        ? HashStringHelper::GetSha256Hash(json, HashStringHelper::RecordSalt())
                                        : std::string("null"));
}

}  // namespace tavrill
