#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/Popup.h"

namespace tavrill {

class AudioController;
class Button;
class ConfigController;
class Image;
class UserController;

// One of the rate-us popup's stars: its button raises StarClicked with its place.
class RateUsStarBehaviour : public Component {
public:
    int StarId = 1;              // 1-based position
    ObjectRef<Image> StarImage;  // the lit star
    ObjectRef<Button> StarButton;
    Event<int> StarClicked;

    RateUsStarBehaviour() = default;
    // A copy (a popup made from its template) keeps the place and references but none of the handlers.
    RateUsStarBehaviour(const RateUsStarBehaviour& other)
        : Component(other), StarId(other.StarId), StarImage(other.StarImage), StarButton(other.StarButton) {}

    void Awake() override;
    void OnDisable() override;
    void SetLit(bool lit);

private:
    std::vector<Subscription> _subscriptions;
};

// Asks for a rating once a run: four or five stars open the store page.
class RateUsPopup : public Popup {
public:
    std::vector<ObjectRef<RateUsStarBehaviour>> _rateUsStars;
    ObjectRef<Button> _rateButton;
    ObjectRef<Button> LaterButton;
    int _rateValue = 0;

    void Awake() override;
    void Init(std::function<void()> onComplete);
    void OnRateUsStarClicked(int starId);
    void OnRateButtonClicked();
    void OnLaterButtonClicked();

private:
    static inline std::function<void()> _onComplete;
    ObjectRef<tavrill::AudioController> _audioController;
    ObjectRef<tavrill::ConfigController> _configController;
    ObjectRef<tavrill::UserController> _userController;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill
