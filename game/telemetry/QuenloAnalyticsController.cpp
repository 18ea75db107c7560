/*
 * Decides whether an analytics event may go out, then hands it to NetworkController and handles
 * the reply. Init() must come first, since until then the controller references are empty and
 * every send returns quietly. Registration and level replies can both store a user id, while time
 * and rewarded replies are only logged.
 */
#include "game/telemetry/QuenloAnalyticsController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/telemetry/NetworkController.h"

namespace tavrill {

void QuenloAnalyticsController::Init() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _networkController = registry->NetworkController;
        _userController = registry->UserController;
        _facebookController = registry->FacebookController;
    }
    _initialised = true;
    _wait = WaitForSeconds{kHeartbeatInterval};
    // Heartbeat() sets _heartbeatRunning itself, which keeps a repeated Init() from starting a
    // second loop and doubling the events.
    if (IsEventsEnabled() && !_heartbeatRunning) StartRoutine(Heartbeat());
    if (!IsRegistered()) SendRegister();
}

// True only for a player who has a group (not -1) and whose first opened version equals the
// current one. Someone who first opened version 5 and now runs 6 gets false, and can then send
// only if already registered.
bool QuenloAnalyticsController::IsEventsEnabled() const {
    const UserController* user = _userController.Get();
    return user && user->GetAbGroup() != -1 && user->GetFirstOpenVersion() == ConfigController::VERSION;
}

bool QuenloAnalyticsController::IsRegistered() const { return _userController && _userController->IsUserRegistered(); }

void QuenloAnalyticsController::StoreUserId(const std::string& userId) {
    Log::Info("Setting user id: ", userId);
    if (UserController* user = _userController.Get()) user->SetUserId(userId);
}

void QuenloAnalyticsController::SendRegister() {
    // Stricter than the other sends: being registered does not help here, only IsEventsEnabled()
    // does.
    if (!IsEventsEnabled() || !_networkController) return;
    _networkController->RegisterRequest([this](const RegisterResponseDTO& response) {
        if (response.success && response.isUserRegistered)
            StoreUserId(response.userId);
        else
            Log::Info("Register Fail");
    });
}

void QuenloAnalyticsController::SendTimeEvent() {
    // Registered players keep sending even after an update makes IsEventsEnabled() false.
    if (!(IsRegistered() || IsEventsEnabled()) || !_networkController) return;
    Log::Info("Sending TimeEvent");
    _networkController->TimeEventRequest([](const TimeEventResponseDTO& response) {
        Log::Info(response.success ? "TimeEvent Success" : "TimeEvent Fail");
    });
}

void QuenloAnalyticsController::SendLevelEvent(int level, bool success) {
    if (!(IsRegistered() || IsEventsEnabled()) || !_networkController) return;
    Log::Info("Sending Level Event: ", level, " win: ", success ? "True" : "False");
    _networkController->LevelEventRequest(level, success, [this](const LevelEventResponseDTO& response) {
        if (!response.success) {
            Log::Info("LevelEvent Fail");
            return;
        }
        Log::Info("LevelEvent Success");
        // A level reply can report the user as registered too, so the id is stored here as well as
        // after SendRegister().
        if (response.isUserRegistered) StoreUserId(response.userId);
    });
}

void QuenloAnalyticsController::SendRewardedEvent(double revenue) {
    if (!(IsRegistered() || IsEventsEnabled()) || !_networkController) return;
    Log::Info("Sending RewardedEvent");
    _networkController->RewardedEventRequest(revenue, [](const RewardedEventResponseDTO& response) {
        Log::Info(response.success ? "RewardedEvent Success" : "RewardedEvent Fail");
    });
}

// Waits before sending, so the first event follows one full interval after the start. The loop has
// no exit of its own, and _heartbeatRunning is never reset.
Routine QuenloAnalyticsController::Heartbeat() {
    _heartbeatRunning = true;
    Log::Info("Heartbeat started");
    while (true) {
        co_await _wait;
        SendTimeEvent();
        TimeEvent.Raise();
    }
}

// Development shortcut: T triggers the event and the send at once, leaving the heartbeat's timing
// alone.
void QuenloAnalyticsController::Update() {
    if (!GameController::DevKeys || !Input::Current().WasKeyPressed(Key::T)) return;
    TimeEvent.Raise();
    SendTimeEvent();
}

}  // namespace tavrill
