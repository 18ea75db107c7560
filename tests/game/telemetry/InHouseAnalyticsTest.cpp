/*
 * Runs the game's own analytics client against a small HTTP server on this machine and checks what
 * is sent, how it is signed and what the game does when the server fails. LoopbackServer answers
 * on threads of its own and records the requests under a mutex, while InHouseFixture boots the
 * game against a given address and steps it. Two kinds of time are involved: StepUntil lets real
 * time pass so that answers can arrive, and StepGameTime advances the game clock without waiting.
 * Boot has to come first, since the fixture holds no game until then.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <algorithm>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/crypto/Sha256.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/RewardedAds.h"
#include "engine/settings/SettingsService.h"
#include "game/ads/AdvertisementController.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/telemetry/NetworkController.h"
#include "game/telemetry/QuenloAnalyticsController.h"
#include "tests/game/support/GameHarness.h"
#include "tests/support/LogCapture.h"

using namespace tavrill;
using tavrill::test::LogCapture;

namespace {

// One request as it arrived. The body stays raw text because the signature covers its exact bytes,
// and parsing and writing it again could change them.
struct Received {
    std::string path;
    std::string hash;
    std::string contentType;
    std::string body;
};

// A stand-in analytics service on 127.0.0.1 that records what it gets and
// answers as it is told.
class LoopbackServer {
public:
    // Status500 and Slow still send the normal successful JSON, one with a failing status and the
    // other too late, so a client that looked at the body alone would take them for success.
    enum class Mode { Answer, Status500, Slow, NotJson };

    LoopbackServer() {
        // One pattern catches all paths below the prefix, so a request to an unexpected path is
        // recorded as well.
        _server.Post(R"(/quenloanalytics/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Mode mode;
            {
                // The lock ends with this block, before the sleep. Held any longer, it would make
                // the test thread wait out the slow answer whenever it asks what was received.
                std::lock_guard lock(_mutex);
                _received.push_back({request.path, request.get_header_value("hash"),
                                     request.get_header_value("Content-Type"), request.body});
                mode = _mode;
            }
            // Past the 5 s a registration may take at start-up; past the 1 s a test sets later.
            if (mode == Mode::Slow)
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(request.path.ends_with("/register") ? 5500 : 1500));
            if (mode == Mode::Status500) response.status = 500;
            if (mode == Mode::NotJson) return response.set_content("<html>maintenance</html>", "text/html");
            // Just these two paths hand out the id; the others answer with isUserRegistered false
            // and an empty userId.
            const bool registers = request.path.ends_with("/register") || request.path.ends_with("/level-event");
            nlohmann::ordered_json answer = {
                {"success", true}, {"isUserRegistered", registers}, {"userId", registers ? "player-42" : ""}};
            response.set_content(answer.dump(), "application/json");
        });
        // Binding happens here and not on the thread, so the port is known to Url() as soon as the
        // constructor returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Must come before the join: the thread sits in listen_after_bind until the server is
        // stopped.
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    void SetMode(Mode mode) {
        std::lock_guard lock(_mutex);
        _mode = mode;
    }
    // Returns copies, so the caller can read them without the lock while further requests come in.
    std::vector<Received> ReceivedOn(const std::string& path) {
        std::lock_guard lock(_mutex);
        std::vector<Received> matching;
        for (const Received& r : _received)
            if (r.path == "/quenloanalytics/" + path) matching.push_back(r);
        return matching;
    }
    std::size_t Count() {
        std::lock_guard lock(_mutex);
        return _received.size();
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    // Guards _mode and _received, which the test and the server's threads share.
    std::mutex _mutex;
    Mode _mode = Mode::Answer;
    std::vector<Received> _received;
};

std::vector<std::string> Keys(const std::string& body) {
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they were sent, whereas plain json would sort them and hide a
    // changed field order.
    const auto record = nlohmann::ordered_json::parse(body);
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    return keys;
}

// The signature is the SHA-256 of the signing prefix, the salt and the whole body. The salt is
// read from that body, so it enters the hash twice: in front and as a field.
std::string ExpectedSignature(const Received& r) {
    const std::string salt = nlohmann::json::parse(r.body).value("salt", "");
    return Sha256Hex(SettingsService::Current().Build.signingPrefix.Reveal() + salt + r.body);
}

struct InHouseFixture {
    // Declared first so that it is destroyed last: the game shuts down while its server and its
    // folder still exist.
    LoopbackServer server;
    TempDataDir dir;
    // Optional so that a test can close the game and boot another on the same folder.
    std::optional<GameHarness> game;
    double longestFrame = 0.0;  // real seconds of the slowest frame stepped

    void Boot(const std::string& url) {
        game.emplace(dir.Path());
        // Has to sit between construction and Start: the harness constructor sets a closed port,
        // and the first launch registers during start-up.
        game->engine.Service<SettingsService>().Build.analyticsBaseUrl = Secret(url);
        game->Start();
    }
    // Steps frames until `done`, letting the network answer in between; false after ten real seconds.
    bool StepUntil(const std::function<bool()>& done, double realSeconds = 10.0) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            game->engine.Service<HttpClient>().WaitForActivity(10);
            // Measured after the wait for the network, so longestFrame holds the time of Step
            // alone and exposes a frame that blocks.
            const auto before = Clock::now();
            game->Step(1.0 / 60.0);
            longestFrame = std::max(longestFrame, std::chrono::duration<double>(Clock::now() - before).count());
        }
        return true;
    }
    void StepGameTime(double seconds) {
        // Takes steps of half a second and rounds up: 27 s is 54 steps, and 0.7 s becomes 1.0 s.
        // The small slack keeps a rounding error from adding a step.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.5) game->Step(0.5);
    }
    QuenloAnalyticsController& Quenlo() { return *game->Registry().QuenloAnalyticsController; }
    NetworkController& Network() { return *game->Registry().NetworkController; }
};

}  // namespace

TEST(InHouseAnalyticsTest, FirstLaunchRegistersAndKeepsTheIdTheServerGives) {
    InHouseFixture f;
    f.Boot(f.server.Url());
    ASSERT_TRUE(f.StepUntil([&] { return f.game->User().IsUserRegistered(); }));
    EXPECT_EQ(f.game->User().GetUserId(), "player-42");
    const auto registrations = f.server.ReceivedOn("register");
    // Stops the test before the element access below if nothing arrived.
    ASSERT_EQ(registrations.size(), 1u);
    const Received& r = registrations[0];
    EXPECT_EQ(Keys(r.body),
              (std::vector<std::string>{"salt", "gameId", "userId", "version", "abGroup", "level", "nickname"}));
    const auto body = nlohmann::json::parse(r.body);
    EXPECT_EQ(body["gameId"], "game008");
    // The player has no id yet; it comes with the answer to this very request.
    EXPECT_EQ(body["userId"], "");
    EXPECT_EQ(body["version"], 12);
    EXPECT_EQ(body["abGroup"], f.game->User().GetAbGroup());
    EXPECT_EQ(body["level"], 0);
    EXPECT_EQ(body["nickname"], f.game->User().GetNickname());
    EXPECT_EQ(r.hash, ExpectedSignature(r));
    EXPECT_EQ(r.contentType, "application/json; charset=UTF-8");
    // The id is in the saved record, so the next launch does not register again.
    EXPECT_NE(f.game->Store().GetString(UserController::kUserKey).find("player-42"), std::string::npos);
}

TEST(InHouseAnalyticsTest, HeartbeatGoesOutEveryThirtySecondsWithAFreshSaltEachTime) {
    InHouseFixture f;
    f.Boot(f.server.Url());
    ASSERT_TRUE(f.StepUntil([&] { return f.game->User().IsUserRegistered(); }));
    int raised = 0;
    Subscription counted = QuenloAnalyticsController::TimeEvent.Subscribe([&] { ++raised; });
    f.StepGameTime(27.0);  // 1.5 s of start-up went before
    EXPECT_TRUE(f.server.ReceivedOn("time-event").empty());
    // About 28.5 + 2 = 30.5 s of game time, just past the first heartbeat.
    f.StepGameTime(2.0);
    ASSERT_TRUE(f.StepUntil([&] { return f.server.ReceivedOn("time-event").size() == 1; }));
    // Reaches about 59.5 s; the frames that StepUntil runs while waiting cover the rest of the way
    // to the second heartbeat.
    f.StepGameTime(29.0);
    ASSERT_TRUE(f.StepUntil([&] { return f.server.ReceivedOn("time-event").size() == 2; }));
    EXPECT_EQ(raised, 2);

    const auto beats = f.server.ReceivedOn("time-event");
    for (const Received& beat : beats) {
        EXPECT_EQ(Keys(beat.body), (std::vector<std::string>{"salt", "gameId", "userId", "version", "abGroup"}));
        EXPECT_EQ(beat.hash, ExpectedSignature(beat));
        EXPECT_EQ(nlohmann::json::parse(beat.body)["userId"], "player-42");
    }
    // Otherwise identical requests differ in their salt, and so in their signature.
    auto withoutSalt = [](const Received& r) {
        // With the salt gone the two bodies must be equal, which leaves the salt as the sole
        // reason for the different hashes.
        auto body = nlohmann::json::parse(r.body);
        body.erase("salt");
        return body;
    };
    EXPECT_EQ(withoutSalt(beats[0]), withoutSalt(beats[1]));
    EXPECT_NE(nlohmann::json::parse(beats[0].body)["salt"], nlohmann::json::parse(beats[1].body)["salt"]);
    EXPECT_NE(beats[0].hash, beats[1].hash);
}

TEST(InHouseAnalyticsTest, LevelAndRewardedEventsCarryTheirRecords) {
    InHouseFixture f;
    f.Boot(f.server.Url());
    ASSERT_TRUE(f.StepUntil([&] { return f.game->User().IsUserRegistered(); }));
    f.Quenlo().SendLevelEvent(7, false);
    // Two revenues in one frame: two rewarded requests at once, two revenue events on the next frame.
    AdvertisementController& ads = *f.game->Registry().AdvertisementController;
    std::vector<double> paid;
    Subscription revenue = ads.OnAdRevenuePaidEvent.Subscribe([&](double usd) { paid.push_back(usd); });
    RewardedAds& sdk = f.game->engine.Service<RewardedAds>();
    f.game->Step(2.0);  // the ad SDK is up 2.5 s after start-up
    sdk.RevenuePaid.Raise(0.29);
    sdk.RevenuePaid.Raise(0.02);
    EXPECT_TRUE(paid.empty());
    f.game->Step(1.0 / 60.0);
    // Inside the game the two revenues keep the order in which they were raised, unlike the
    // requests checked further down.
    EXPECT_EQ(paid, (std::vector<double>{0.29, 0.02}));
    ASSERT_TRUE(f.StepUntil(
        [&] { return f.server.ReceivedOn("level-event").size() == 1 && f.server.ReceivedOn("rewarded").size() == 2; }));
    const Received level = f.server.ReceivedOn("level-event")[0];
    EXPECT_EQ(Keys(level.body),
              (std::vector<std::string>{"salt", "gameId", "userId", "version", "abGroup", "level", "levelSuccess"}));
    EXPECT_EQ(nlohmann::json::parse(level.body)["level"], 7);
    EXPECT_EQ(nlohmann::json::parse(level.body)["levelSuccess"], false);
    EXPECT_EQ(level.hash, ExpectedSignature(level));
    // Both requests leave in the same frame on their own connections: they may arrive in either order.
    std::vector<double> revenues;
    for (const Received& r : f.server.ReceivedOn("rewarded")) {
        EXPECT_EQ(Keys(r.body),
                  (std::vector<std::string>{"salt", "gameId", "userId", "version", "abGroup", "revenue"}));
        revenues.push_back(nlohmann::json::parse(r.body)["revenue"].get<double>());
    }
    std::sort(revenues.begin(), revenues.end());
    EXPECT_EQ(revenues, (std::vector<double>{0.02, 0.29}));
}

TEST(InHouseAnalyticsTest, EveryFailureGivesTheDefaultRecordWithoutHoldingAFrame) {
    struct Case {
        const char* name;
        LoopbackServer::Mode mode;
        // When true the game is given a closed port and does not reach the server, so the mode has
        // no effect.
        bool closedPort;
    };
    const Case cases[] = {{"no network", LoopbackServer::Mode::Answer, true},
                          {"status 500", LoopbackServer::Mode::Status500, false},
                          {"time-out", LoopbackServer::Mode::Slow, false},
                          {"not JSON", LoopbackServer::Mode::NotJson, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        InHouseFixture f;
        // Set before Boot, since the registration to be spoiled goes out during start-up. The wait
        // for it gets 12 real seconds because the slow server holds that request for 5.5 s.
        f.server.SetMode(c.mode);
        f.Boot(c.closedPort ? "http://127.0.0.1:1" : f.server.Url());
        // The registration of the first launch fails.
        ASSERT_TRUE(f.StepUntil([&] { return log.Contains("Register Fail"); }, 12.0)) << log.All();
        EXPECT_TRUE(log.Contains("RegisterRequest"));
        EXPECT_TRUE(log.Contains("Register Response: "));
        EXPECT_FALSE(f.game->User().IsUserRegistered());

        f.game->Registry().ConfigController->Timeout = 1;  // seconds; the slow server answers after 1.5
        // Empty means no answer yet, which a plain record could not express: its default values
        // are exactly what a failure delivers.
        std::optional<LevelEventResponseDTO> answer;
        f.Network().LevelEventRequest(4, true, [&](const LevelEventResponseDTO& response) { answer = response; });
        ASSERT_TRUE(f.StepUntil([&] { return answer.has_value(); }, 10.0));
        // A failure still reaches the callback, with a default record. In the status 500 and
        // time-out cases the server's own text says success and player-42, so these checks also
        // show that it was not used.
        EXPECT_FALSE(answer->success);
        EXPECT_FALSE(answer->isUserRegistered);
        EXPECT_EQ(answer->userId, "");
        EXPECT_TRUE(log.Contains("LevelEvent Response: "));

        f.Quenlo().SendTimeEvent();
        ASSERT_TRUE(f.StepUntil([&] { return log.Contains("TimeEvent Fail"); }, 10.0)) << log.All();
        EXPECT_TRUE(log.Contains("TimeEvent Response: "));
        // Below the 1 s time-out and the slow server's 1.5 s, so a frame that waited for either
        // would exceed it.
        EXPECT_LT(f.longestFrame, 0.75) << "a frame waited on the network";
    }
}

TEST(InHouseAnalyticsTest, APlayerOutsideTheTestWithoutAnIdSendsNothing) {
    InHouseFixture f;
    {
        // A first run that could not register, then a record from before this version's A/B test.
        f.Boot("http://127.0.0.1:1");
        // Stored at once, so the second game reads -1 from the folder both games share.
        f.game->User().SetAbGroup(-1);
        // Closes the first game completely before another one opens the same store.
        f.game.reset();
    }
    f.Boot(f.server.Url());
    EXPECT_EQ(f.game->User().GetAbGroup(), -1);
    EXPECT_FALSE(f.Quenlo().IsEventsEnabled());
    f.Quenlo().SendRegister();
    f.Quenlo().SendLevelEvent(3, true);
    f.Quenlo().SendRewardedEvent(0.05);
    // Long enough for two heartbeats of thirty seconds, had they been enabled.
    f.StepGameTime(65.0);
    // Gives a request sent against the rule a chance to arrive before the count is taken.
    f.game->engine.Service<HttpClient>().WaitForActivity(50);
    f.game->Step(0.1);
    // Counts all paths, so a registration during start-up would fail the test as well.
    EXPECT_EQ(f.server.Count(), 0u);
}
