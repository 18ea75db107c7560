#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/platform/SdkParams.h"

namespace tavrill {

class UserController;

// The social SDK: initialisation, app activation and the game's app events.
class FacebookController : public Component {
public:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Called when tracking may start.
    void Init();
    void CustomEvent(const std::string& eventName, const SdkParams& parameters = {});

private:
    void InitializeThen(std::function<void()> afterInit);
    void OnInitComplete(bool success);

    ObjectRef<tavrill::UserController> _userController;
    Subscription _trackingEnabled;
    Subscription _initialized;
    std::vector<std::function<void()>> _waitingForInit;
};

}  // namespace tavrill
