#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/pool/Poolable.h"

namespace tavrill {

class BasePlayerController;
class CameraController;
class GameObject;
class Image;
class RectTransform;
class Text;

// A character's health bar floating over it in the world and turned to the
// camera; the hero's also shows its health as a number. Recycled through the pool.
class HPBarComponent : public Component, public Poolable {
public:
    static constexpr float kPlayerMaxSizeX = 63.3f;
    static constexpr float kMobMaxSizeX = 51.77f;
    static constexpr float kFillHeight = 17.017f;

    ObjectRef<Image> ProgressBar;
    ObjectRef<Image> BackgroundImage;
    ObjectRef<Text> HealthText;  // the hero's template only
    glm::vec4 BackgroundColor{1.0f};
    ObjectRef<RectTransform> FillRectTransform;

    ObjectRef<BasePlayerController> Player;
    ObjectRef<GameObject> Owner;
    ObjectRef<tavrill::CameraController> CameraController;

    void InitHPComponent(tavrill::CameraController* cameraController, BasePlayerController* player);
    void FixedUpdate() override;
    void OnDespawn() override { _playing = false; }

    // The character was hit or healed, or its maximum health changed.
    void UpdateHealth();
    void Respawned();
    void Show(bool visible);
    void Hide();

    bool IsPlaying() const { return _playing; }
    float ToHp() const { return _toHp; }
    bool IsPlayerHPBar() const { return _isPlayerHPBar; }

private:
    float HealthFraction() const;
    void ShowHealthNumber();
    void SetGraphicsShown(bool shown);
    void FollowCharacter();

    ObjectRef<GameObject> _referanceTransform;
    ObjectRef<GameObject> _cameraTransform;
    bool _playing = false;
    float _toHp = 1.0f;
    float _fromHp = 1.0f;
    bool _isPlayerHPBar = false;
    float _maxSizeX = kMobMaxSizeX;
};

}  // namespace tavrill
