#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class NetworkController;
class UserController;
class FacebookController;

// Decides when the in-house analytics events go out (registration, a
// 30-second heartbeat, level results, rewarded revenue) and applies what the
// server answers: the user id it assigns.
class QuenloAnalyticsController : public Component {
public:
    static constexpr float kHeartbeatInterval = 30.0f;  // seconds of game time

    // Raised after each heartbeat send.
    static inline Event<> TimeEvent;

    void Init();
    void Update() override;
    bool IsInitialised() const { return _initialised; }

    bool IsEventsEnabled() const;
    void SendRegister();
    void SendTimeEvent();
    void SendLevelEvent(int level, bool success);
    void SendRewardedEvent(double revenue);

private:
    Routine Heartbeat();
    bool IsRegistered() const;
    void StoreUserId(const std::string& userId);

    bool _initialised = false;
    bool _heartbeatRunning = false;
    WaitForSeconds _wait{kHeartbeatInterval};
    ObjectRef<tavrill::NetworkController> _networkController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::FacebookController> _facebookController;
};

}  // namespace tavrill
