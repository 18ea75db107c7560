/*
 * Drives HttpClient and Connectivity over real loopback sockets and checks what callers get back
 * for answers, refusals, time-outs, oversized bodies, TLS refusals and cancelled requests. A
 * fixture test posts a request and then runs engine frames until its callback has stored a result,
 * while LoopbackServer answers from its own thread. The two threads share only a few flags behind
 * a mutex, which lets a test hold an answer back and look at the client in between. Malformed
 * answers go through RequestAnsweredBy, which replays raw bytes instead of using an HTTP library.
 * The last test builds a client without a connection pool and expects ordinary failures from it.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SelfSignedCertificate.h"
#include "engine/core/Engine.h"
#include "engine/net/Connectivity.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/fuzz/HttpResponseFuzz.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

// A loopback server on an ephemeral port, answering on its own thread.
// /hold keeps its answer until Release(), so tests can see what frames do
// while a request is pending.
class LoopbackServer {
public:
    // The limit test uses this size on both sides of the boundary: 65535 allowed bytes must refuse
    // the /big body and 65536 must accept it.
    static constexpr std::size_t kBigBodyBytes = 64 * 1024;

    LoopbackServer() {
        _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Game") + "|" + req.body, "text/plain");
        });
        _server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        _server.Post("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBigBodyBytes, 'x'), "text/plain");
        });
        // The wait ends on Release() or after five seconds, whichever comes first, so a forgotten
        // release delays the answer but cannot hang the server thread. While it waits the mutex is
        // free, which is what lets Received(), Answered() and Release() run from the test's
        // thread.
        _server.Post("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            _received = true;
            _changed.notify_all();
            _changed.wait_for(lock, std::chrono::seconds(5), [this] { return _released; });
            // Set before the handler returns, so a false Answered() proves that no part of this
            // answer has been sent yet.
            _answered = true;
            res.set_content("late", "text/plain");
        });
        // Binding happens before the thread starts, so the port is already known when the
        // constructor returns and Url() can read it without the lock.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Stopping before the accept loop runs would leave it blocked in accept.
        while (!_server.is_running()) std::this_thread::yield();
    }
    // The order matters: a handler still waiting in /hold has to be released first, or stopping
    // and joining would sit out the rest of its five seconds. The time-out case leaves just such a
    // handler behind.
    ~LoopbackServer() {
        Release();
        _server.stop();
        _thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // The release is permanent for this server: nothing clears the flag, so later requests to
    // /hold are answered without waiting.
    void Release() {
        std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    bool Received() {
        std::lock_guard lock(_mutex);
        return _received;
    }
    bool Answered() {
        std::lock_guard lock(_mutex);
        return _answered;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    // Guards the three flags below, which the handler and the test's thread both use. The port
    // needs no guard because it is written before the thread exists.
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _received = false;
    bool _released = false;
    bool _answered = false;
};

// A loopback port that nothing listens on: bound, read and closed again.
int ClosedPort() {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address asks for port 0, for which the system picks a free port; getsockname then
    // reads back which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

HttpRequest RequestTo(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Runs frames, waiting on the sockets between them, until `done` or the bound.
    template <class Done>
    bool RunFramesUntil(Done done, int maxFrames = 400) {
        // The condition is tested before each frame, so nothing runs if it already holds. After
        // maxFrames the loop gives up and the final done() tells the caller whether the last frame
        // was enough.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            client.WaitForActivity(25);
            engine.RunFrame(1.0 / 60.0);
        }
        return done();
    }
    // An empty result means that the callback did not run within the frame bound. That differs
    // from a failed request, which still yields a response with its failure kind set, so callers
    // assert has_value() before looking inside.
    std::optional<HttpResponse> PostAndWait(HttpRequest request) {
        std::optional<HttpResponse> result;
        client.Post(std::move(request), [&](const HttpResponse& r) { result = r; });
        RunFramesUntil([&] { return result.has_value(); });
        return result;
    }

    LoopbackServer server;  // outlives the engine, whose connections it would otherwise wait for
    Engine engine;
    // Declared after the engine because its initialiser asks the engine for the service.
    HttpClient& client = engine.Service<HttpClient>();
};

TEST_F(HttpClientTest, ReportsStatusBodyAndFailureKind) {
    struct Case {
        const char* name;
        std::string url;
        double totalTimeout;
        int status;
        HttpFailure failure;
        std::string body;
    };
    // A status of 500 still counts as an answer, so its failure kind is None and its body is kept;
    // only requests without an HTTP answer report status 0 and an empty body. In the time-out case
    // /hold would answer after five seconds, far beyond the 0.2 allowed.
    const std::vector<Case> cases = {
        {"ok", server.Url("/echo"), 5.0, 200, HttpFailure::None, "tavrill|{\"score\":3}"},
        {"server error", server.Url("/fail"), 5.0, 500, HttpFailure::None, "broken"},
        {"refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/echo", 5.0, 0, HttpFailure::Connection, ""},
        {"slower than the time-out", server.Url("/hold"), 0.2, 0, HttpFailure::Timeout, ""},
        {"not http", "file:///etc/hostname", 5.0, 0, HttpFailure::Other, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = RequestTo(c.url);
        request.headers = {{"X-Game", "tavrill"}};
        request.body = "{\"score\":3}";
        request.totalTimeout = c.totalTimeout;
        auto response = PostAndWait(request);
        ASSERT_TRUE(response.has_value()) << "no completion";
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->failure, c.failure);
        EXPECT_EQ(response->body, c.body);
        // The error text and the failure kind must agree: a message is present exactly when the
        // kind is not None.
        EXPECT_EQ(response->error.empty(), c.failure == HttpFailure::None) << response->error;
        // Succeeded() is stricter than having no failure: the 500 answer has failure None and
        // still must not count as a success.
        EXPECT_EQ(response->Succeeded(), c.status == 200);
    }
    // Failed and timed-out requests must leave the pending count as completed ones do, or it would
    // stay above zero here.
    EXPECT_EQ(client.PendingCount(), 0u);
}

// Feeds raw bytes to the client, since a real HTTP server library would not send status lines like
// these. The garbled cases carry a valid length and body, so only the status line can be the
// reason for refusing them.
TEST(HttpClientRawAnswer, AGarbledStatusLineIsAFailureNotAnAnswer) {
    struct Case {
        const char* name;
        std::string answer;
        int status;
        HttpFailure failure;
    };
    const Case cases[] = {
        {"well formed", "HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\n{}", 201, HttpFailure::None},
        // Found by fuzzing: curl took the digits of this version for a status of -1.
        {"digits for a version",
         "HTTP/2222222222222222222222222222222222220000000000000000009107364040568005519 OK\r\n"
         "Content-Length: 2\r\n\r\n{}",
         0, HttpFailure::Other},
        {"a status of two digits", "HTTP/1.1 99 Low\r\nContent-Length: 2\r\n\r\n{}", 0, HttpFailure::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse response = test::RequestAnsweredBy(c.answer);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.failure, c.failure) << response.error;
        // The two body bytes are sent in each case, but the caller may see them only when the
        // answer was accepted.
        EXPECT_EQ(response.body.empty(), c.failure != HttpFailure::None);
    }
}

// The limit is inclusive: a body of exactly maxResponseBytes passes and one byte more fails. On
// failure the part already received is dropped rather than handed over truncated.
TEST_F(HttpClientTest, ResponseOverTheLimitFailsCleanly) {
    HttpRequest request = RequestTo(server.Url("/big"));
    request.maxResponseBytes = LoopbackServer::kBigBodyBytes - 1;
    auto tooLarge = PostAndWait(request);
    ASSERT_TRUE(tooLarge.has_value());
    EXPECT_EQ(tooLarge->failure, HttpFailure::TooLarge);
    EXPECT_TRUE(tooLarge->body.empty());
    EXPECT_FALSE(tooLarge->error.empty());

    request.maxResponseBytes = LoopbackServer::kBigBodyBytes;
    auto fits = PostAndWait(request);
    ASSERT_TRUE(fits.has_value());
    EXPECT_TRUE(fits->Succeeded());
    EXPECT_EQ(fits->body.size(), LoopbackServer::kBigBodyBytes);
}

// The server holds its answer until released: frames that ran while it was
// held returned before it answered, so no frame waited on the network.
TEST_F(HttpClientTest, FramesRunWhileARequestIsPending) {
    std::optional<HttpResponse> response;
    client.Post(RequestTo(server.Url("/hold")), [&](const HttpResponse& r) { response = r; });
    // Waits until the handler has the request; otherwise the frames below might run before it was
    // even sent and would prove nothing about a pending one.
    ASSERT_TRUE(RunFramesUntil([&] { return server.Received(); }));
    const auto framesBefore = engine.FrameCount();
    // These frames must finish within the handler's five-second wait, after which it answers by
    // itself and the Answered() check would fail.
    engine.StepFrames(30);
    EXPECT_EQ(engine.FrameCount(), framesBefore + 30);
    EXPECT_FALSE(server.Answered());
    EXPECT_FALSE(response.has_value());

    server.Release();
    ASSERT_TRUE(RunFramesUntil([&] { return response.has_value(); }));
    EXPECT_EQ(response->body, "late");
}

// Both requests go to the same endpoint and one is cancelled before any frame has run. The
// surviving request shows that the frames did deliver completions, so the silence of the cancelled
// one is meaningful.
TEST_F(HttpClientTest, CompletionRunsInTheFrameLoopAndNeverAfterCancel) {
    bool inFrame = false;
    bool cancelledRan = false;
    std::optional<HttpResponse> kept;
    auto cancelled = client.Post(RequestTo(server.Url("/echo")), [&](const HttpResponse&) { cancelledRan = true; });
    client.Post(RequestTo(server.Url("/echo")), [&](const HttpResponse& r) {
        // RunFramesUntil also calls WaitForActivity between frames, so this flag tells a
        // completion run by the frame from one run during that wait.
        inFrame = engine.InFrame();
        kept = r;
    });
    client.Cancel(cancelled);
    ASSERT_TRUE(RunFramesUntil([&] { return kept.has_value(); }));
    EXPECT_TRUE(inFrame);
    EXPECT_FALSE(cancelledRan);
}

TEST_F(HttpClientTest, RefusesAServerWhoseCertificateNobodyVouchesFor) {
    // Declared before the server that uses its key and certificate, so it is destroyed after it.
    SelfSignedCertificate certificate;
    httplib::SSLServer tlsServer(certificate.certificate, certificate.key);
    tlsServer.Post("/echo",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    const int port = tlsServer.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { tlsServer.listen_after_bind(); });
    while (!tlsServer.is_running()) std::this_thread::yield();

    auto response = PostAndWait(RequestTo("https://127.0.0.1:" + std::to_string(port) + "/echo"));
    // The server is stopped and its thread joined before any assertion: a failing ASSERT returns
    // from the test at once, and destroying a thread that is still joinable terminates the
    // process.
    tlsServer.stop();
    thread.join();
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->failure, HttpFailure::Tls) << response->error;
    EXPECT_TRUE(response->body.empty());
}

// No handler is registered for the root path, so the server can only answer with an HTTP error.
// The host must count as reachable all the same, because what matters is that something answered.
TEST_F(HttpClientTest, ConnectivityTellsReachableFromRefusedHosts) {
    auto& connectivity = engine.Service<Connectivity>();
    const std::string up = server.Url("/");
    const std::string down = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    // Counts finished checks: three calls to Check below must raise the event twice, as the
    // repeated one joins the check already running.
    int checks = 0;
    auto subscription = connectivity.Checked.Subscribe([&](const std::string&, bool) { ++checks; });

    connectivity.Check(up);
    connectivity.Check(up);  // already running: no second check
    connectivity.Check(down);
    // Check only starts the work; the state stays Unknown until frames have run.
    EXPECT_EQ(connectivity.State(up), Connectivity::Reachability::Unknown);
    ASSERT_TRUE(RunFramesUntil([&] { return !connectivity.IsChecking(up) && !connectivity.IsChecking(down); }));
    EXPECT_TRUE(connectivity.IsReachable(up));
    EXPECT_EQ(connectivity.State(down), Connectivity::Reachability::Unreachable);
    EXPECT_EQ(checks, 2);
}

// Without a pool no request can be sent, yet callers must see the usual contract: the callback
// runs once a frame does, it carries an error, and a cancelled request stays silent. The client is
// built directly rather than taken from the engine, and running that engine's frame still
// completes its requests.
TEST(HttpClientWithoutPool, FailsEveryRequestAtTheNextFrameInsteadOfCrashing) {
    // Must exist before the client, whose constructor logs the message checked below.
    test::LogCapture log;
    Engine engine;
    HttpClient client{HttpClient::WithoutPool{}};
    EXPECT_TRUE(log.Contains("connection pool"));

    std::optional<HttpResponse> response;
    std::optional<bool> reachable;
    bool cancelledRan = false;
    client.Post(RequestTo("http://127.0.0.1:1/echo"), [&](const HttpResponse& r) { response = r; });
    client.Probe("http://127.0.0.1:1/", 1.0, [&](bool ok) { reachable = ok; });
    client.Cancel(client.Post(RequestTo("http://127.0.0.1:1/echo"), [&](const HttpResponse&) { cancelledRan = true; }));
    client.WaitForActivity(10);          // nothing to wait on: returns at once
    EXPECT_FALSE(response.has_value());  // completions run in a frame, as for any failure

    // A single frame has to be enough, since there is no network activity to wait for.
    engine.RunFrame(1.0 / 60.0);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->failure, HttpFailure::Other);
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->error.empty());
    EXPECT_FALSE(response->Succeeded());
    ASSERT_TRUE(reachable.has_value());
    EXPECT_FALSE(*reachable);
    EXPECT_FALSE(cancelledRan);
    // Covers all three kinds of leftovers: the failed request, the failed probe and the cancelled
    // request.
    EXPECT_EQ(client.PendingCount(), 0u);
}

}  // namespace
}  // namespace tavrill
