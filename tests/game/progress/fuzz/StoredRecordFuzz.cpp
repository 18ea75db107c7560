/*
 * Turns a run of bytes into stored records and starts the three controllers that read them,
 * looking for input that crashes the readers. The first byte picks the stored form and the rest
 * becomes one text, written for all three records before a controller starts. A new Engine serves
 * each input, while the build settings and the legacy cipher are loaded once and shared. The
 * corpus replay and, when built for it, libFuzzer enter through the same function.
 */
#include "tests/game/progress/fuzz/StoredRecordFuzz.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsLoader.h"
#include "engine/settings/SettingsService.h"
#include "game/flow/SettingsController.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/HashStringHelper.h"
#include "game/progress/Prefs.h"
#include "game/progress/UserController.h"
#include "tests/engine/crypto/TestEncryptor.h"

namespace tavrill::test {
namespace {

// The order gives the first byte of an input its meaning, so inserting a form changes what
// existing inputs test. Count must stay last because it is the divisor: byte 6 gives 6 % 4 = 2,
// LegacyEncrypted.
enum class Form { Digested, LegacyAsIs, LegacyEncrypted, WrongDigest, Count };

struct RecordKeys {
    const char* key;
    const char* hashKey;
    // When false, both digest forms write the text "null" as the hash, so Digested and WrongDigest
    // store the same thing for that record.
    bool digested;
};
constexpr RecordKeys kRecords[] = {
    {UserController::kUserKey, UserController::kUserHashKey, true},
    {EpisodeDataController::kEpisodesKey, EpisodeDataController::kEpisodesHashKey, true},
    {SettingsController::kSettingsKey, SettingsController::kSettingsHashKey, false},
};

// The shipped build settings: the digest and the legacy key the game reads with.
const BuildSettings& ShippedSettings() {
    static const BuildSettings settings = [] {
        std::ifstream in(TAVRILL_SOURCE_DIR "/assets/config/settings.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        BuildSettings loaded;
        (void)SettingsLoader([](const std::string&) {
            return std::optional<std::string>();
        }).LoadText(text.str(), loaded);
        return loaded;
    }();
    return settings;
}

const LegacyCipher& ShippedCipher() {
    static const LegacyCipher cipher(ShippedSettings().legacyPassPhrase.Reveal(),
                                     AsBytes(std::string_view(ShippedSettings().legacySalt.Reveal())));
    return cipher;
}

// Bytes 0-255 as the same code points, so every input can be encrypted.
std::u32string Latin1(std::string_view text) {
    std::u32string out;
    // Without the cast, a platform with signed char would turn byte 0xE9 into 0xFFFFFFE9 instead
    // of U+00E9.
    for (char c : text) out.push_back(static_cast<unsigned char>(c));
    return out;
}

void Store(const RecordKeys& record, Form form, const std::string& text) {
    PrefsStore& prefs = Prefs();
    switch (form) {
        case Form::Digested:
        case Form::WrongDigest:
            prefs.SetString(record.key, text);
            if (!record.digested)
                prefs.SetString(record.hashKey, "null");
            else if (form == Form::Digested)
                prefs.SetString(record.hashKey, HashStringHelper::GetSha256Hash(text, HashStringHelper::RecordSalt()));
            else
                prefs.SetString(record.hashKey, std::string(64, '0'));
            break;
        // Neither legacy form writes a hash entry.
        case Form::LegacyAsIs:
            prefs.SetString(record.key, text);
            break;
        case Form::LegacyEncrypted:
            prefs.SetString(record.key, LegacyEncrypt(Latin1(text), ShippedCipher()));
            break;
        case Form::Count:
            break;
    }
}

}  // namespace

int FuzzStoredRecords(const std::uint8_t* data, std::size_t size) {
    Log::SetEnabled(false);
    Log::SetSink([](LogLevel, const std::string&) {});  // warnings reach stderr even with the log off
    if (size == 0) return 0;
    const Form form = static_cast<Form>(data[0] % static_cast<int>(Form::Count));
    // A single byte is valid input and stores an empty text.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Engine engine;
    // Comes before the records are stored and read, so both sides work with the shipped settings.
    SettingsService::Current().Build = ShippedSettings();
    for (const RecordKeys& record : kRecords) Store(record, form, text);

    GameObject* registry = GameObject::Create("Registry");
    registry->AddComponent<UserController>()->InitUser();
    registry->AddComponent<EpisodeDataController>()->Init();
    registry->AddComponent<SettingsController>()->LoadSettings();
    // Gives the components a frame with the loaded values, in case one does harm when used and not
    // when read.
    engine.Step(0.1);
    return 0;
}

}  // namespace tavrill::test

#ifdef TAVRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzStoredRecords(data, size);
}
#endif
