#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class AdvertisementController;
class CameraController;
class GameObject;
class PlayerController;
class UserController;

// A building on an unlocked land that makes one offer; its panel opens when
// the hero is the nearest to it (the episode decides).
class BaseBuilding : public Component {
public:
    OfferType Offer = OfferType::Power;
    ObjectRef<GameObject> ParticleSystem;  // decoration

    void Awake() override;
    void OnDestroy() override;

    virtual void Init();
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void OnBuyButtonClicked() = 0;
    virtual void UpdateMesh() = 0;
    virtual void OnResourceChangedEvent() = 0;

    bool IsEnabled() const { return _isEnabled; }
    PlayerController* Hero() const { return _playerController.Get(); }

protected:
    bool _isEnabled = false;
    ObjectRef<PlayerController> _playerController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::CameraController> _cameraController;
    ObjectRef<tavrill::AdvertisementController> _advertisementController;

private:
    void OnStateChanged(GameState state, int level);
    Subscription _stateChanged;
    Subscription _resourceChanged;
};

}  // namespace tavrill
