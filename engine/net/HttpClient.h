#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"

namespace tavrill {

// Asynchronous HTTP over one connection pool. Requests run while frames go on;
// the client is polled once a frame at Stage::FrameStart and completions run
// there, on the main thread. A frame never waits on the network. TLS peer and
// host verification are always on, and only http and https are spoken.
//
// Get it with Engine::Current().Service<HttpClient>(). Requests still pending
// when the engine goes away are dropped without their completion. A client
// whose connection pool could not be created (memory ran out at start-up)
// still takes requests and fails each of them at the next poll.
class HttpClient : public EngineService {
public:
    using RequestId = std::uint64_t;
    static constexpr int kPollOrder = -100;  // before input and other FrameStart systems

    HttpClient();
    // A client that starts as if its connection pool could not be created.
    struct WithoutPool {};
    explicit HttpClient(WithoutPool);
    ~HttpClient() override;

    RequestId Post(HttpRequest request, HttpCompletion completion);
    // Opens a connection (and TLS session for https) to the URL's host and
    // reports whether it succeeded; no request is sent.
    RequestId Probe(const std::string& url, double timeout, std::function<void(bool reachable)> completion);
    // The completion of a cancelled request never runs.
    void Cancel(RequestId id);
    std::size_t PendingCount() const;

    // Advances transfers and runs the completions of finished ones. The frame
    // loop calls it; call it yourself only outside an engine frame.
    void Poll();
    // Blocks up to `milliseconds` until a socket has activity. Never call it
    // from a frame: it is for tests and command-line tools that wait on replies.
    void WaitForActivity(int milliseconds);

private:
    struct Transfer;
    struct Impl;
    explicit HttpClient(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> _impl;
    Engine* _engine = nullptr;
    Engine::SystemId _pollSystem = 0;
};

}  // namespace tavrill
