#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class Button;
class Text;

// The full-screen page of a rewarded ad on a desktop: it covers the game
// while the ad stand-in shows an ad, counts down to the reward, and its
// close button ends the ad early, without the reward.
class RewardedAdPage : public Component {
public:
    ObjectRef<GameObject> Page;  // the whole page, hidden between ads
    ObjectRef<Text> CountdownText;
    ObjectRef<Button> CloseButton;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();

    std::vector<Subscription> _subscriptions;
    double _rewardAt = 0.0;
};

}  // namespace tavrill
