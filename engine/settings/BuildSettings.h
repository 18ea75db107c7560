#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings/Secret.h"

namespace tavrill {

// How the rewarded-ad stand-in behaves. Latencies are game seconds.
struct AdSimulation {
    double initLatency = 0.5;
    double loadLatency = 1.0;
    double fillRate = 1.0;         // share of loads that get an ad, 0 to 1
    double displayFailRate = 0.0;  // share of shows that fail to display, 0 to 1
    double revenueUsd = 0.02;      // paid per shown ad, US dollars
    double showDuration = 3.0;     // seconds the ad stays on screen
    // Headless runs: what each shown ad does, in turn, repeating from the
    // start ("reward", "close" before the reward, "fail" to display, each
    // with an optional ":USD" revenue). Empty: every ad is watched to the end.
    std::string script;
};

struct AnalyticsSimulation {
    double checkLatency = 0.2;  // dependency check answer delay
    bool available = true;
};

struct SocialSimulation {
    double initLatency = 0.3;
    bool initFails = false;
};

struct NotificationSimulation {
    double permissionLatency = 0.5;
    bool permissionGranted = true;
};

// The settings of a build: secrets, addresses and the stand-ins' knobs. A
// secret that is missing or malformed stays unset, and the layer using it
// refuses to work rather than working with a wrong value.
struct BuildSettings {
    Secret digestPrefix;      // 7 ASCII characters
    Secret digestSalt;        // 9 ASCII characters
    Secret legacyPassPhrase;  // 10 ASCII characters
    Secret legacySalt;        // 13 raw bytes (written as 26 hex digits)
    Secret signingPrefix;     // 7 ASCII characters
    Secret analyticsBaseUrl;  // https URL (plain http only to the loopback host)
    // A CA bundle (PEM file) the analytics server's certificate is checked
    // against, for a private server; empty: the system's certificates.
    std::string analyticsCaFile;
    Secret adSdkKey;
    Secret adUnitId;
    Secret socialAppId;
    Secret storeUrl;  // the game's app-store page

    AdSimulation ads;
    AnalyticsSimulation analytics;
    SocialSimulation social;
    NotificationSimulation notifications;
    std::uint64_t sdkSeed = 1;  // the stand-ins' own random stream (fill, display failures)

    // Every secret value that is set, for guards that keep them out of logs.
    std::vector<const Secret*> Secrets() const;
};

}  // namespace tavrill
