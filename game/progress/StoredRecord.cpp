#include "game/progress/StoredRecord.h"

namespace tavrill {

std::string ReadStoredText(const StoredRecordKeys& keys, StoredRecordStatus& status) {
    PrefsStore& prefs = Prefs();
    if (!prefs.HasKey(keys.key)) {
        status = StoredRecordStatus::Missing;
        return {};
    }
    std::string text = prefs.GetString(keys.key);
    if (prefs.HasKey(keys.hashKey)) {
        if (keys.digested &&
            prefs.GetString(keys.hashKey) != HashStringHelper::GetSha256Hash(text, HashStringHelper::RecordSalt())) {
            status = StoredRecordStatus::DigestMismatch;
            return {};
        }
        status = StoredRecordStatus::Loaded;
        return text;
    }
    std::string plain;
    if (!EncryptionHelper::Decrypt(text, plain)) {
        KeepUnreadable(keys.key, text);
        status = StoredRecordStatus::Unreadable;
        return {};
    }
    status = StoredRecordStatus::Loaded;
    return plain;
}

void KeepUnreadable(std::string_view key, const std::string& text) {
    std::string aside = std::string(key) + "_unreadable";
    Prefs().SetString(aside, text);
    Log::Error("The stored '", key, "' cannot be read; it was kept under '", aside,
               "' and the game starts from a fresh record");
}

}  // namespace tavrill
