#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class ConfigController;
class UserController;
class QuenloAnalyticsController;
class AnalyticsController;

// The rewarded-ad wrapper of the ad-mediation SDK: starts the SDK, keeps one
// rewarded ad loaded, shows it on request and passes on its callbacks and
// revenue.
class AdvertisementController : public Component {
public:
    // What a rewarded ad pays for; the member's name goes to analytics.
    enum class RewardedType {
        BuildingSkillGold = 0,
        BuildingSkillWood = 1,
        BuildingSkillStone = 2,
        BuildingConversion = 3,
        DungeonEpisodeRevive = 4,
        PiggyBank = 5,
    };
    static const char* ToString(RewardedType type);

    static constexpr float kStartDelay = 2.0f;   // seconds after Init before the SDK starts
    static constexpr float kReloadDelay = 3.0f;  // seconds after a failed load

    // Announces that tracking may start (raised when this controller's scene starts).
    static inline Event<bool> TrackingEnabled;

    Event<> OnRewardedAdRewarded;
    Event<> OnRewardedAdClosed;
    Event<> OnRewardedAdLoaded;
    Event<> OnRewardedAdFailedToDisplay;
    Event<double> OnAdRevenuePaidEvent;  // US dollars

    void Init();
    void Start() override;
    void OnDestroy() override;

    bool IsRewardedVideoLoaded() const;
    void ShowRewardedVideo(RewardedType rewardedType);
    bool IsInitialised() const { return _initialised; }

private:
    Routine StartSdk();
    Routine RaiseNextFrame(Event<>* event);
    Routine RaiseRevenueNextFrame(double revenue);
    Routine LoadAfter(float seconds);
    void RegisterSdkCallbacks();
    void LoadRewardedAd();

    bool _initialised = false;
    std::vector<Subscription> _sdkCallbacks;
    Subscription _sdkInitialized;
    ObjectRef<tavrill::ConfigController> _configController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::QuenloAnalyticsController> _quenloAnalyticsController;
    ObjectRef<tavrill::AnalyticsController> _analyticsController;
};

}  // namespace tavrill
