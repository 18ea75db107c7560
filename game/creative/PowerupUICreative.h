#pragma once
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameResources.h"

namespace tavrill {

class CanvasGroup;
class CreativeController;
class Image;
class PlayerController;
class RectTransform;
class Text;

// The single power-up card shown instead of the three-card choice while
// recording advertising videos: the power-up is taken at once, the card grows
// in, waits and flies up off the screen.
class PowerupUICreative : public Component {
public:
    static inline Event<bool> PauseLevel;

    float ScaleAnimationTime = 1.0f;
    float GoUpAnimationTime = 1.0f;
    glm::vec2 FromSizeDelta{0.0f, 0.0f};
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<Text> PowerupTitle;
    ObjectRef<Image> PowerupImage;
    ObjectRef<RectTransform> PowerupRect;
    ObjectRef<tavrill::CanvasGroup> PowerupRectCanvasGroup;

    void Start() override;
    void OnDestroy() override;
    void Show(PlayerController* player);
    bool IsOpen() const { return _isOpen; }

private:
    void Open();
    void Animate();

    std::map<PowerUpType, PowerUpInfo> _powerUpInfos;
    PowerUpType _selectedPowerup = PowerUpType::Ricochet;
    glm::vec2 _imageStartPosition{0.0f};
    bool _isOpen = false;
    ObjectRef<GameResources> _gameResources;
    ObjectRef<tavrill::CreativeController> _creativeController;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill
