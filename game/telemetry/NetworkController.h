#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/net/HttpRequest.h"
#include "game/telemetry/AnalyticsDTO.h"

namespace tavrill {

class UserController;
class AnalyticsController;
class ConfigController;

// The HTTP client of the in-house analytics service. Every operation builds,
// signs and sends one request without waiting and hands exactly one response
// record to the latest caller of that operation: the server's answer when it
// replied 200 with a readable body, else a default record. Init may run more
// than once (the registry and the start-up sequence both call it).
class NetworkController : public Component {
public:
    static constexpr const char* kGameId = "game008";
    static constexpr const char* kContentType = "application/json; charset=UTF-8";

    template <class Response>
    using Callback = std::function<void(const Response&)>;

    void Init();
    void OnDestroy() override;
    bool IsInitialised() const { return _initialised; }
    int InitCount() const { return _initCount; }
    bool IsNetworkConnected() const;

    void RegisterRequest(Callback<RegisterResponseDTO> callback);
    void TimeEventRequest(Callback<TimeEventResponseDTO> callback);
    void LevelEventRequest(int level, bool success, Callback<LevelEventResponseDTO> callback);
    void RewardedEventRequest(double revenue, Callback<RewardedEventResponseDTO> callback);
    void SetNicknameRequest(const std::string& nickname, Callback<SetNicknameResponseDTO> callback);
    void SetCountryRequest(const std::string& countryCode, Callback<SetCountryResponseDTO> callback);

    // The "hash" header of a request: lower-case hex SHA-256 of the signing
    // prefix, the salt and the JSON body.
    static std::string Sign(const std::string& salt, const std::string& json);

private:
    // What each operation remembers: the latest caller and when its request left.
    template <class Response>
    struct Pending {
        Callback<Response> callback;
        double sentAt = 0.0;
    };

    template <class Request>
    Request Common() const;
    template <class Request, class Response>
    void Send(const char* operation, const char* path, Request request, Pending<Response>& pending,
              Callback<Response> callback, std::function<void()> onResponseLog);
    template <class Response>
    static void Answer(Pending<Response>& pending, const HttpResponse& response, const char* operation);

    bool _initialised = false;
    int _initCount = 0;
    Subscription _connectivity;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::AnalyticsController> _analyticsController;
    ObjectRef<tavrill::ConfigController> _configController;

    Pending<RegisterResponseDTO> _register;
    Pending<TimeEventResponseDTO> _timeEvent;
    Pending<LevelEventResponseDTO> _levelEvent;
    Pending<RewardedEventResponseDTO> _rewardedEvent;
    Pending<SetNicknameResponseDTO> _setNickname;
    Pending<SetCountryResponseDTO> _setCountry;
};

}  // namespace tavrill
