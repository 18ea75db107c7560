/*
 * Turns a stored preference value back into JSON text and keeps damaged values aside.
 * ReadStoredText picks the current or the legacy form by the presence of the hash key, and the
 * templates in the header then parse the result. KeepDamagedRecord runs last, once the search
 * through the backups has settled where the record came from.
 */
#include "game/progress/StoredRecord.h"

#include "engine/serial/JsonDocument.h"

namespace tavrill {
namespace {

const std::string* TextOf(const PrefValues& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
}

// The first aside key that is free or already holds this very text.
std::string AsideKeyFor(std::string_view key, const std::string& text) {
    const std::string base = std::string(key) + "_unreadable";
    // A damaged text met again at the next start finds its earlier copy and reuses that key, so
    // repeated loads do not pile up copies.
    for (int n = 1;; ++n) {
        std::string aside = n == 1 ? base : base + "_" + std::to_string(n);
        if (!Prefs().HasKey(aside) || Prefs().GetString(aside) == text) return aside;
    }
}

}  // namespace

StoredRecordStatus ReadStoredText(const StoredRecordKeys& keys, const PrefValues& values, std::string& json) {
    const std::string* text = TextOf(values, keys.key);
    // TextOf gives null both for an absent key and for a value that is not a string; only the
    // second counts as damage.
    if (!text)
        return values.find(keys.key) == values.end() ? StoredRecordStatus::Missing : StoredRecordStatus::Unreadable;
    if (values.find(keys.hashKey) != values.end()) {
        const std::string* hash = TextOf(values, keys.hashKey);
        // A hash value that is not a string counts as a mismatch too.
        if (keys.digested && (!hash || *hash != HashStringHelper::GetSha256Hash(*text, HashStringHelper::RecordSalt())))
            return StoredRecordStatus::DigestMismatch;
        json = *text;
        return StoredRecordStatus::Loaded;
    }
    if (!EncryptionHelper::Decrypt(*text, json)) return StoredRecordStatus::Unreadable;
    return StoredRecordStatus::Loaded;
}

bool IsJsonObject(std::string_view text) {
    JsonDocument document;
    std::string error;
    // Valid JSON is not enough: "[1]" or "5" parses but is no record.
    return document.Parse(text, error) && document.Root().IsObject();
}

// Leaves the damaged text under its own key as well, where the next save of the record replaces
// it.
void KeepDamagedRecord(const StoredRecordKeys& keys, const StoredRecordLoad& load) {
    const std::string text = Prefs().GetString(keys.key);
    const std::string aside = AsideKeyFor(keys.key, text);
    Prefs().SetString(aside, text);
    const char* what =
        load.status == StoredRecordStatus::DigestMismatch ? "does not match its digest" : "cannot be read";
    const std::string from =
        load.backup.empty() ? std::string("a fresh record") : "the record of the backup " + load.backup.string();
    Log::Warning("The stored '", keys.key, "' ", what, "; it was kept under '", aside, "' and the game goes on from ",
                 from);
}

}  // namespace tavrill
