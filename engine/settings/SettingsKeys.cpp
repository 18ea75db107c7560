/*
 * Builds the table of settings keys, which turns one textual value at a time into a checked field
 * of BuildSettings. Small parsers reject text they cannot consume completely, and the builder
 * functions wrap them into apply callbacks that store only after the checks pass. Callers walk the
 * table through AllSettingsKeys, so the settings file and the environment obey the same rules. A
 * second, shorter table names the secrets needed at start, and its names must match those of the
 * main table.
 */
#include "engine/settings/SettingsKeys.h"

#include "engine/settings/AdScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace tavrill {
namespace {

// Accepts space (0x20) to tilde (0x7e). An empty string passes, so callers that need some text
// test for that or for a length themselves.
bool IsPrintableAscii(const std::string& value) {
    for (unsigned char c : value)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// Turns pairs of hex digits into raw bytes, so "0aff" gives the two bytes 10 and 255. Empty input
// gives an empty string, not a failure; HexSecret refuses it through its byte count.
std::optional<std::string> HexToBytes(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // The end check matters as much as the error: for "4g" from_chars succeeds with 4 but
        // stops at the g.
        if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// The whole text must be one finite number: "1.5s" and " 1" are refused. from_chars also reads
// "inf" and "nan", and a NaN would slip through the range test in Number because both comparisons
// are false.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// https anywhere; plain http only to this machine, for local servers in tests
// and development.
bool IsServerUrl(const std::string& url) {
    auto hostAfter = [&](const std::string& scheme) -> std::optional<std::string> {
        if (url.rfind(scheme, 0) != 0) return std::nullopt;
        std::string rest = url.substr(scheme.size());
        if (rest.rfind("[", 0) == 0) return rest.substr(0, rest.find(']') + 1);  // an IPv6 literal
        std::string host = rest.substr(0, rest.find_first_of(":/?#"));
        if (host.empty()) return std::nullopt;
        return host;
    };
    if (url.find_first_of(" \t\r\n") != std::string::npos) return false;
    if (auto host = hostAfter("https://")) return true;
    // The whole host is compared, not its beginning, so "localhost.example" does not count as this
    // machine.
    if (auto host = hostAfter("http://")) return *host == "127.0.0.1" || *host == "localhost" || *host == "[::1]";
    return false;
}

using Field = Secret BuildSettings::*;

// Builds a key for a secret of one exact length. The member pointer is captured instead of an
// address, so the same table entry can fill whichever BuildSettings object is passed in.
SettingsKey AsciiSecret(const char* name, Field field, std::size_t length) {
    return {name, true, [field, length](const std::string& v, BuildSettings& s) {
                if (v.size() != length || !IsPrintableAscii(v)) return false;
                s.*field = Secret(v);
                return true;
            }};
}

// The length is checked after decoding: 13 bytes need 26 digits. The stored secret holds the raw
// bytes, which may include zeros, so users must go by its size and not treat it as a C string.
SettingsKey HexSecret(const char* name, Field field, std::size_t byteCount) {
    return {name, true, [field, byteCount](const std::string& v, BuildSettings& s) {
                auto bytes = HexToBytes(v);
                if (!bytes || bytes->size() != byteCount) return false;
                s.*field = Secret(*bytes);
                return true;
            }};
}

SettingsKey UrlSecret(const char* name, Field field) {
    return {name, true, [field](const std::string& v, BuildSettings& s) {
                if (!IsServerUrl(v)) return false;
                s.*field = Secret(v);
                return true;
            }};
}

// For secrets with no fixed form. Empty text is refused because an empty Secret counts as unset,
// and storing it would erase an earlier value while reporting success.
SettingsKey TextSecret(const char* name, Field field) {
    return {name, true, [field](const std::string& v, BuildSettings& s) {
                if (v.empty() || !IsPrintableAscii(v)) return false;
                s.*field = Secret(v);
                return true;
            }};
}

// get must return a reference to the field inside the settings it is given, as the result is
// assigned through it. Both limits are allowed: a fill rate of 1 passes, 1.01 is refused and the
// old value stays.
template <class Get>
SettingsKey Number(const char* name, Get get, double min, double max) {
    return {name, false, [get, min, max](const std::string& v, BuildSettings& s) {
                auto value = ParseNumber(v);
                if (!value || *value < min || *value > max) return false;
                get(s) = *value;
                return true;
            }};
}

template <class Get>
SettingsKey Flag(const char* name, Get get) {
    return {name, false, [get](const std::string& v, BuildSettings& s) {
                auto value = ParseBool(v);
                if (!value) return false;
                get(s) = *value;
                return true;
            }};
}

// Upper limit shared by the latency keys and adShowDuration; "600" is accepted and "600.5"
// refused.
constexpr double kLongestLatency = 600.0;

// The order here is the order in which environment values are applied and their rejections listed.
// The second member says whether settings.json must hold a string, so it has to agree with what
// apply parses.
std::vector<SettingsKey> MakeKeys() {
    using S = BuildSettings;
    return {
        AsciiSecret("digestPrefix", &S::digestPrefix, 7),
        AsciiSecret("digestSalt", &S::digestSalt, 9),
        AsciiSecret("legacyPassPhrase", &S::legacyPassPhrase, 10),
        HexSecret("legacySalt", &S::legacySalt, 13),
        AsciiSecret("signingPrefix", &S::signingPrefix, 7),
        UrlSecret("analyticsBaseUrl", &S::analyticsBaseUrl),
        {"analyticsCaFile", true,
         [](const std::string& v, BuildSettings& s) {
             if (v.empty() || !IsPrintableAscii(v)) return false;
             s.analyticsCaFile = v;
             return true;
         }},
        {"adSdkKey", true,
         [](const std::string& v, BuildSettings& s) {
             // 86 letters, digits and dashes, the form the mediation hands out.
             if (v.size() != 86 ||
                 !std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; }))
                 return false;
             s.adSdkKey = Secret(v);
             return true;
         }},
        {"adUnitId", true,
         [](const std::string& v, BuildSettings& s) {
             // 16 lower-case hexadecimal digits.
             if (v.size() != 16 || !std::all_of(v.begin(), v.end(), [](unsigned char c) {
                     return std::isdigit(c) || (c >= 'a' && c <= 'f');
                 }))
                 return false;
             s.adUnitId = Secret(v);
             return true;
         }},
        TextSecret("socialAppId", &S::socialAppId),
        UrlSecret("storeUrl", &S::storeUrl),
        Number(
            "adInitLatency", [](S& s) -> double& { return s.ads.initLatency; }, 0.0, kLongestLatency),
        Number(
            "adLoadLatency", [](S& s) -> double& { return s.ads.loadLatency; }, 0.0, kLongestLatency),
        Number(
            "adFillRate", [](S& s) -> double& { return s.ads.fillRate; }, 0.0, 1.0),
        Number(
            "adDisplayFailRate", [](S& s) -> double& { return s.ads.displayFailRate; }, 0.0, 1.0),
        Number(
            "adRevenueUsd", [](S& s) -> double& { return s.ads.revenueUsd; }, 0.0, 100.0),
        Number(
            "adShowDuration", [](S& s) -> double& { return s.ads.showDuration; }, 0.0, kLongestLatency),
        {"adScript", true,
         [](const std::string& v, BuildSettings& s) {
             // The parse serves only as a check; the setting keeps the script as text.
             if (v.empty() || !ParseAdScript(v)) return false;
             s.ads.script = v;
             return true;
         }},
        Number(
            "analyticsCheckLatency", [](S& s) -> double& { return s.analytics.checkLatency; }, 0.0, kLongestLatency),
        Flag("analyticsAvailable", [](S& s) -> bool& { return s.analytics.available; }),
        Number(
            "socialInitLatency", [](S& s) -> double& { return s.social.initLatency; }, 0.0, kLongestLatency),
        Flag("socialInitFails", [](S& s) -> bool& { return s.social.initFails; }),
        Number(
            "notificationPermissionLatency", [](S& s) -> double& { return s.notifications.permissionLatency; }, 0.0,
            kLongestLatency),
        Flag("notificationPermissionGranted", [](S& s) -> bool& { return s.notifications.permissionGranted; }),
        {"sdkSeed", false,
         [](const std::string& v, BuildSettings& s) {
             // Read as an integer, since a double cannot hold every 64-bit seed exactly. A sign, a
             // fraction or an overflow is refused, so "-1" and "1.0" both leave the seed
             // unchanged.
             std::uint64_t seed = 0;
             auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), seed);
             if (error != std::errc() || end != v.data() + v.size()) return false;
             s.sdkSeed = seed;
             return true;
         }},
    };
}

// The name must equal the key's name in MakeKeys: the loader compares rejected key names with it
// to choose between an error and a warning.
struct StartSecret {
    const char* name;
    Field field;
};
constexpr StartSecret kStartSecrets[] = {{"digestPrefix", &BuildSettings::digestPrefix},
                                         {"digestSalt", &BuildSettings::digestSalt},
                                         {"legacyPassPhrase", &BuildSettings::legacyPassPhrase},
                                         {"legacySalt", &BuildSettings::legacySalt}};

}  // namespace

// Built on the first call and kept until the program ends, so the span and pointers to its entries
// stay valid.
std::span<const SettingsKey> AllSettingsKeys() {
    static const std::vector<SettingsKey> keys = MakeKeys();
    return keys;
}

bool IsStartSecret(std::string_view name) {
    for (const StartSecret& secret : kStartSecrets)
        if (name == secret.name) return true;
    return false;
}

std::vector<std::string> MissingStartSecrets(const BuildSettings& settings) {
    std::vector<std::string> missing;
    for (const StartSecret& secret : kStartSecrets)
        if (!(settings.*secret.field).IsSet()) missing.emplace_back(secret.name);
    return missing;
}

}  // namespace tavrill
