#pragma once
#include <string>
#include "engine/core/ObjectRef.h"

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/characters/CharacterEvent.h"
#include "game/characters/PlayerInfo.h"
#include "game/characters/TargetInfo.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class Animator;
class AnimationEventListener;
class AudioController;
class GameObject;
class GravityAttractor;
class MeshRenderer;
class Rigidbody;

// What the hero and every enemy share: stats, body, animator, target, the
// game-state lifecycle, damage intake and death, facing on the planet.
class BasePlayerController : public Component {
public:
    CharacterEvent<const std::string&> AnimationEvent;
    CharacterEvent<BasePlayerController*, BasePlayerController*> PlayerDead;  // (dead, killer)
    CharacterEvent<BasePlayerController*, float, AttackType> PlayerAttacked;
    static inline Event<BasePlayerController*, float, AttackType> PlayerAttackedStatic;
    CharacterEvent<BasePlayerController*> PlayerHealed;
    CharacterEvent<BasePlayerController*> PlayerRespawnedEvent;

    ObjectRef<tavrill::AudioController> AudioController;
    std::string StateName;
    ObjectRef<GameObject> HitParticleSystem;
    float MoveSpeed = 3.0f;
    float DungeonMoveSpeed = 4.0f;
    float TickTime = 0.5f;            // seconds between state-machine ticks
    ObjectRef<GameObject> Character;  // the visible model; facing turns this, never the body
    ObjectRef<tavrill::Animator> Animator;
    tavrill::PlayerInfo PlayerInfo;
    ObjectRef<tavrill::MeshRenderer> MeshRenderer;
    bool IsSwimming = false;
    bool IsDead = false;
    ObjectRef<GameObject> CanvasReferance;  // anchor of the health bar and damage numbers
    ObjectRef<tavrill::AnimationEventListener> AnimationEventListener;
    tavrill::TargetInfo TargetInfo;
    glm::vec4 Color{1.0f, 0.0f, 1.0f, 1.0f};

    void SetPlayerColor(CharacterType characterType, tavrill::GravityAttractor* gravityAttractor);
    void LookAtTarget();
    void LookAtTargetInstant();
    void OnAnimationEvent(const std::string& eventName);
    void PlayerMeleeDamaged(BasePlayerController& otherPlayer);
    void PlayerProjectileDamaged(BasePlayerController* player, float hitDamage);

    virtual void PlayerSpawned();
    virtual void GameStarted();
    virtual void GamePaused();
    virtual void PlayIdleAnimation();
    virtual int GetLayerMask() = 0;
    virtual void HandlePlayerDead() = 0;
    virtual void RespawnPlayer() = 0;
    virtual void PlayerGetPoint(int /*point*/) {}

    bool IsPlaying() const { return _playing; }
    tavrill::Rigidbody* Body() const { return _rigidbody.Get(); }
    tavrill::GravityAttractor* Gravity() const;

protected:
    void AwakeBase();
    void StartBase();
    void DestroyBase();
    // The rotation looking along the tangent of the sphere toward a point.
    glm::quat TangentRotationToward(const glm::vec3& target) const;
    void TakeDamage(BasePlayerController* attacker, float amount);

    ObjectRef<tavrill::Rigidbody> _rigidbody;
    ObjectRef<tavrill::GravityAttractor> _gravityAttractor;
    int _layerMask = 0;
    bool _playing = false;
    double _lastTickTime = 0.0;
    float _lastAnimationSpeed = 1.0f;

private:
    void OnStateChanged(GameState currentState, int level);
    Subscription _gameStateChanged;
};

}  // namespace tavrill
