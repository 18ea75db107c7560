#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/platform/SdkParams.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class FacebookController;
class UserController;
class ConfigController;
class AdvertisementController;

// Turns what happens in the game into named analytics events for the
// analytics SDK and the social SDK's app-event log, keeps the milestone
// counters and revenue totals of the user record, and forwards breadcrumbs to
// the crash report.
class AnalyticsController : public Component {
public:
    static constexpr double kSdkStartDelay = 1.5;  // seconds after tracking may start
    static constexpr float kPlayTimeInterval = 30.0f;

    // Raised before a milestone event goes out: the day tag ("D0" or "D7") and the milestone value.
    static inline Event<const std::string&, int> TimeEvent;
    static inline Event<const std::string&, int> LevelEvent;
    static inline Event<const std::string&, int> RewardedEvent;

    static inline const std::vector<int> kDay0PlayMinutes{30, 40, 50, 60};
    static inline const std::vector<int> kDay7PlayMinutes{90, 120, 240, 360};
    static inline const std::vector<int> kDay0Levels{10, 15, 20, 25, 30, 35, 40, 45, 50};
    static inline const std::vector<int> kDay7Levels{40, 50, 75, 100, 150, 200, 300};
    static inline const std::vector<int> kDay0Rewarded{5, 10, 15};
    static inline const std::vector<int> kDay7Rewarded{20, 30, 40, 50, 60, 70};
    static inline const std::vector<double> kDay0AdRevenue{0.2, 0.3, 0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3};
    static inline const std::vector<double> kDay7AdRevenue{0.4, 0.6, 1, 1.5, 2, 2.5, 3, 4, 5, 6};
    static inline const std::vector<double> kDay0TotalRevenue{0.5, 1, 2, 3, 4, 5, 10};
    static inline const std::vector<double> kDay7TotalRevenue{1, 2, 4, 6, 8};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SendStringEvent(const std::string& eventName);
    void SendCrashlyticsLog(const std::string& text);
    void SendDungeonEvent(int episodeNo, int dungeonEpisodeNo, int dungeonNo);
    void SendUnlockEvent(int episodeNo, int unlockEventNo);
    void SendSkillEvent(const std::string& skillType, int skillLevel);
    void SendLevelFailEvent(int eventNo);
    void SendLevelSuccessEvent(int eventNo);

    // Whether the analytics SDK's dependency check has answered "available".
    bool IsSdkAvailable() const { return _isSdkAvailable; }

    // The handlers of what the controller listens to; public so a scene
    // without the whole registry can drive them.
    void HandleTrackingEnabled(bool enabled);
    void HandleTimeEvent();
    void HandleRewarded();
    void HandleAdRevenuePaid(double revenue);
    void HandleStateChanged(GameState state, int level);

    // The threshold written with at most two decimals, no trailing zeros and
    // the current locale's decimal separator (0.75, 1, 0.5).
    static std::string ThresholdText(double threshold);
    // Whole cents in a pending amount of US dollars, immune to the binary
    // error of sums such as 0.29 (which would otherwise count as 28 cents).
    static int WholeCents(double pendingUsd);
    // "7" becomes "007"; longer numbers stay as they are.
    static std::string Padded(int number);

private:
    Routine StartSdk();
    Routine PlayTimeRoutine();
    void HandleDependenciesChecked(bool available);
    void SendGated(const std::string& name, const SdkParams& socialParams);
    void SendSocial(const std::string& name, const SdkParams& params);
    void SendMilestones(const char* kind, int value, const std::vector<int>& day0, const std::vector<int>& day7,
                        Event<const std::string&, int>& raised, const char* paramName, const char* consoleLine);
    void SendThresholdEvents(const std::string& dayTag, const std::string& type, const std::vector<double>& thresholds,
                             double oldValue, double newValue);
    void SendEventName(const std::string& name, const char* consoleLine);
    bool IsWithinDay0() const;
    bool IsWithinDay7() const;

    bool _isSdkAvailable = false;
    bool _isSdkStarting = false;
    ObjectRef<tavrill::FacebookController> _facebookController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::ConfigController> _configController;
    ObjectRef<tavrill::AdvertisementController> _advertisementController;
    Subscription _trackingEnabled;
    std::vector<Subscription> _subscriptions;
    Subscription _dependenciesChecked;
};

}  // namespace tavrill
