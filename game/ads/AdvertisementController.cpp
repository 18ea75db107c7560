/*
 * Runs the life of rewarded ads, from starting the SDK to replacing each ad once it is used. Init
 * looks up the other controllers and launches StartSdk, which waits, initialises the SDK,
 * subscribes to its callbacks and requests the first ad. From then on the callbacks keep the cycle
 * going: a closed ad or a failed display requests the next one at once, a failed load after a
 * delay. Results reach the game through the public events, some directly and some one frame later.
 */
#include "game/ads/AdvertisementController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/RewardedAds.h"
#include "engine/settings/SettingsService.h"
#include "game/flow/ControllerManager.h"
#include "game/telemetry/AnalyticsController.h"
#include "game/telemetry/QuenloAnalyticsController.h"

namespace tavrill {
namespace {

RewardedAds& Sdk() { return Engine::Current().Service<RewardedAds>(); }
const Secret& AdUnitId() { return SettingsService::Current().Build.adUnitId; }
int Code(AdError error) { return static_cast<int>(error); }

}  // namespace

// The returned text becomes part of the placement name sent to analytics and to the SDK, so
// changing a string changes the reported name. "Unknown" covers values outside the enum.
const char* AdvertisementController::ToString(RewardedType type) {
    switch (type) {
        case RewardedType::BuildingSkillGold:
            return "BuildingSkillGold";
        case RewardedType::BuildingSkillWood:
            return "BuildingSkillWood";
        case RewardedType::BuildingSkillStone:
            return "BuildingSkillStone";
        case RewardedType::BuildingConversion:
            return "BuildingConversion";
        case RewardedType::DungeonEpisodeRevive:
            return "DungeonEpisodeRevive";
        case RewardedType::PiggyBank:
            return "PiggyBank";
    }
    return "Unknown";
}

void AdvertisementController::Init() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _configController = registry->ConfigController;
        _userController = registry->UserController;
        _quenloAnalyticsController = registry->QuenloAnalyticsController;
        _analyticsController = registry->AnalyticsController;
    }
    // Set before the SDK has started: IsInitialised() tells that Init has run, not that an ad can
    // be shown.
    _initialised = true;
    StartRoutine(StartSdk());
    Log::Info("AdvertisementController Start Complete");
}

void AdvertisementController::Start() { TrackingEnabled.Raise(true); }

// The callbacks capture this, so their subscriptions have to end with the component.
void AdvertisementController::OnDestroy() {
    _sdkCallbacks.clear();
    _sdkInitialized = {};
}

Routine AdvertisementController::StartSdk() {
    co_await WaitForSeconds{kStartDelay};
    RewardedAds& sdk = Sdk();
    // With the SDK already running there is no Initialized event to wait for, so the callbacks are
    // attached directly, and an ad is requested only if none is ready.
    if (sdk.IsInitialized()) {
        Log::Info("Ad SDK already initialised");
        RegisterSdkCallbacks();
        if (!sdk.IsReady()) LoadRewardedAd();
        co_return;
    }
    // Subscribed before Initialize is called, so that a result raised during that call isn't
    // missed. The handler drops its own subscription and so acts once; on failure it neither
    // attaches callbacks nor requests an ad.
    _sdkInitialized = sdk.Initialized.Subscribe([this](bool success) {
        _sdkInitialized = {};
        if (!success) {
            Log::Info("Ad SDK failed to initialise");
            return;
        }
        // Consent given, not an age-restricted user: the stand-in has nothing to keep of either.
        RegisterSdkCallbacks();
        LoadRewardedAd();
    });
    sdk.Initialize(SettingsService::Current().Build.adSdkKey);
}

void AdvertisementController::RegisterSdkCallbacks() {
    RewardedAds& sdk = Sdk();
    // Cleared first so that a repeated registration doesn't run each handler twice.
    _sdkCallbacks.clear();
    _sdkCallbacks.push_back(sdk.Loaded.Subscribe([this] {
        Log::Info("Rewarded ad loaded");
        StartRoutine(RaiseNextFrame(&OnRewardedAdLoaded));
    }));
    _sdkCallbacks.push_back(sdk.LoadFailed.Subscribe([this](AdError error) {
        Log::Info("Rewarded ad failed to load, error code ", Code(error));
        // Waits before retrying, so that repeated failures, for instance while offline, don't turn
        // into an unbroken run of requests.
        StartRoutine(LoadAfter(kReloadDelay));
    }));
    _sdkCallbacks.push_back(sdk.DisplayFailed.Subscribe([this](AdError error) {
        Log::Info("Rewarded ad failed to display, error code ", Code(error));
        StartRoutine(RaiseNextFrame(&OnRewardedAdFailedToDisplay));
        LoadRewardedAd();
    }));
    _sdkCallbacks.push_back(sdk.Hidden.Subscribe([this] {
        Log::Info("Rewarded ad closed");
        // Listeners hear of the closing in the same call, before the next ad is requested.
        OnRewardedAdClosed.Raise();
        LoadRewardedAd();
    }));
    _sdkCallbacks.push_back(sdk.RewardReceived.Subscribe([this](const AdReward&) {
        Log::Info("Rewarded ad reward received");
        OnRewardedAdRewarded.Raise();
    }));
    _sdkCallbacks.push_back(sdk.RevenuePaid.Subscribe([this](double revenue) {
        // Listeners get the revenue on the next frame, while the analytics controller, if present,
        // gets it immediately.
        StartRoutine(RaiseRevenueNextFrame(revenue));
        if (QuenloAnalyticsController* quenlo = _quenloAnalyticsController.Get()) quenlo->SendRewardedEvent(revenue);
    }));
}

void AdvertisementController::LoadRewardedAd() { Sdk().Load(AdUnitId()); }

Routine AdvertisementController::LoadAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    LoadRewardedAd();
}

// The pointer is held across a frame, so the event must live that long; the callers pass events
// that are members of this component.
Routine AdvertisementController::RaiseNextFrame(Event<>* event) {
    co_await NextFrame{};
    event->Raise();
}

Routine AdvertisementController::RaiseRevenueNextFrame(double revenue) {
    co_await NextFrame{};
    OnAdRevenuePaidEvent.Raise(revenue);
}

bool AdvertisementController::IsRewardedVideoLoaded() const { return Sdk().IsReady(); }

void AdvertisementController::ShowRewardedVideo(RewardedType rewardedType) {
    // Without a ready ad this returns silently and raises no event, so a caller that waits for an
    // outcome has to check IsRewardedVideoLoaded() first.
    if (!IsRewardedVideoLoaded()) return;
    const std::string placement = std::string("rewarded_") + ToString(rewardedType);
    // PiggyBank, for example, is sent as "rewarded_PiggyBank". It goes out before the ad is shown,
    // so it counts requests, including those whose display then fails.
    if (AnalyticsController* analytics = _analyticsController.Get()) analytics->SendStringEvent(placement);
    Sdk().Show(placement);
}

}  // namespace tavrill
