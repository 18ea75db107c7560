#pragma once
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
    DigestMismatch,  // the text does not match its digest: the record is left as it was
    Unreadable,      // not JSON, or a legacy text that does not decrypt: kept under key + "_unreadable"
};

// How a record is kept in the preferences store: its JSON under `key`, and
// next to it, under `hashKey`, either its digest or a fixed text. A value
// without the hash key is the older encrypted form.
struct StoredRecordKeys {
    std::string_view key;
    std::string_view hashKey;
    bool digested = true;  // false: the hash key holds "null" and is never compared
};

std::string ReadStoredText(const StoredRecordKeys& keys, StoredRecordStatus& status);
void KeepUnreadable(std::string_view key, const std::string& text);

template <Record T>
StoredRecordStatus LoadStoredRecord(const StoredRecordKeys& keys, T& record) {
    StoredRecordStatus status = StoredRecordStatus::Missing;
    std::string json = ReadStoredText(keys, status);
    if (status != StoredRecordStatus::Loaded) return status;
    RecordReadResult read = ReadRecordJson(json, record);
    if (!read.parsed) {
        KeepUnreadable(keys.key, Prefs().GetString(keys.key));
        return StoredRecordStatus::Unreadable;
    }
    return StoredRecordStatus::Loaded;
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
