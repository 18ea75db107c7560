// The reference in-house analytics server:
//   analytics-server --port N (--db FILE | --postgres URL) [--host H] [--cert PEM --key PEM]
// The signing prefix comes from TAVRILL_SIGNING_PREFIX.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tools/analytics-server/AnalyticsServer.h"
#include "tools/analytics-server/PostgresStore.h"
#include "tools/analytics-server/SqliteStore.h"

using namespace analytics_server;

namespace {

// Returns the exit code for a bad command line, 2, which keeps it apart from the 1 of a store or
// socket that fails.
int Usage() {
    std::fprintf(stderr,
                 "usage: analytics-server --port N (--db FILE | --postgres URL) [--host HOST] [--cert PEM --key PEM]\n"
                 "       the signing prefix is read from TAVRILL_SIGNING_PREFIX (7 characters)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1", db, postgres, certificate, key;
    int port = 0;
    // Flags come in pairs with their values, so a flag left alone at the end is an error. A
    // repeated flag keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (flag == "--port")
            port = std::atoi(value.c_str());
        else if (flag == "--db")
            db = value;
        else if (flag == "--postgres")
            postgres = value;
        else if (flag == "--host")
            host = value;
        else if (flag == "--cert")
            certificate = value;
        else if (flag == "--key")
            key = value;
        else
            return Usage();
    }
    // Comparing the two empty() results refuses both stores at once as well as none, while the
    // certificate and key must be given together or not at all. Text that is not a number makes
    // atoi return 0, which the port check refuses.
    if (port <= 0 || port > 65535 || db.empty() == postgres.empty() || certificate.empty() != key.empty())
        return Usage();
    const char* prefix = std::getenv("TAVRILL_SIGNING_PREFIX");
    if (!prefix || std::string(prefix).size() != 7) {
        std::fprintf(stderr, "analytics-server: set TAVRILL_SIGNING_PREFIX to the game's 7-character signing prefix\n");
        return 2;
    }
    // Declared before the server, so it is destroyed after it; the server keeps a reference to it.
    std::unique_ptr<SqlStore> store;
    if (!db.empty())
        store = std::make_unique<SqliteStore>(db);
    else
        store = std::make_unique<PostgresStore>(postgres);
    std::string error;
    if (!store->Open(error)) {
        std::fprintf(stderr, "analytics-server: %s\n", error.c_str());
        return 1;
    }
    AnalyticsServer server(*store, prefix);
    // Printed before listening because Listen does not return while it serves.
    std::fprintf(stderr, "analytics-server: serving %s://%s:%d/\n", certificate.empty() ? "http" : "https",
                 host.c_str(), port);
    if (!server.Listen(host, port, certificate, key)) {
        std::fprintf(stderr, "analytics-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    return 0;
}
