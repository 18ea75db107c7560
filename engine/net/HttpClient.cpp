// The libcurl adapter: the only file of the game that includes curl.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cassert>
#include <mutex>

#include <unordered_map>
#include <vector>
#include "engine/core/Log.h"

namespace tavrill {
namespace {

// curl's global set-up has to come before any handle is made; the flag keeps it to one run however
// many clients are created.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a request reports when curl gave us no handle to run it with.
constexpr const char* kNoHandle = "the HTTP client could not create a curl handle";

// Rounds to the nearest millisecond: 0.25 s gives 250.5, cut to 250. Zero and negative times
// become 1 ms, because curl reads 0 as its default or as no limit at all.
long Milliseconds(double seconds) { return seconds <= 0.0 ? 1L : static_cast<long>(seconds * 1000.0 + 0.5); }

HttpFailure Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return HttpFailure::Connection;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
            return HttpFailure::Tls;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TooLarge;
        default:
            return HttpFailure::Other;
    }
}

}  // namespace

// One request with all that curl points into while it runs: the error buffer, the body to send and
// the object itself as callback data. It therefore stays at one heap address until its easy handle
// is gone; only the owning pointer moves.
struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string caFile;
    std::string requestBody;
    std::string responseBody;
    std::size_t maxResponseBytes = 0;
    bool overflowed = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpCompletion completion;

    // The easy handle goes first, since it still refers to the header list.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Gathers the response chunk by chunk. A chunk that would pass the limit is dropped whole:
    // with a limit of 1000 and 900 bytes stored, 200 more are refused, while 100 more just fit.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (self->responseBody.size() + bytes > self->maxResponseBytes) {
            self->overflowed = true;
            return 0;  // makes curl abort the transfer
        }
        self->responseBody.append(data, bytes);
        return bytes;
    }

    HttpResponse Response() const {
        HttpResponse response;
        long status = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // The overflow flag comes first: curl reports the abort from Write as a write error, which
        // Classify would turn into Other.
        response.failure = overflowed ? HttpFailure::TooLarge : Classify(result);
        // curl takes whatever digits follow "HTTP/" as the status; a probe has none (0).
        const bool garbledStatus = status != 0 && (status < 100 || status > 999);
        if (response.failure == HttpFailure::None && garbledStatus) {
            response.failure = HttpFailure::Other;
            response.status = 0;
            response.error = "the answer has no valid HTTP status";
        } else if (response.failure == HttpFailure::TooLarge) {
            response.status = 0;
            response.error = "response larger than " + std::to_string(maxResponseBytes) + " bytes";
        } else if (!easy) {
            response.status = 0;
            response.error = kNoHandle;
        } else if (response.failure != HttpFailure::None) {
            response.status = 0;
            response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
        } else {
            response.body = responseBody;
        }
        return response;
    }
};

// Owns the curl multi handle and every transfer from Start until Poll or Cancel takes it out.
// Without a multi handle no easy handles are made either, so such transfers only wait in the map
// to be reported as failed.
struct HttpClient::Impl {
    CURLM* multi = nullptr;
    RequestId nextId = 0;
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;

    explicit Impl(bool createPool) {
        InitialiseCurlOnce();
        if (createPool) multi = curl_multi_init();
        if (!multi) Log::Error("The HTTP client could not create its connection pool; every request will fail");
    }
    ~Impl() {
        if (!multi) return;
        // curl wants easy handles out of the multi handle before they are cleaned up, and the
        // multi handle cleaned up last. Finished transfers are skipped because they have left it
        // already or never got in.
        for (auto& [id, transfer] : transfers)
            if (!transfer->done) curl_multi_remove_handle(multi, transfer->easy);
        transfers.clear();
        curl_multi_cleanup(multi);
    }

    // The transfer's easy handle is null when curl could not create one; the
    // request then fails at the next poll.
    std::unique_ptr<Transfer> NewTransfer(const std::string& url, double connectTimeout, double totalTimeout) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = ++nextId;
        CURL* easy = transfer->easy = multi ? curl_easy_init() : nullptr;
        if (!easy) return transfer;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        // Keeps curl from using signals for its time-outs, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 makes curl require that the certificate names the host being contacted.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(connectTimeout));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(totalTimeout));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        // Lets CollectFinished get from a finished easy handle back to its transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        return transfer;
    }

    RequestId Start(std::unique_ptr<Transfer> transfer) {
        const RequestId id = transfer->id;
        // A failed start still returns an id and is stored, so the caller hears of it through the
        // completion and never from inside Post or Probe.
        if (!transfer->easy || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
            transfer->done = true;  // reported by the next Poll, like any failure
            transfer->result = CURLE_FAILED_INIT;
        }
        transfers.emplace(id, std::move(transfer));
        return id;
    }

    void CollectFinished(std::vector<RequestId>& finished) {
        // Picks up failed starts before curl advances. Done afterwards, this loop would also list
        // the transfers finished below, a second time.
        for (auto& [id, transfer] : transfers)
            if (transfer->done) finished.push_back(id);
        if (!multi) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            transfer->done = true;
            // Read before the handle is removed, because removal invalidates the message.
            transfer->result = message->data.result;
            curl_multi_remove_handle(multi, transfer->easy);
            finished.push_back(transfer->id);
        }
    }
};

HttpClient::HttpClient() : HttpClient(std::make_unique<Impl>(true)) {}

HttpClient::HttpClient(WithoutPool) : HttpClient(std::make_unique<Impl>(false)) {}

// Both public constructors end here, so a client without a pool is polled too and can report its
// failures.
HttpClient::HttpClient(std::unique_ptr<Impl> impl) : _impl(std::move(impl)), _engine(&Engine::Current()) {
    _pollSystem = _engine->AddSystem(
        Stage::FrameStart, [this] { Poll(); }, kPollOrder);
}

HttpClient::~HttpClient() { _engine->RemoveSystem(_pollSystem); }

HttpClient::RequestId HttpClient::Post(HttpRequest request, HttpCompletion completion) {
    assert(completion && "HttpClient::Post needs a completion; pass a no-op lambda to ignore the answer");
    auto transfer = _impl->NewTransfer(request.url, request.connectTimeout, request.totalTimeout);
    transfer->caFile = std::move(request.caFile);
    if (transfer->easy && !transfer->caFile.empty())
        curl_easy_setopt(transfer->easy, CURLOPT_CAINFO, transfer->caFile.c_str());
    transfer->requestBody = std::move(request.body);
    transfer->maxResponseBytes = request.maxResponseBytes;
    transfer->completion = std::move(completion);
    if (CURL* easy = transfer->easy) {
        for (const auto& [name, value] : request.headers)
            transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
        // Without this curl waits a second for "100 Continue" on larger bodies.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying the data, so it has to point at the transfer's
        // own body and not at the request's. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->requestBody.size()));
        // Refuses a response whose announced length is over the limit before its body arrives;
        // Write catches those that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    }
    return _impl->Start(std::move(transfer));
}

HttpClient::RequestId HttpClient::Probe(const std::string& url, double timeout,
                                        std::function<void(bool reachable)> completion) {
    assert(completion && "HttpClient::Probe needs a completion");
    auto transfer = _impl->NewTransfer(url, timeout, timeout);
    // curl stops once the connection is made, so success here says nothing about an HTTP status.
    if (transfer->easy) curl_easy_setopt(transfer->easy, CURLOPT_CONNECT_ONLY, 1L);
    transfer->completion = [completion = std::move(completion)](const HttpResponse& response) {
        completion(response.failure == HttpFailure::None);
    };
    return _impl->Start(std::move(transfer));
}

// Unknown and already completed ids are ignored, so cancelling late does no harm. A transfer
// marked done is no longer in the multi handle and only needs erasing.
void HttpClient::Cancel(RequestId id) {
    auto it = _impl->transfers.find(id);
    if (it == _impl->transfers.end()) return;
    if (!it->second->done) curl_multi_remove_handle(_impl->multi, it->second->easy);
    _impl->transfers.erase(it);
}

std::size_t HttpClient::PendingCount() const { return _impl->transfers.size(); }

void HttpClient::Poll() {
    std::vector<RequestId> finished;
    _impl->CollectFinished(finished);
    for (RequestId id : finished) {
        // A completion may cancel or start other requests, so look each one up again.
        auto it = _impl->transfers.find(id);
        if (it == _impl->transfers.end()) continue;
        // Taken out of the map before its completion runs: the completion can then start or cancel
        // requests, even its own id, without destroying the transfer it is running from.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        _impl->transfers.erase(it);
        const HttpResponse response = transfer->Response();
        transfer->completion(response);
    }
}

// Only waits; a call to Poll has to follow to advance transfers and run completions. Without a
// pool it returns at once.
void HttpClient::WaitForActivity(int milliseconds) {
    assert(!_engine->InFrame() && "HttpClient::WaitForActivity blocks; never call it from a frame");
    if (_impl->multi) curl_multi_poll(_impl->multi, nullptr, 0, milliseconds, nullptr);
}

}  // namespace tavrill
