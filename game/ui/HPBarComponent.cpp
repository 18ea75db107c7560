/*
 * Keeps a bar over a character in step with its health and position. InitHPComponent binds the bar
 * to its character and must run before the rest has anything to follow. UpdateHealth only stores
 * the new fraction; FixedUpdate turns it into a width and moves the bar, and does so only while
 * _playing is set. Despawning clears that flag, and the next InitHPComponent sets it again, so a
 * pooled bar can pass from one character to another.
 */
#include "game/ui/HPBarComponent.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/BasePlayerController.h"
#include "game/characters/CameraController.h"
#include "game/ui/FaceCamera.h"

namespace tavrill {

void HPBarComponent::InitHPComponent(tavrill::CameraController* cameraController, BasePlayerController* player) {
    Player = player;
    Owner = player ? player->GetGameObject() : nullptr;
    CameraController = cameraController;
    // A character without its own anchor is followed by its root object instead.
    _referanceTransform = player && player->CanvasReferance ? player->CanvasReferance.Get() : Owner.Get();
    _cameraTransform = cameraController ? cameraController->GetGameObject() : nullptr;
    _toHp = _fromHp = HealthFraction();
    if (ProgressBar) ProgressBar->SetFillAmount(_fromHp);
    FollowCharacter();
    if (Owner) GetGameObject()->SetName(std::string("HpBar-").append(Owner->Name()));
    _playing = true;
    // The template decides the kind of bar: one with a health text is the hero's, and only the
    // other kind takes the character's colour.
    _isPlayerHPBar = static_cast<bool>(HealthText);
    if (_isPlayerHPBar) {
        _maxSizeX = kPlayerMaxSizeX;
        ShowHealthNumber();
    } else {
        _maxSizeX = kMobMaxSizeX;
        if (ProgressBar && player) ProgressBar->SetColor(player->Color);
        if (BackgroundImage) BackgroundImage->SetColor(BackgroundColor);
    }
}

// Not clamped: a killing hit may take the health below zero.
float HPBarComponent::HealthFraction() const {
    const BasePlayerController* player = Player.Get();
    // A maximum of zero gives an empty bar instead of a division by zero.
    if (!player || player->PlayerInfo.MaxHealth == 0.0f) return 0.0f;
    return player->PlayerInfo.Health / player->PlayerInfo.MaxHealth;
}

void HPBarComponent::ShowHealthNumber() {
    const BasePlayerController* player = Player.Get();
    // Rounded up, so 0.2 health still reads 1 and a living character never shows 0.
    if (HealthText && player)
        HealthText->SetContent(std::to_string(static_cast<int>(std::ceil(player->PlayerInfo.Health))));
}

void HPBarComponent::FixedUpdate() {
    if (!_playing) return;
    // The width is the fraction times the full width: 50 of 100 health on the hero's bar gives 0.5
    // * 63.3 = 31.65.
    if (FillRectTransform) FillRectTransform->SetSize({_toHp * _maxSizeX, kFillHeight});
    FollowCharacter();
}

// Sits on the character's anchor and faces the camera, readable the right way round.
void HPBarComponent::FollowCharacter() {
    Transform& bar = GetTransform();
    if (GameObject* anchor = _referanceTransform.Get()) bar.SetPosition(anchor->GetTransform().Position());
    if (GameObject* camera = _cameraTransform.Get()) FaceCamera(bar, camera->GetTransform());
}

void HPBarComponent::UpdateHealth() {
    _toHp = HealthFraction();
    if (_isPlayerHPBar) ShowHealthNumber();
}

// Sets a full bar without reading the character's health. It leaves _playing alone, so a hidden
// bar follows again only after Show or InitHPComponent.
void HPBarComponent::Respawned() {
    GetGameObject()->SetActive(true);
    if (ProgressBar) ProgressBar->SetFillAmount(1.0f);
    _toHp = _fromHp = 1.0f;
}

void HPBarComponent::Show(bool visible) {
    SetGraphicsShown(visible);
    _playing = visible;
}

void HPBarComponent::Hide() {
    SetGraphicsShown(false);
    _playing = false;
}

void HPBarComponent::SetGraphicsShown(bool shown) {
    if (ProgressBar) ProgressBar->SetEnabled(shown);
    if (BackgroundImage) BackgroundImage->SetEnabled(shown);
    if (HealthText) HealthText->SetEnabled(shown);
}

}  // namespace tavrill
