/*
 * Holds the behaviour shared by the characters: following the game state, taking damage, dying,
 * respawning and turning the model toward a target. Game state changes arrive through one
 * subscription made in AwakeBase and mainly drive _playing, which decides whether damage counts.
 * Melee and projectile hits both end in TakeDamage, which raises the damage events and then, at
 * zero health, the death steps. Derived classes supply the layer mask, the death handling and the
 * respawn, and call AwakeBase, StartBase and DestroyBase from their own lifecycle.
 */
#include "game/characters/BasePlayerController.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/AudioController.h"
#include "game/characters/AnimationEventListener.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/GameResources.h"
#include "game/flow/Util.h"
#include "game/world/GravityAttractor.h"

namespace tavrill {

namespace {

constexpr float kBlobShadowRadius = 0.42f;

// The character and its parts change side together; tools and contact colliders keep their own layer.
void SetCharacterLayer(GameObject* object, int layer) {
    if (!object) return;
    if (object->Layer() != Layers::HeroTools && object->Layer() != Layers::Contact) object->SetLayer(layer);
    // The walk continues below an object that kept its layer, so children of a tool that are on
    // neither of the two exempt layers still change.
    for (Transform* child : object->GetTransform().Children()) SetCharacterLayer(child->GetGameObject(), layer);
}

}  // namespace

void BasePlayerController::AwakeBase() {
    PlayerInfo.Player = this;
    _lastAnimationSpeed = 1.0f;
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        AudioController = registry->AudioController.Get();
    _gameStateChanged =
        GameController::StateChanged.Subscribe([this](GameState state, int level) { OnStateChanged(state, level); });
    _rigidbody = GetComponent<Rigidbody>();
    if (_rigidbody) {
        // Physics must not turn the body, because facing is applied to the Character model alone.
        _rigidbody->SetConstraints(kFreezeRotation);
        _rigidbody->SetMass(100.0f);
        _rigidbody->SetDrag(5.0f);
    }
    // Under the low shadow setting every character still stands on something.
    if (!GetComponent<BlobShadow>()) GetGameObject()->AddComponent<BlobShadow>()->SetRadius(kBlobShadowRadius);
}

void BasePlayerController::StartBase() { Color = Util::GetColor(PlayerInfo.CharacterType); }

void BasePlayerController::DestroyBase() { _gameStateChanged.Reset(); }

// The attractor given to SetPlayerColor wins over the global one. The result can be null when
// neither exists.
GravityAttractor* BasePlayerController::Gravity() const {
    if (GravityAttractor* own = _gravityAttractor.Get()) return own;
    return GravityAttractor::Instance.Get();
}

void BasePlayerController::SetPlayerColor(CharacterType characterType, GravityAttractor* gravityAttractor) {
    _gravityAttractor.Reset(gravityAttractor);
    PlayerInfo.Player = this;
    PlayerInfo.CharacterType = characterType;
    if (GameResources* tables = GameResources::Instance.Get()) PlayerInfo.SetPowerUpList(tables->AllPowerUps);
    Color = Util::GetColor(characterType);
    SetCharacterLayer(GetGameObject(), Util::GetLayer(characterType));
    // The mask is asked for last, so that an override sees the new character type and layer.
    _layerMask = GetLayerMask();
}

void BasePlayerController::OnStateChanged(GameState currentState, int /*level*/) {
    switch (currentState) {
        case GameState::Menu:
        case GameState::Loading:
            _playing = false;
            break;
        case GameState::Loaded:
            break;
        case GameState::Playing:
            GameStarted();
            break;
        case GameState::Paused:
            GamePaused();
            break;
        case GameState::Win:
        case GameState::Fail:
            _playing = false;
            // The dead are left out so that the idle clip does not replace their death pose.
            if (!IsDead) PlayIdleAnimation();
            break;
    }
}

void BasePlayerController::GameStarted() {
    if (IsDead) return;
    _playing = true;
    // Brings back the speed GamePaused saved; before a first pause that is the 1.0 set in
    // AwakeBase.
    if (Animator) Animator->Speed = _lastAnimationSpeed;
}

void BasePlayerController::GamePaused() {
    // The speed is saved before it is zeroed, so a character paused at 1.5 resumes at 1.5.
    if (Animator) _lastAnimationSpeed = Animator->Speed;
    _playing = false;
    if (!IsDead && Animator) Animator->Speed = 0.0f;
}

void BasePlayerController::PlayIdleAnimation() {
    if (!Animator) return;
    Animator->Speed = 1.0f;
    Animator->Play("IdleState");
}

void BasePlayerController::PlayerSpawned() {
    // A spawned character takes no damage until GameStarted sets this again.
    _playing = false;
    PlayerInfo.Health = PlayerInfo.MaxHealth;
    PlayerInfo.Level = 0;
    PlayerInfo.LevelPoint = 0;
    PlayerInfo.MaxLevelPoint = Util::GetMaxLevelPoint(0);
    IsDead = false;
    SetCharacterLayer(GetGameObject(), Util::GetLayer(PlayerInfo.CharacterType));
    // Stats, the dead flag and the layer are already reset here, so the override and the listeners
    // after it see a living character with full health.
    RespawnPlayer();
    PlayerRespawnedEvent.Raise(this);
}

// Up is the normalised position, so the planet's centre has to be the world origin. The method
// takes a unit step toward the target, projects it back onto the sphere and removes the part along
// up. From (0,10,0) toward (10,10,0) the step ends at (1,10,0), and what remains after removing up
// points along (1,0,0).
glm::quat BasePlayerController::TangentRotationToward(const glm::vec3& target) const {
    const glm::vec3 p = GetTransform().Position();
    const glm::vec3 up = Math::NormalizedOrZero(p);
    const glm::vec3 q = Math::NormalizedOrZero(Math::NormalizedOrZero(target - p) + p);
    const glm::vec3 forward = Math::NormalizedOrZero(q - up * glm::dot(q, up));
    return Math::LookRotation(forward, up);
}

void BasePlayerController::LookAtTarget() {
    GameObject* target = TargetInfo.Target.Get();
    if (!target || !Character) return;
    const glm::quat desired = TangentRotationToward(target->GetTransform().Position());
    Transform& model = Character->GetTransform();
    // This is the share of the remaining turn made in one step: with a 0.02 s step and an attack
    // speed of 1 it is 0.4. Faster attackers therefore turn faster too.
    const float factor = Time::FixedDeltaTime() * PlayerInfo.AttackSpeed * 20.0f;
    model.SetRotation(Math::Slerp(model.Rotation(), desired, factor));
}

void BasePlayerController::LookAtTargetInstant() {
    GameObject* target = TargetInfo.Target.Get();
    if (!target || !Character) return;
    Character->GetTransform().SetRotation(TangentRotationToward(target->GetTransform().Position()));
}

void BasePlayerController::OnAnimationEvent(const std::string& eventName) { AnimationEvent.Raise(eventName); }

void BasePlayerController::PlayerMeleeDamaged(BasePlayerController& otherPlayer) {
    // A melee hit deals 30 percent of the attacker's hit damage, so 50 becomes 15.
    TakeDamage(&otherPlayer, otherPlayer.PlayerInfo.HitDamage * 0.3f);
}

void BasePlayerController::PlayerProjectileDamaged(BasePlayerController* player, float hitDamage) {
    TakeDamage(player, hitDamage);
}

void BasePlayerController::TakeDamage(BasePlayerController* attacker, float amount) {
    if (!_playing) return;
    PlayerInfo.Health -= amount;
    // Both events go out before the death check, so the killing blow is reported too, and
    // listeners may then see health at or below zero.
    PlayerAttacked.Raise(this, amount, AttackType::Normal);
    PlayerAttackedStatic.Raise(this, amount, AttackType::Normal);
    if (PlayerInfo.Health > 0.0f) return;
    // The flag and the layer change come first, so that HandlePlayerDead and the PlayerDead
    // listeners already find the character dead.
    IsDead = true;
    SetCharacterLayer(GetGameObject(), Layers::DeadCharacter);
    HandlePlayerDead();
    PlayerDead.Raise(this, attacker);
}

}  // namespace tavrill
