/*
 * Takes signed JSON posts over HTTP or HTTPS, stores them through a SqlStore and renders the
 * stored totals as an HTML page. MakeServer builds the httplib server and Route attaches the
 * handlers; Listen then serves on the calling thread, while StartOnAnyPort serves on a thread that
 * Stop joins. Handlers run on pool threads and share the store, which does its own locking, so a
 * clock passed in must bear calls from several threads. A post is parsed and its signature checked
 * before a StoredRequest is built.
 */
#include "tools/analytics-server/AnalyticsServer.h"

#include <httplib.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace analytics_server {
namespace {

using nlohmann::ordered_json;

constexpr std::size_t kWorkerThreads = 64;

// Two lowercase digits a byte, high half first: 0xAF gives 'a' and then 'f', so the text has 2 *
// count characters.
std::string Hex(const unsigned char* bytes, std::size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

std::int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// 16 bytes make an id of 32 characters. user_id is the primary key of the users table, so
// RegisterUser fails on a repeated id rather than sharing it.
std::string NewUserId() {
    unsigned char bytes[16];
    RAND_bytes(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

// A missing key and a value of another type both give an empty string.
std::string Text(const nlohmann::json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int Int(const nlohmann::json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Hex writes lower case, but a client may send its digest in upper case. The casts matter because
// std::tolower is undefined for negative char values.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void Json(httplib::Response& response, const ordered_json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(), "application/json; charset=UTF-8");
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

}  // namespace

struct AnalyticsServer::Runner {
    std::thread thread;
};

// The store is held by reference and must outlive the server. An empty clock falls back to
// SystemNow.
AnalyticsServer::AnalyticsServer(SqlStore& store, std::string signingPrefix, Clock clock)
    : _store(store), _signingPrefix(std::move(signingPrefix)), _clock(clock ? std::move(clock) : Clock(SystemNow)) {}

// Has to be defined where Runner and httplib::Server are complete types, because the unique_ptr
// members delete them.
AnalyticsServer::~AnalyticsServer() { Stop(); }

// The parts are joined in this order with no separator, and the 32-byte digest comes back as 64
// hex characters.
std::string AnalyticsServer::Signature(const std::string& prefix, const std::string& salt, const std::string& body) {
    const std::string text = prefix + salt + body;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Hex(digest, sizeof digest);
}

std::unique_ptr<httplib::Server> AnalyticsServer::MakeServer(const std::string& certificate, const std::string& key) {
    std::unique_ptr<httplib::Server> server;
    if (certificate.empty())
        server = std::make_unique<httplib::Server>();
    else
        server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
    // An SSLServer that could not load its certificate or key is not valid; callers turn the null
    // into false or port 0.
    if (!server->is_valid()) return nullptr;
    // Enough workers that a burst of players is answered at once rather than
    // left in a short listen queue.
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // This replaces the library's own option setter, so the defaults are applied by hand. Binding
    // calls it with the new socket, which WidenListenQueue needs later.
    server->set_socket_options([this](int socket) {
        httplib::default_socket_options(socket);
        _listeningSocket = socket;
    });
    Route(*server);
    return server;
}

bool AnalyticsServer::Listen(const std::string& host, int port, const std::string& certificate,
                             const std::string& key) {
    _server = MakeServer(certificate, key);
    if (!_server || !_server->bind_to_port(host.c_str(), port)) return false;
    // Has to sit between the two calls: before binding there is no socket, and listen_after_bind
    // does not return while it is serving.
    WidenListenQueue();
    return _server->listen_after_bind();
}

int AnalyticsServer::StartOnAnyPort(const std::string& certificate, const std::string& key) {
    _server = MakeServer(certificate, key);
    if (!_server) return 0;
    const int port = _server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return 0;
    WidenListenQueue();
    _runner = std::make_unique<Runner>();
    // The port is already bound, so a client may connect as soon as this method returns; the
    // connection waits in the queue until the thread accepts it.
    _runner->thread = std::thread([this] { _server->listen_after_bind(); });
    return port;
}

// The library listens with a queue of five; a burst of connections beyond
// that would wait for the clients' SYN retries or be dropped.
void AnalyticsServer::WidenListenQueue() {
    if (_listeningSocket >= 0) ::listen(_listeningSocket, SOMAXCONN);
}

// Stopping comes first because it makes listen_after_bind return; a join before it would wait for
// a thread still serving. A second call, such as the destructor's after an explicit Stop, finds no
// runner to join.
void AnalyticsServer::Stop() {
    if (_server) _server->stop();
    if (_runner && _runner->thread.joinable()) _runner->thread.join();
    _runner.reset();
}

void AnalyticsServer::Route(httplib::Server& server) {
    server.Get("/", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(SummaryPage(_store.Summarize()), "text/html; charset=UTF-8");
    });
    server.Post(R"(/quenloanalytics/([a-z-]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string kind = request.matches[1];
        // With exceptions turned off, broken JSON yields a discarded value, which is not an object
        // and so gets 400, as an array would.
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object()) return Json(response, {{"success", false}}, 400);
        const std::string salt = Text(body, "salt");
        // The signature covers the raw bytes received, since dumping the parsed body again could
        // change its spacing. A missing header reads as empty text, which cannot equal 64
        // characters.
        if (!EqualIgnoringCase(request.get_header_value("hash"), Signature(_signingPrefix, salt, request.body)))
            return Json(response, {{"success", false}}, 401);

        StoredRequest stored{kind,         Text(body, "userId"), _clock(),    std::nullopt,
                             std::nullopt, std::nullopt,         request.body};
        const std::string gameId = Text(body, "gameId");
        // The store call passed as an argument has released the store's mutex before this runs, so
        // HasUser can lock it again. An unknown user does not make a request fail: a stored
        // heartbeat gets 200 with isUserRegistered false.
        auto answer = [&](bool success, const std::string& userId) {
            const bool registered = !userId.empty() && _store.HasUser(userId);
            Json(response,
                 {{"success", success}, {"isUserRegistered", registered}, {"userId", registered ? userId : ""}},
                 success ? 200 : 500);
        };
        // Any userId in the body is ignored; the new id goes into both the users row and the
        // stored request.
        if (kind == "register") {
            const std::string userId = NewUserId();
            stored.userId = userId;
            const bool ok =
                _store.RegisterUser(userId, Text(body, "nickname"), Int(body, "abGroup"), Int(body, "version"), stored);
            return answer(ok, ok ? userId : "");
        }
        if (kind == "time-event") return answer(_store.AddRequest(stored), stored.userId);
        if (kind == "level-event") {
            stored.level = Int(body, "level");
            auto success = body.find("levelSuccess");
            // Set to false even when the field is missing, so such a request counts as a loss in
            // Summarize.
            stored.levelSuccess = success != body.end() && success->is_boolean() && success->get<bool>();
            return answer(_store.AddRequest(stored), stored.userId);
        }
        if (kind == "rewarded") {
            auto revenue = body.find("revenue");
            const double usd = revenue != body.end() && revenue->is_number() ? revenue->get<double>() : 0.0;
            // Rounding keeps a product just under a whole number from losing a micro-dollar: 0.29
            // becomes 290000. A missing or non-numeric revenue is stored as 0 and still counts as
            // an ad.
            stored.revenueMicros = std::llround(usd * 1e6);
            return answer(_store.AddRequest(stored), stored.userId);
        }
        if (kind == "set-nickname" || kind == "set-country") {
            const bool nickname = kind == "set-nickname";
            const std::string value = Text(body, nickname ? "nickname" : "country");
            const bool ok = nickname ? _store.SetNickname(stored.userId, value, stored)
                                     : _store.SetCountry(stored.userId, value, stored);
            ordered_json reply = {{"salt", salt}, {"gameId", gameId}, {"userId", stored.userId}, {"success", ok}};
            if (!nickname) reply["country"] = value;
            return Json(response, reply, ok ? 200 : 404);
        }
        // An unknown kind gets here only with a matching signature, and nothing is stored for it.
        Json(response, {{"success", false}}, 404);
    });
}

std::string AnalyticsServer::SummaryPage(const Summary& summary) {
    std::ostringstream page;
    page << "<!doctype html><html><head><meta charset=\"utf-8\"><title>Analytics summary</title></head><body>"
         << "<h1>Analytics summary</h1><p>Registered users: " << summary.registeredUsers << "</p>"
         << "<h2>Heartbeats per hour (UTC)</h2><table><tr><th>Hour</th><th>Heartbeats</th></tr>";
    for (const auto& [hour, count] : summary.heartbeatsPerHour)
        page << "<tr><td>" << Escape(hour) << "</td><td>" << count << "</td></tr>";
    page << "</table><h2>Level results</h2><table><tr><th>Level</th><th>Won</th><th>Lost</th></tr>";
    for (const LevelResult& level : summary.levelResults)
        page << "<tr><td>" << level.level << "</td><td>" << level.wins << "</td><td>" << level.losses << "</td></tr>";
    char revenue[64];
    // Six decimals show micro-dollars in full: 300000 prints as 0.300000.
    std::snprintf(revenue, sizeof revenue, "%.6f", static_cast<double>(summary.revenueMicros) / 1e6);
    page << "</table><h2>Revenue</h2><p>Rewarded ads: " << summary.rewardedAds << ", revenue: " << revenue
         << " USD</p></body></html>";
    return page.str();
}

}  // namespace analytics_server
