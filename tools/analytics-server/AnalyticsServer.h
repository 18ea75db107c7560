#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tools/analytics-server/SqlStore.h"

namespace httplib {
class Server;
}

namespace analytics_server {

// The in-house analytics service: signed JSON requests under
// /quenloanalytics/, each checked against its "hash" header (SHA-256 of the
// signing prefix, the request's salt and its body) and refused with 401 when
// it does not match; registrations get a fresh user id; every accepted
// request is stored; GET / is a read-only summary page.
class AnalyticsServer {
public:
    using Clock = std::function<std::int64_t()>;  // UTC seconds

    AnalyticsServer(SqlStore& store, std::string signingPrefix, Clock clock = {});
    ~AnalyticsServer();

    // Plain HTTP, or HTTPS with the PEM certificate and key.
    bool Listen(const std::string& host, int port, const std::string& certificate = {}, const std::string& key = {});
    // Binds an ephemeral port on 127.0.0.1 and serves on a thread; returns the port (0 on failure).
    int StartOnAnyPort(const std::string& certificate = {}, const std::string& key = {});
    void Stop();

    static std::string Signature(const std::string& prefix, const std::string& salt, const std::string& body);
    static std::string SummaryPage(const Summary& summary);

private:
    void Route(httplib::Server& server);
    std::unique_ptr<httplib::Server> MakeServer(const std::string& certificate, const std::string& key);
    void WidenListenQueue();

    SqlStore& _store;
    std::string _signingPrefix;
    Clock _clock;
    std::unique_ptr<httplib::Server> _server;
    int _listeningSocket = -1;
    struct Runner;
    std::unique_ptr<Runner> _runner;
};

}  // namespace analytics_server
