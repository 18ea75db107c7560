/*
 * Sends the analytics operations as signed JSON posts and turns whatever comes back into one typed
 * response record. Each public request method takes the shared fields from Common(), adds its own
 * and passes the record to Send(), which signs and posts it; the reply then goes through Answer()
 * to the stored callback. Each operation keeps its own Pending member, which is overwritten when
 * the same operation is sent again. Init() should run before any request, as it fetches the
 * controllers that supply the user data and timeouts.
 */
#include "game/telemetry/NetworkController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/crypto/Sha256.h"
#include "engine/net/Connectivity.h"
#include "engine/net/HttpClient.h"
#include "engine/serial/RecordJson.h"
#include "engine/settings/SettingsService.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/HashStringHelper.h"
#include "game/progress/UserController.h"
#include "game/telemetry/AnalyticsController.h"

namespace tavrill {
namespace {

const BuildSettings& Settings() { return SettingsService::Current().Build; }

double Realtime() { return Engine::Current().RealtimeSinceStartup(); }

}  // namespace

// The hash covers prefix, salt and body in exactly that order with no separators, so changing even
// the whitespace of the JSON changes the result.
std::string NetworkController::Sign(const std::string& salt, const std::string& json) {
    std::string text = Settings().signingPrefix.Reveal();
    text.append(salt).append(json);
    return Sha256Hex(std::string_view(text));
}

void NetworkController::Init() {
    ++_initCount;
    // The references are fetched again on every call, so a later Init() picks up controllers that
    // were not registered earlier; the steps after the guard run once.
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _userController = registry->UserController;
        _analyticsController = registry->AnalyticsController;
        _configController = registry->ConfigController;
    }
    if (_initialised) return;
    _initialised = true;
    const Secret& baseUrl = Settings().analyticsBaseUrl;
    // _initialised is already true here, so IsInitialised() says nothing about whether a base URL
    // is configured.
    if (!baseUrl.IsSet()) return;
    Connectivity& connectivity = Engine::Current().Service<Connectivity>();
    _connectivity = connectivity.Checked.Subscribe([](const std::string&, bool) {});
    // Starts the reachability check whose outcome IsNetworkConnected() later reads from the
    // service; the handler subscribed above ignores it.
    connectivity.Check(baseUrl.Reveal());
}

void NetworkController::OnDestroy() { _connectivity = {}; }

bool NetworkController::IsNetworkConnected() const {
    const Secret& baseUrl = Settings().analyticsBaseUrl;
    // FindService may yield null, and that counts as not connected, as does an unset base URL.
    Connectivity* connectivity = Engine::Current().FindService<Connectivity>();
    return baseUrl.IsSet() && connectivity && connectivity->IsReachable(baseUrl.Reveal());
}

// Builds the part that requests share, leaving operation-specific fields to the caller. Without a
// user controller, userId stays empty and abGroup stays 0.
template <class Request>
Request NetworkController::Common() const {
    Request request;
    request.salt = HashStringHelper::GetSalt();
    request.gameId = kGameId;
    if (UserController* user = _userController.Get()) request.userId = user->GetUserId();
    // Decided at compile time per request type: the nickname and country records have no abGroup,
    // so this block is dropped for them and need not compile against their members.
    if constexpr (requires(Request & r) { r.abGroup; }) {
        request.version = ConfigController::VERSION;
        if (UserController* user = _userController.Get()) request.abGroup = user->GetAbGroup();
    }
    return request;
}

// Reduces every outcome to one record. Only a 200 reply whose body parses supplies real values; a
// transport failure, another status or an unreadable body is logged and leaves the defaults, in
// which success is false.
template <class Response>
void NetworkController::Answer(Pending<Response>& pending, const HttpResponse& response, const char* operation) {
    Response record;
    if (response.failure == HttpFailure::None && response.status == 200) {
        // Parsed into a separate object, so a body that fails halfway cannot leave some of its
        // values in the record handed to the caller.
        Response parsed;
        const RecordReadResult read = ReadRecordJson(response.body, parsed);
        if (read.parsed)
            record = parsed;
        else
            Log::Info(operation, ": the answer is not a JSON record; using the default response");
    } else if (response.failure != HttpFailure::None) {
        Log::Info(operation, " failed: ", response.error);
    } else {
        Log::Info(operation, " failed with status ", response.status);
    }
    if (pending.callback) {
        // The callback may start the next request of this kind, which replaces it.
        Callback<Response> callback = pending.callback;
        callback(record);
    }
}

// Common path of all operations: store the callback, build the request, sign it, note the time and
// post. It returns at once, and the reply is handled in the lambda.
template <class Request, class Response>
void NetworkController::Send(const char* operation, const char* path, Request request, Pending<Response>& pending,
                             Callback<Response> callback, std::function<void()> onResponseLog) {
    Log::Info(operation);
    pending.callback = std::move(callback);
    HttpRequest http;
    http.url = Settings().analyticsBaseUrl.Reveal() + path;
    http.caFile = Settings().analyticsCaFile;
    if (ConfigController* config = _configController.Get()) {
        http.connectTimeout = config->ConnectionTimeout;
        http.totalTimeout = config->Timeout;
    } else {
        http.connectTimeout = 10.0;
        http.totalTimeout = 5.0;
    }
    // Serialised once and used for both the hash and the body. Serialising again after any change
    // to the request would make the two disagree.
    const std::string json = WriteRecordJson(request);
    http.headers = {{"Content-Type", kContentType}, {"hash", Sign(request.salt, json)}};
    http.body = json;
    pending.sentAt = Realtime();
    // The lambda holds pending by reference, and that is a member of this controller, so self must
    // be checked before pending or the log function is touched.
    ObjectRef<NetworkController> self = this;
    Engine::Current().Service<HttpClient>().Post(
        std::move(http), [self, &pending, operation, onResponseLog = std::move(onResponseLog)](const HttpResponse& r) {
            if (!self) return;  // the registry went away while the request was out
            onResponseLog();
            Answer(pending, r, operation);
        });
}

namespace {
// Takes a pointer because the log function is built before Send() sets sentAt; a copied value
// would be stale. It prints whole milliseconds: sent at 12.0 and answered at 12.25 gives 250. If
// the same operation is sent again meanwhile, the time counts from the later send.
std::function<void()> ElapsedLog(const char* label, const double* sentAt) {
    return [label, sentAt] { Log::Info(label, static_cast<long long>((Realtime() - *sentAt) * 1000.0)); };
}
}  // namespace

void NetworkController::RegisterRequest(Callback<RegisterResponseDTO> callback) {
    auto request = Common<RegisterRequestDTO>();
    // Registration reports level 0 whatever the player's progress.
    request.level = 0;
    if (UserController* user = _userController.Get()) request.nickname = user->GetNickname();
    Send("RegisterRequest", "/quenloanalytics/register", request, _register, std::move(callback),
         ElapsedLog("Register Response: ", &_register.sentAt));
}

void NetworkController::TimeEventRequest(Callback<TimeEventResponseDTO> callback) {
    Send("TimeEventRequest", "/quenloanalytics/time-event", Common<TimeEventRequestDTO>(), _timeEvent,
         std::move(callback), ElapsedLog("TimeEvent Response: ", &_timeEvent.sentAt));
}

void NetworkController::LevelEventRequest(int level, bool success, Callback<LevelEventResponseDTO> callback) {
    auto request = Common<LevelEventRequestDTO>();
    request.level = level;
    request.levelSuccess = success;
    Send("LevelEventRequest", "/quenloanalytics/level-event", request, _levelEvent, std::move(callback),
         ElapsedLog("LevelEvent Response: ", &_levelEvent.sentAt));
}

void NetworkController::RewardedEventRequest(double revenue, Callback<RewardedEventResponseDTO> callback) {
    auto request = Common<RewardedEventRequestDTO>();
    request.revenue = revenue;
    Send("RewardedEventRequest", "/quenloanalytics/rewarded", request, _rewardedEvent, std::move(callback),
         ElapsedLog("RewardedEvent Response: ", &_rewardedEvent.sentAt));
}

void NetworkController::SetNicknameRequest(const std::string& nickname, Callback<SetNicknameResponseDTO> callback) {
    if (AnalyticsController* analytics = _analyticsController.Get())
        analytics->SendCrashlyticsLog("SetNicknameRequest");
    auto request = Common<SetNicknameRequestDTO>();
    request.nickname = nickname;
    // Capturing this works here because Send() runs the function only after confirming that the
    // controller still exists.
    Send("SetNicknameRequest", "/quenloanalytics/set-nickname", request, _setNickname, std::move(callback), [this] {
        if (AnalyticsController* analytics = _analyticsController.Get())
            analytics->SendCrashlyticsLog("SetNicknameResponse");
    });
}

// Like the nickname request, leaves one breadcrumb when asked and another when a reply of any kind
// arrives, failures included.
void NetworkController::SetCountryRequest(const std::string& countryCode, Callback<SetCountryResponseDTO> callback) {
    if (AnalyticsController* analytics = _analyticsController.Get()) analytics->SendCrashlyticsLog("SetCountryRequest");
    auto request = Common<SetCountryRequestDTO>();
    request.country = countryCode;
    Send("SetCountryRequest", "/quenloanalytics/set-country", request, _setCountry, std::move(callback), [this] {
        if (AnalyticsController* analytics = _analyticsController.Get())
            analytics->SendCrashlyticsLog("SetCountryResponse");
    });
}

}  // namespace tavrill
