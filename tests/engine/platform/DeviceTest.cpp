/*
 * Drives the haptics and store page services through injected callbacks and compares what reached
 * them with the JSON-lines log each service writes. Both tests install the platform headless, hand
 * the service a lambda that records its arguments, make calls, then read the log back, which also
 * holds calls that reached no device.
 */
#include "engine/platform/Haptics.h"
#include "engine/platform/StorePage.h"

#include "PlatformFixture.h"

namespace tavrill {
namespace {

class DeviceTest : public PlatformFixture {};

TEST_F(DeviceTest, PulsesDriveTheRumbleWhenAPadIsConnected) {
    Install();
    auto& haptics = engine->Service<Haptics>();
    struct Rumble {
        float strength;
        int ms;
    };
    std::vector<Rumble> rumbles;
    bool padConnected = true;
    haptics.SetRumble([&](float strength, int ms) {
        if (padConnected) rumbles.push_back({strength, ms});
        return padConnected;
    });

    haptics.Pulse(50, 255);
    // Amplitude runs to 255 and becomes a strength up to 1: 51 / 255 = 0.2.
    haptics.Pulse(20, 51);
    haptics.Pulse(30, 0);  // silent
    haptics.Vibrate();
    padConnected = false;
    haptics.Pulse(50, 128);
    haptics.SetEnabled(false);
    haptics.Vibrate();

    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_FLOAT_EQ(rumbles[0].strength, 1.0f);
    EXPECT_EQ(rumbles[0].ms, 50);
    EXPECT_FLOAT_EQ(rumbles[1].strength, 0.2f);
    EXPECT_EQ(rumbles[2].ms, Haptics::kDefaultMilliseconds);
    auto lines = SdkLog::ReadAll(dataFolder / "haptics.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2]["rumble"], false);
    EXPECT_EQ(lines[4]["amplitude"], 128);
    EXPECT_EQ(lines[4]["rumble"], false);
}

TEST_F(DeviceTest, StorePageOpensThroughTheDesktopOrOnlyLogsHeadless) {
    Install();
    auto& store = engine->Service<StorePage>();
    EXPECT_FALSE(store.Open());  // headless: no opener

    std::vector<std::string> opened;
    store.SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(store.Open());
    EXPECT_EQ(opened, std::vector<std::string>{settings.storeUrl.Reveal()});
    auto lines = SdkLog::ReadAll(dataFolder / "store.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["opened"], false);
    EXPECT_EQ(lines[1]["opened"], true);

    store.Configure(Secret(), /*headless=*/true, SdkLog());
    // With an opener in place again, the false below can't be blamed on a missing one.
    store.SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_FALSE(store.Open());  // no address configured
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace tavrill
