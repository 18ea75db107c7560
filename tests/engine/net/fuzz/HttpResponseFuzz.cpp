/*
 * Feeds arbitrary bytes to HttpClient as the answer to a real request and aborts when the result
 * contradicts itself. RequestAnsweredBy loads the bytes into a small socket server, posts one
 * request, then alternates between stepping the server and polling the client until the callback
 * has run. Everything happens on one thread, so neither side may block for the other, and the
 * server's sockets are non-blocking for that reason.
 */
#include "tests/engine/net/fuzz/HttpResponseFuzz.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

namespace tavrill::test {
namespace {

// Bounds each run: bytes that never form a complete answer still end the polling loop through the
// client's time-out.
constexpr double kTimeoutSeconds = 2.0;

// A listening socket on 127.0.0.1 that serves one raw answer per
// connection. It is driven from the fuzzer's thread between polls of the
// client, so nothing runs concurrently.
class RawAnswerServer {
public:
    RawAnswerServer() {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(_listener, 8) != 0)
            std::abort();
        socklen_t length = sizeof address;
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // With no client waiting, accept then returns at once and Step() gives control back to the
        // polling loop.
        SetNonBlocking(_listener);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/v1/events"; }

    // Discards a connection left from the previous run, along with its request and progress. The
    // bytes are copied, so the view need not outlive the call.
    void Answer(std::string_view answer) {
        Drop();
        _answer = answer;
        _request.clear();
        _sent = 0;
    }

    // Accepts, reads the whole request, writes the answer and closes; a step at a time.
    void Step() {
        if (_connection < 0) {
            _connection = accept(_listener, nullptr, nullptr);
            if (_connection < 0) return;
            SetNonBlocking(_connection);
        }
        char buffer[4096];
        // Stops when nothing more is there for now; later steps append to the same request.
        for (ssize_t n; (n = read(_connection, buffer, sizeof buffer)) > 0;) _request.append(buffer, n);
        if (!RequestComplete()) return;
        while (_sent < _answer.size()) {
            // The client may hang up early, for example over the size limit; the flag turns the
            // resulting SIGPIPE into a plain error. After a partial write the next step resumes at
            // _sent.
            const ssize_t n = send(_connection, _answer.data() + _sent, _answer.size() - _sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            _sent += static_cast<std::size_t>(n);
        }
        Drop();
    }

    ~RawAnswerServer() {
        Drop();
        close(_listener);
    }

private:
    static void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

    // Closing a socket with unread input can reset the connection and lose the answer, so the body
    // is awaited too. With a Content-Length of 33, the request is complete 33 bytes after the
    // blank line; without the field, at the blank line itself. The 16 skips the field's name,
    // colon and space.
    bool RequestComplete() const {
        const std::size_t end = _request.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        const std::size_t field = _request.find("Content-Length: ");
        const std::size_t body = field < end ? std::strtoul(_request.c_str() + field + 16, nullptr, 10) : 0;
        return _request.size() >= end + 4 + body;
    }

    void Drop() {
        if (_connection < 0) return;
        shutdown(_connection, SHUT_WR);
        close(_connection);
        _connection = -1;
    }

    int _listener = -1;
    int _connection = -1;
    int _port = 0;
    std::string _answer;
    std::string _request;
    std::size_t _sent = 0;
};

void Check(const HttpResponse& response) {
    const bool answered = response.failure == HttpFailure::None;
    if (response.body.size() > kMaxAnswerBytes) std::abort();
    if (!answered && (response.status != 0 || !response.body.empty() || response.error.empty())) std::abort();
    if (answered && (response.status < 0 || response.status > 999 || !response.error.empty())) std::abort();
}

}  // namespace

HttpResponse RequestAnsweredBy(std::string_view answer) {
    // One listening socket serves every run in the process, while the engine and its client are
    // new each time.
    static RawAnswerServer server;
    server.Answer(answer);
    Engine engine;
    HttpClient& client = engine.Service<HttpClient>();
    std::optional<HttpResponse> result;
    HttpRequest request;
    request.url = server.Url();
    request.headers = {{"Content-Type", "application/json"}};
    request.body = R"({"event":"level_start","level":1})";
    request.connectTimeout = kTimeoutSeconds;
    request.totalTimeout = kTimeoutSeconds;
    request.maxResponseBytes = kMaxAnswerBytes;
    client.Post(std::move(request), [&](const HttpResponse& response) { result = response; });
    // Poll() completes the request here without running engine frames.
    while (!result) {
        server.Step();
        client.WaitForActivity(1);
        client.Poll();
    }
    return *result;
}

int FuzzHttpResponse(const std::uint8_t* data, std::size_t size) {
    Check(RequestAnsweredBy(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}

}  // namespace tavrill::test

#ifdef TAVRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzHttpResponse(data, size);
}
#endif
