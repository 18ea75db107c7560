/*
 * Runs the real server on a local port and talks to it over HTTP, once with SQLite and once with
 * PostgreSQL behind it. SetUp gives each test an empty database, a server on a free port and a
 * clock that reads the fixture's now, which tests move by hand. Post signs a body as a client
 * would, and the results are checked both in the replies and directly in the store. The PostgreSQL
 * runs share one temporary cluster, started when first needed.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <glob.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tools/analytics-server/AnalyticsServer.h"
#include "tools/analytics-server/PostgresStore.h"
#include "tools/analytics-server/SqliteStore.h"

using namespace analytics_server;

namespace {

constexpr const char* kPrefix = "TESTPRE";

// mkdtemp writes the chosen name over the X characters, so the pattern must be a string that can
// be changed. An empty path means failure.
std::filesystem::path MakeTempFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

std::string FindInitdb() {
    glob_t found{};
    std::string path;
    // glob sorts its matches as text and the last is taken, so with versions 15 and 16 installed
    // 16 is used.
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[found.gl_pathc - 1];
    globfree(&found);
    return path;
}

// A throw-away PostgreSQL cluster listening only on a Unix socket in a
// temporary folder. initdb refuses to run as root, so as root the cluster
// belongs to the postgres account the Debian package creates.
class PostgresCluster {
public:
    // A constructor cannot return a failure, so each step that fails leaves a message in error and
    // stops; SetUp checks it before using connection.
    PostgresCluster() {
        const std::string initdb = FindInitdb();
        if (initdb.empty()) {
            error = "initdb not found under /usr/lib/postgresql/*/bin: run scripts/setup to install postgresql";
            return;
        }
        const std::string bin = std::filesystem::path(initdb).parent_path().string();
        _folder = MakeTempFolder("ads-analytics-pg");
        const std::string runAs = geteuid() == 0 ? "runuser -u postgres -- " : "";
        // mkdtemp makes the folder accessible to its owner alone, so when root created it the
        // postgres account could not write there without this.
        if (geteuid() == 0 && std::system(("chown postgres " + _folder.string()).c_str()) != 0) {
            error = "cannot hand the cluster folder to the postgres account";
            return;
        }
        _pgCtl = runAs + bin + "/pg_ctl -D " + (_folder / "data").string();
        const std::string log = (_folder / "cluster.log").string();
        const std::string initLog = (_folder / "initdb.log").string();
        if (std::system((runAs + initdb + " -D " + (_folder / "data").string() +
                         " -A trust -U tavrill -E UTF8 --no-sync > " + initLog + " 2>&1")
                            .c_str()) != 0) {
            error = "initdb failed; see " + initLog;
            return;
        }
        // -k puts the socket in the temporary folder, the empty listen_addresses turns TCP off,
        // and -F skips fsync, which data thrown away afterwards does not need.
        const std::string options = "-k " + _folder.string() + " -c listen_addresses= -F";
        // -w waits until the cluster accepts connections, so a test can use it at once.
        if (std::system((_pgCtl + " -o '" + options + "' -l " + log + " -w start > /dev/null 2>&1").c_str()) != 0) {
            error = "pg_ctl start failed; see " + log;
            return;
        }
        _started = true;
        connection = "host=" + _folder.string() + " dbname=postgres user=tavrill";
    }
    // The cluster is stopped before its folder is deleted. An immediate stop skips the orderly
    // shutdown, which is of no use for files about to go.
    ~PostgresCluster() {
        if (_started) static_cast<void>(std::system((_pgCtl + " -m immediate -w stop > /dev/null 2>&1").c_str()));
        std::error_code ignored;
        if (!_folder.empty()) std::filesystem::remove_all(_folder, ignored);
    }
    std::string connection;
    std::string error;

private:
    std::filesystem::path _folder;
    std::string _pgCtl;
    bool _started = false;
};

// Built on the first call, so a run of the SQLite tests alone needs no PostgreSQL; it then lasts
// until the program ends.
PostgresCluster& Cluster() {
    static PostgresCluster cluster;
    return cluster;
}

class AnalyticsServerTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Counts the tests run in this process, so each PostgreSQL test gets a database name of
        // its own in the shared cluster.
        static int serial = 0;
        ++serial;
        _folder = MakeTempFolder("ads-analytics-server");
        if (std::string(GetParam()) == "postgres") {
            ASSERT_TRUE(Cluster().error.empty()) << Cluster().error;
            const std::string name = "analytics_" + std::to_string(serial);
            ASSERT_EQ(
                std::system(
                    ("psql -q \"" + Cluster().connection + "\" -c 'CREATE DATABASE " + name + "' > /dev/null").c_str()),
                0);
            // connection already names the postgres database; libpq lets the later dbname win.
            store = std::make_unique<PostgresStore>(Cluster().connection + " dbname=" + name);
        } else {
            store = std::make_unique<SqliteStore>((_folder / "analytics.db").string());
        }
        std::string error;
        ASSERT_TRUE(store->Open(error)) << error;
        // Handlers read now on the server's threads, so a test should change it only between
        // requests.
        server = std::make_unique<AnalyticsServer>(*store, kPrefix, [this] { return now; });
        port = server->StartOnAnyPort();
        ASSERT_GT(port, 0);
    }
    // Runs even when SetUp failed, hence the null check. The server goes before the store it
    // refers to, and the store before the folder with its file.
    void TearDown() override {
        if (server) server->Stop();
        server.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Posts a signed body (or one with the given hash).
    httplib::Result Post(const std::string& kind, nlohmann::ordered_json body, const char* hash = nullptr) {
        httplib::Client client("127.0.0.1", port);
        // Dumped once, so that the bytes signed are the bytes sent.
        const std::string text = body.dump();
        const std::string signature = hash ? hash : AnalyticsServer::Signature(kPrefix, body["salt"], text);
        return client.Post(("/quenloanalytics/" + kind).c_str(), {{"hash", signature}}, text,
                           "application/json; charset=UTF-8");
    }
    static nlohmann::ordered_json Base(const std::string& salt, const std::string& userId) {
        return {{"salt", salt}, {"gameId", "game008"}, {"userId", userId}};
    }
    // Returns an empty id on failure. ADD_FAILURE is used because the ASSERT macros only work in
    // functions returning void.
    std::string Register(const std::string& salt) {
        auto body = Base(salt, "");
        body.update({{"version", 12}, {"abGroup", 1}, {"level", 0}, {"nickname", "Guest1234"}});
        auto result = Post("register", body);
        if (!result) ADD_FAILURE() << "register: " << httplib::to_string(result.error());
        if (result && result->status != 200)
            ADD_FAILURE() << "register: status " << result->status << " " << result->body;
        if (!result || result->status != 200) return {};
        return nlohmann::json::parse(result->body).value("userId", "");
    }

    std::unique_ptr<SqlStore> store;
    std::unique_ptr<AnalyticsServer> server;
    int port = 0;
    std::int64_t now = 1767225600;  // 2026-01-01 00:00 UTC

private:
    std::filesystem::path _folder;
};

TEST_P(AnalyticsServerTest, ABadSignatureIsRefusedAndNothingIsStored) {
    auto body = Base("1234", "");
    body.update({{"version", 12}, {"abGroup", 1}, {"level", 0}, {"nickname", "Guest1234"}});
    const std::string good = AnalyticsServer::Signature(kPrefix, "1234", body.dump());
    const std::string otherSalt = AnalyticsServer::Signature(kPrefix, "1235", body.dump());
    const std::string otherPrefix = AnalyticsServer::Signature("OTHERPR", "1234", body.dump());
    // Tries a hash of the wrong length, two well-formed ones made with another salt or prefix, and
    // an empty one.
    for (const std::string& bad : {std::string("0"), otherSalt, otherPrefix, std::string()}) {
        auto result = Post("register", body, bad.c_str());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
    }
    EXPECT_EQ(store->RequestCount(), 0);
    EXPECT_EQ(store->Summarize().registeredUsers, 0);

    // The same digest in capitals must pass, since the server compares without regard to case.
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto accepted = Post("register", body, upper.c_str());
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    const auto answer = nlohmann::json::parse(accepted->body);
    EXPECT_TRUE(answer["success"]);
    EXPECT_TRUE(answer["isUserRegistered"]);
    // 16 bytes written as hex make 32 characters.
    EXPECT_EQ(answer["userId"].get<std::string>().size(), 32u);
    EXPECT_EQ(store->RequestCount(), 1);
}

TEST_P(AnalyticsServerTest, FiftyParallelRegistrationsGetFiftyDifferentIds) {
    std::vector<std::string> ids(50);
    std::vector<std::thread> threads;
    // Each thread writes only its own element of a vector that already has its full size, so no
    // lock is needed.
    for (int i = 0; i < 50; ++i) threads.emplace_back([&, i] { ids[i] = Register(std::to_string(1000 + i)); });
    for (auto& thread : threads) thread.join();
    const std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), 50u);
    // A failed Register leaves an empty id, which could otherwise pass as one of the fifty.
    EXPECT_FALSE(unique.count(""));
    EXPECT_EQ(store->Summarize().registeredUsers, 50);
}

TEST_P(AnalyticsServerTest, EveryKindIsAnsweredStoredAndSummed) {
    const std::string id = Register("1");
    ASSERT_FALSE(id.empty());
    // Gives a null JSON value when there was no reply.
    auto event = [&](const char* kind, nlohmann::ordered_json extra, const std::string& userId) {
        auto body = Base(std::to_string(now), userId);
        body.update(extra);
        auto result = Post(kind, body);
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    };
    const nlohmann::ordered_json versions = {{"version", 12}, {"abGroup", 1}};
    auto heartbeat = event("time-event", versions, id);
    EXPECT_TRUE(heartbeat["success"]);
    EXPECT_TRUE(heartbeat["isUserRegistered"]);
    EXPECT_EQ(heartbeat["userId"], id);
    now += 30;
    event("time-event", versions, id);
    now += 3600;
    event("time-event", versions, id);
    // A heartbeat without a user is still stored and counts towards its hour.
    auto unknown = event("time-event", versions, "");
    EXPECT_TRUE(unknown["success"]);
    EXPECT_FALSE(unknown["isUserRegistered"]);
    auto level = [&](int n, bool won) {
        auto extra = versions;
        extra.update({{"level", n}, {"levelSuccess", won}});
        return event("level-event", extra, id);
    };
    EXPECT_TRUE(level(6, true)["success"]);
    level(6, false);
    level(7, true);
    auto rewarded = versions;
    rewarded["revenue"] = 0.29;
    event("rewarded", rewarded, id);
    rewarded["revenue"] = 0.01;
    event("rewarded", rewarded, id);
    auto nickname = event("set-nickname", {{"nickname", "Archer"}}, id);
    EXPECT_TRUE(nickname["success"]);
    EXPECT_EQ(nickname["userId"], id);
    auto country = event("set-country", {{"country", "tr"}}, id);
    EXPECT_TRUE(country["success"]);
    EXPECT_EQ(country["country"], "tr");
    // Refused before anything is written, as no user has this id.
    EXPECT_FALSE(event("set-country", {{"country", "tr"}}, "nobody")["success"]);

    // The same requests give the same summary in every store.
    Summary expected;
    expected.registeredUsers = 1;
    // Heartbeats at 0 and 30 seconds fall in the first hour; the two at 3630 seconds, one of them
    // without a user, fall in the second.
    expected.heartbeatsPerHour = {{"2026-01-01 00:00", 2}, {"2026-01-01 01:00", 2}};
    expected.levelResults = {{6, 1, 1}, {7, 1, 0}};
    expected.rewardedAds = 2;
    // 0.29 and 0.01 dollars are stored as 290000 and 10000, which add up exactly.
    expected.revenueMicros = 300000;
    EXPECT_EQ(store->Summarize(), expected);

    httplib::Client client("127.0.0.1", port);
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Registered users: 1"), std::string::npos);
    EXPECT_NE(page->body.find("0.300000 USD"), std::string::npos);
    EXPECT_EQ(client.Post("/", "", "text/plain")->status, 404);  // the page is read-only
}

// The store's name becomes the end of the test name, so one store can be picked with a filter;
// GoogleTest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, AnalyticsServerTest, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
