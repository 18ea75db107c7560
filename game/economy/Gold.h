#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/pool/Poolable.h"

namespace tavrill {

class CapsuleCollider;
class PlayerController;
class GameObject;
class TrailRenderer;

// A gold piece a killed enemy dropped: it spins where it fell until the
// spawner sends it to the hero, then flies there after a short random delay
// and reports its arrival once.
class Gold : public Component, public Poolable {
public:
    static inline Event<Gold*> GoldEarned;
    // Closer than this (squared) to the hero, the piece has arrived.
    static constexpr float kCollectSqrDistance = 2.0f;
    static constexpr float kMinStartDelay = 0.1f;
    static constexpr float kMaxStartDelay = 0.5f;

    ObjectRef<tavrill::TrailRenderer> TrailRenderer;  // this object's or a child's when unset
    ObjectRef<tavrill::CapsuleCollider> CapsuleCollider;
    int GoldAmount = 0;
    int Experience = 0;
    float RotationSpeed = 180.0f;  // degrees per second while waiting
    float MoveSpeed = 12.0f;       // units per second on the way to the hero

    void Awake() override;
    void Update() override;
    void OnSpawn() override { Init(); }
    void OnDespawn() override;

    void Init();
    void GoToPlayer();

    bool IsWaiting() const { return _needRotate; }
    bool IsFlying() const { return _needMove; }
    bool IsFinished() const { return _isFinished; }

private:
    void Rotate(float deltaTime);
    void MoveToPlayer(float deltaTime);

    bool _needRotate = false;
    bool _needMove = false;
    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
    ObjectRef<GameObject> _playerTransform;  // the hero's root
    float _randomTime = 0.0f;
    double _moveStartTime = 0.0;
    ObjectRef<PlayerController> _player;
    bool _isFinished = false;
};

}  // namespace tavrill
