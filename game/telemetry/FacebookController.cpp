/*
 * Lets the game log social app events at any time, whether or not the SDK has been initialised.
 * Work that comes too early is queued in _waitingForInit and run from the Initialized handler.
 * Enabling tracking and returning from a pause both lead to Init().
 */
#include "game/telemetry/FacebookController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SocialSdk.h"
#include "engine/settings/SettingsService.h"
#include "game/ads/AdvertisementController.h"
#include "game/flow/ControllerManager.h"

namespace tavrill {
namespace {
SocialSdk& Social() { return Engine::Current().Service<SocialSdk>(); }
}  // namespace

void FacebookController::Awake() {
    _trackingEnabled = AdvertisementController::TrackingEnabled.Subscribe([this](bool) { Init(); });
    _initialized = Social().Initialized.Subscribe([this](bool success) {
        // The queue is taken over before the loop, so a callback that queues more work adds to a
        // fresh list instead of the one being iterated.
        auto waiting = std::move(_waitingForInit);
        _waitingForInit.clear();
        for (auto& afterInit : waiting) {
            OnInitComplete(success);
            if (afterInit) afterInit();
        }
    });
}

void FacebookController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
}

void FacebookController::Init() {
    // An initialised SDK only needs activating. Otherwise an empty function is queued, because the
    // Initialized handler calls OnInitComplete() once per queued entry and would do nothing for an
    // empty queue.
    if (Social().IsInitialized())
        Social().ActivateApp();
    else
        InitializeThen({});
}

void FacebookController::OnApplicationPause(bool paused) {
    if (!paused) Init();
}

void FacebookController::CustomEvent(const std::string& eventName, const SdkParams& parameters) {
    if (Social().IsInitialized()) {
        Social().LogAppEvent(eventName, parameters);
        return;
    }
    // Captured by value: the caller's references may be gone by the time initialisation completes.
    InitializeThen([eventName, parameters] { Social().LogAppEvent(eventName, parameters); });
}

void FacebookController::InitializeThen(std::function<void()> afterInit) {
    // Queued before Initialize(), so the entry is already there even if Initialized is raised
    // during that call.
    _waitingForInit.push_back(std::move(afterInit));
    Social().Initialize(SettingsService::Current().Build.socialAppId);
}

void FacebookController::OnInitComplete(bool success) {
    Log::Info("Facebook init ", success ? "succeeded" : "failed");
    if (success) Social().ActivateApp();
}

}  // namespace tavrill
