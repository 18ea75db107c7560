/*
 * Checks how build settings are put together from the text of settings.json and from environment
 * variables, which win over the file. The loader gets its environment as a lookup function, so
 * FakeEnvironment decides what it sees, and LogCapture collects what it reports. A refused value
 * leaves the earlier one standing: the fallback when the file is at fault, the file's value when
 * the environment is. The reports must name the key without repeating the refused value.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "engine/settings/AssetsFolder.h"
#include "engine/settings/SettingsKeys.h"
#include "engine/settings/SettingsLoader.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

// Holds when streaming a T compiles. The check on std::string below proves that the concept can
// succeed, so its failure for Secret means something.
template <class T>
concept Printable = requires(std::ostream& out, const T& value) {
    out << value;
};
static_assert(Printable<std::string>);
static_assert(!Printable<Secret>, "a Secret must not be printable");
// is_convertible looks at implicit conversions only; the tests get at the text through an explicit
// Reveal().
static_assert(!std::is_convertible_v<Secret, std::string>, "a Secret must not turn into text implicitly");

std::filesystem::path ShippedAssets() { return std::filesystem::path(TAVRILL_SOURCE_DIR) / "assets"; }

// The returned function owns the map, so it stays usable after this call. A name that is not in
// the map gives nullopt, which differs from a variable set to an empty string.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

using test::LogCapture;

TEST(SettingsLoader, ShippedFileIsCompleteAndValid) {
    LogCapture log;
    BuildSettings settings;
    // The empty environment keeps variables set on the developer's machine from hiding a gap in
    // the shipped file.
    auto result = SettingsLoader(FakeEnvironment({})).Load(ShippedAssets(), settings);
    EXPECT_TRUE(result.Ok());
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(settings.Secrets().size(), 10u);
    EXPECT_EQ(settings.digestPrefix.Size(), 7u);
    EXPECT_EQ(settings.digestSalt.Size(), 9u);
    EXPECT_EQ(settings.legacyPassPhrase.Size(), 10u);
    // Counts decoded bytes, not characters: the file spells this salt in hex, two digits to a
    // byte.
    EXPECT_EQ(settings.legacySalt.Size(), 13u);
    EXPECT_EQ(settings.signingPrefix.Size(), 7u);
    EXPECT_EQ(settings.adSdkKey.Size(), 86u);
    EXPECT_EQ(settings.adUnitId.Size(), 16u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(settings.analyticsBaseUrl.Reveal().rfind("https://", 0), 0u);
}

// The 26 hex digits decode to 13 bytes. The leading 00 shows that a zero byte neither ends nor
// shortens the value.
TEST(SettingsLoader, HexSaltBecomesRawBytes) {
    BuildSettings settings;
    auto result =
        SettingsLoader(FakeEnvironment({})).LoadText(R"({"legacySalt":"00ff10203040506070809a0b0c"})", settings);
    ASSERT_TRUE(result.Ok());
    const std::string& salt = settings.legacySalt.Reveal();
    ASSERT_EQ(salt.size(), 13u);
    EXPECT_EQ(static_cast<unsigned char>(salt[0]), 0x00);
    // Without the cast, a signed char would hold -1 here and not compare equal to 255.
    EXPECT_EQ(static_cast<unsigned char>(salt[1]), 0xff);
    EXPECT_EQ(static_cast<unsigned char>(salt[12]), 0x0c);
}

TEST(SettingsLoader, EnvironmentOverridesEachKind) {
    BuildSettings settings;
    // Environment values are always text, so the loader has to convert "0.25" to a number and
    // "true" to a flag. digestPrefix and adFillRate are also in the file and show the override;
    // the others show that a key absent from the file can be set too.
    SettingsLoader loader(FakeEnvironment({{"TAVRILL_DIGEST_PREFIX", "ENVENV1"},
                                           {"TAVRILL_AD_FILL_RATE", "0.25"},
                                           {"TAVRILL_SOCIAL_INIT_FAILS", "true"},
                                           {"TAVRILL_ANALYTICS_BASE_URL", "http://127.0.0.1:8080/a"},
                                           {"TAVRILL_ANALYTICS_CA_FILE", "/tmp/private-ca.pem"},
                                           {"TAVRILL_SIGNING_PREFIX", "SIGNENV"},
                                           {"TAVRILL_AD_SCRIPT", "close,reward:0.29,fail"}}));
    auto result = loader.LoadText(R"({"digestPrefix":"FILE123","adFillRate":1})", settings);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(settings.digestPrefix.Reveal(), "ENVENV1");
    EXPECT_DOUBLE_EQ(settings.ads.fillRate, 0.25);
    EXPECT_TRUE(settings.social.initFails);
    EXPECT_EQ(settings.analyticsBaseUrl.Reveal(), "http://127.0.0.1:8080/a");
    EXPECT_EQ(settings.analyticsCaFile, "/tmp/private-ca.pem");
    EXPECT_EQ(settings.signingPrefix.Reveal(), "SIGNENV");
    EXPECT_EQ(settings.ads.script, "close,reward:0.29,fail");
    // Plain http is for this machine alone, whichever way it is written.
    for (const char* loopback : {"http://localhost:9/x", "http://[::1]:8080"}) {
        // A fresh object for each address, so a refused one cannot pass on the value left by the
        // one before.
        BuildSettings local;
        EXPECT_TRUE(
            SettingsLoader(FakeEnvironment({{"TAVRILL_ANALYTICS_BASE_URL", loopback}})).LoadText("{}", local).Ok());
        EXPECT_EQ(local.analyticsBaseUrl.Reveal(), loopback);
    }
}

TEST(SettingsLoader, EnvironmentNamesAreUpperSnakeCase) {
    // An underscore goes in before each inner capital, then the name is upper-cased behind the
    // TAVRILL_ prefix.
    EXPECT_EQ(SettingsLoader::EnvironmentName("digestPrefix"), "TAVRILL_DIGEST_PREFIX");
    EXPECT_EQ(SettingsLoader::EnvironmentName("analyticsBaseUrl"), "TAVRILL_ANALYTICS_BASE_URL");
    EXPECT_EQ(SettingsLoader::EnvironmentName("gameId"), "TAVRILL_GAME_ID");
}

// Each malformed value is reported in exactly one line that names the key and
// not the value, and the field keeps its fallback.
TEST(SettingsLoader, MalformedValuesFallBackAndAreReportedWithoutTheirValue) {
    struct Case {
        const char* key;
        nlohmann::json value;
        // Returns true when the field still has the value it has without any input.
        std::function<bool(const BuildSettings&)> keptFallback;
    };
    // Most entries miss a rule by little. SIXSIX has 6 characters where 7 are needed and
    // TENTENTENX 10 where 9 are. The first legacySalt has 24 hex digits, or 12 bytes, and the
    // second has the right length but starts with zz. The adSdkKey of 85 letters and an underscore
    // is 86 long, so only its last character is wrong. One adUnitId is in capitals, the other has
    // 15 digits. Plain http is refused for [::2], which is not the loopback address.
    const std::vector<Case> cases = {
        {"digestPrefix", "SIXSIX", [](auto& s) { return !s.digestPrefix.IsSet(); }},
        {"digestSalt", "TENTENTENX", [](auto& s) { return !s.digestSalt.IsSet(); }},
        {"legacyPassPhrase", "caf\xc3\xa9\xc3\xa9pass", [](auto& s) { return !s.legacyPassPhrase.IsSet(); }},
        {"legacySalt", "506962851df49e9abe9b950a", [](auto& s) { return !s.legacySalt.IsSet(); }},
        {"legacySalt", "zz6962851df49e9abe9b950ae8", [](auto& s) { return !s.legacySalt.IsSet(); }},
        {"signingPrefix", 1234567, [](auto& s) { return !s.signingPrefix.IsSet(); }},
        {"analyticsBaseUrl", "http://analytics.example.com", [](auto& s) { return !s.analyticsBaseUrl.IsSet(); }},
        {"analyticsBaseUrl", "http://[::2]:8080", [](auto& s) { return !s.analyticsBaseUrl.IsSet(); }},
        {"analyticsBaseUrl", "ftp://127.0.0.1/", [](auto& s) { return !s.analyticsBaseUrl.IsSet(); }},
        {"analyticsCaFile", "", [](auto& s) { return s.analyticsCaFile.empty(); }},
        {"adScript", "reward,watch", [](auto& s) { return s.ads.script.empty(); }},
        {"adScript", "close:-1", [](auto& s) { return s.ads.script.empty(); }},
        {"storeUrl", "store.example.com/app", [](auto& s) { return !s.storeUrl.IsSet(); }},
        {"adSdkKey", "", [](auto& s) { return !s.adSdkKey.IsSet(); }},
        {"adSdkKey", std::string(85, 'a') + "_", [](auto& s) { return !s.adSdkKey.IsSet(); }},
        {"adUnitId", "ADC00E6C777BD933", [](auto& s) { return !s.adUnitId.IsSet(); }},
        {"adUnitId", "adc00e6c777bd93", [](auto& s) { return !s.adUnitId.IsSet(); }},
        {"adFillRate", 1.5, [](auto& s) { return s.ads.fillRate == AdSimulation{}.fillRate; }},
        {"adLoadLatency", -1, [](auto& s) { return s.ads.loadLatency == AdSimulation{}.loadLatency; }},
        {"analyticsAvailable", "yes", [](auto& s) { return s.analytics.available; }},
        {"sdkSeed", -3, [](auto& s) { return s.sdkSeed == 1u; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        BuildSettings settings;
        // nlohmann turns a list of pairs that start with a string into an object, so the last case
        // becomes {"sdkSeed":-3}. Building it this way also leaves the escaping to the library.
        nlohmann::json document = {{c.key, c.value}};
        auto result = SettingsLoader(FakeEnvironment({})).LoadText(document.dump(), settings);
        EXPECT_EQ(result.rejectedValues, 1);
        EXPECT_TRUE(c.keptFallback(settings));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.key), std::string::npos);
        // dump() would put quotes around a string, and searching the log for the quoted form could
        // miss the bare value.
        const std::string valueText = c.value.is_string() ? c.value.get<std::string>() : c.value.dump();
        // find("") matches at position 0 in any line, so an empty value would fail the check
        // below.
        if (!valueText.empty()) {
            EXPECT_EQ(log.lines[0].find(valueText), std::string::npos) << log.lines[0];
        }
    }
}

TEST(SettingsLoader, MalformedEnvironmentValueKeepsTheFileValue) {
    LogCapture log;
    BuildSettings settings;
    SettingsLoader loader(FakeEnvironment({{"TAVRILL_DIGEST_SALT", "short"}, {"TAVRILL_AD_FILL_RATE", "lots"}}));
    auto result = loader.LoadText(R"({"digestSalt":"ABCDEFGHI","adFillRate":0.5})", settings);
    // Both refusals are counted although both settings end up with good values from the file.
    EXPECT_EQ(result.rejectedValues, 2);
    EXPECT_EQ(settings.digestSalt.Reveal(), "ABCDEFGHI");
    EXPECT_DOUBLE_EQ(settings.ads.fillRate, 0.5);
    ASSERT_EQ(log.lines.size(), 2u);
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("short"), std::string::npos);
        EXPECT_EQ(line.find("lots"), std::string::npos);
    }
}

TEST(SettingsLoader, UnreadableFileLeavesDefaultsButStillAppliesEnvironment) {
    LogCapture log;
    // Empty text, valid JSON that is not an object, and text cut off after a key all count as an
    // unread file, yet the override is still applied.
    for (const char* text : {"", "[1,2]", "{\"digestPrefix\": "}) {
        BuildSettings settings;
        auto result = SettingsLoader(FakeEnvironment({{"TAVRILL_SOCIAL_APP_ID", "game-7"}})).LoadText(text, settings);
        EXPECT_FALSE(result.fileRead);
        EXPECT_FALSE(settings.digestPrefix.IsSet());
        EXPECT_EQ(settings.socialAppId.Reveal(), "game-7");
    }
    BuildSettings settings;
    auto missing = SettingsLoader(FakeEnvironment({})).Load("/nonexistent/assets", settings);
    EXPECT_FALSE(missing.fileRead);
    EXPECT_FALSE(missing.Ok());
}

// The saves are read and written with these: the game does not start without them.
TEST(SettingsLoader, StartSecretsMissingOrMalformedAreErrors) {
    // Values of the required sizes: 7, 9 and 10 characters, and 26 hex digits for 13 bytes.
    const std::string complete = R"({"digestPrefix":"KFvqAWk","digestSalt":"mvge1LR3n","legacyPassPhrase":"cowhVIZfBo",
                                     "legacySalt":"506962851df49e9abe9b950ae8"})";
    {
        LogCapture log;
        BuildSettings settings;
        (void)SettingsLoader(FakeEnvironment({})).LoadText(complete, settings);
        EXPECT_TRUE(MissingStartSecrets(settings).empty());
        EXPECT_TRUE(log.lines.empty());
    }
    {
        LogCapture log;
        BuildSettings settings;
        (void)SettingsLoader(FakeEnvironment({}))
            .LoadText(R"({"digestSalt":"short","legacySalt":"506962851df49e9abe9b950ae8"})", settings);
        // Absent and malformed secrets are listed alike, and the comparison also fixes their
        // order. legacySalt is good here and so is left out.
        EXPECT_EQ(MissingStartSecrets(settings),
                  (std::vector<std::string>{"digestPrefix", "digestSalt", "legacyPassPhrase"}));
        ASSERT_EQ(log.lines.size(), 1u);  // the malformed one; the absent ones are the caller's to report
        EXPECT_NE(log.lines[0].find("digestSalt in settings.json is malformed; the game cannot start"),
                  std::string::npos);
    }
    {
        LogCapture log;  // a good value from the environment mends a bad one in the file
        BuildSettings settings;
        auto result = SettingsLoader(FakeEnvironment({{"TAVRILL_DIGEST_SALT", "ABCDEFGHI"}}))
                          .LoadText(R"({"digestSalt":"short"})", settings);
        // The file's bad value stays on record even though the environment supplied a good one.
        EXPECT_EQ(result.rejectedKeys, std::vector<std::string>{"digestSalt"});
        EXPECT_TRUE(settings.digestSalt.IsSet());
        ASSERT_EQ(log.lines.size(), 1u);
        // The same bad digestSalt is reported as fatal in the block above. The wording depends on
        // whether the secret is set once the environment has been applied, so the report cannot be
        // worded before then.
        EXPECT_NE(log.lines[0].find("keeping its fallback"), std::string::npos);
    }
}

TEST(SettingsLoader, AFileBeyondTheLimitsIsNotRead) {
    LogCapture log;
    // One text is nested 100 arrays deep; the other is 17 << 20, or 17825792, spaces long.
    for (const std::string& text : {std::string(100, '[') + std::string(100, ']'), std::string(17u << 20, ' ')}) {
        BuildSettings settings;
        auto result = SettingsLoader(FakeEnvironment({})).LoadText(text, settings);
        EXPECT_FALSE(result.fileRead);
        // The reason comes back in the result for the caller to report, and nothing is logged
        // here.
        EXPECT_EQ(result.fileFailure.rfind("settings.json: ", 0), 0u) << result.fileFailure;
    }
    EXPECT_TRUE(log.lines.empty());  // the caller says what follows
}

TEST(AssetsFolder, FollowsTheEnvironmentAndRejectsAWrongOne) {
    auto found = FindAssetsFolder();  // ctest sets TAVRILL_ASSETS
    // Has to be an ASSERT, because the next check dereferences the optional.
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(std::filesystem::exists(*found / "config" / "settings.json"));
    // A wrong TAVRILL_ASSETS gives no folder at all; the search does not move on to another place.
    EXPECT_FALSE(FindAssetsFolder(FakeEnvironment({{"TAVRILL_ASSETS", "/nonexistent"}})).has_value());
}

}  // namespace
}  // namespace tavrill
