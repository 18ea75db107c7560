#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavrill {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;                                          // sent as is
    double connectTimeout = 10.0;                              // seconds to establish the connection
    double totalTimeout = 30.0;                                // seconds for the whole exchange
    std::size_t maxResponseBytes = 1024 * 1024;                // a longer response fails as TooLarge
    std::string caFile;  // PEM bundle to verify the server with; empty: the system's certificates
};

enum class HttpFailure {
    None,        // the server answered (any status)
    Timeout,     // connect or total time-out
    Connection,  // refused, unreachable, name not resolved
    Tls,         // handshake or certificate verification failed
    TooLarge,    // response over maxResponseBytes
    Other,
};

struct HttpResponse {
    int status = 0;  // 0 when the server did not answer
    std::string body;
    HttpFailure failure = HttpFailure::None;
    std::string error;  // what went wrong, for the log; empty when the server answered

    bool Succeeded() const { return failure == HttpFailure::None && status >= 200 && status < 300; }
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

}  // namespace tavrill
