#pragma once
#include <glm/vec3.hpp>

#include "engine/core/ObjectRef.h"
#include "game/combat/BaseAtttack.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class BasePlayerController;
class Collider;
class GameObject;
class GravityAttractor;
class MeshRenderer;
class ParticleBurst;
class Projectile;

// An enemy's lob: launched on a ballistic arc that comes back to launch
// height at its target, pulled along a fixed direction while it flies.
class AttackProjectile : public BaseAtttack {
public:
    float LifeSpan = 4.0f;
    float HitDamage = 10.0f;
    float Speed = 10.0f;
    ObjectRef<tavrill::Projectile> Projectile;
    ObjectRef<ParticleBurst> ExplodeParticleSystem;
    ObjectRef<tavrill::MeshRenderer> MeshRenderer;
    CharacterType PlayerColor = CharacterType::Enemy;
    ObjectRef<tavrill::GravityAttractor> GravityAttractor;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // `mob` is the launching enemy; `attackSpeed` the launch velocity.
    void InitAttackProjectile(BasePlayerController* mob, const glm::vec3& attackSpeed, int layer, float speed,
                              const glm::vec3& gravityDirection);
    void ProjectileCollided(Collider& other);
    void SetGravityDirection(const glm::vec3& gravity) { _gravityDirection = gravity; }

    bool IsLaunched() const { return _launch; }
    BasePlayerController* Mob() const { return _mob.Get(); }
    const glm::vec3& LaunchVelocity() const { return _projectileAttackSpeed; }

private:
    void HandleDamage(GameObject& other);
    void HandleExplosion();
    void Stop();
    GameObject* Child() const;

    ObjectRef<tavrill::Collider> _collider;  // the child's hit detector
    ObjectRef<GameObject> _target;
    glm::vec3 _targetDirection{0.0f};
    int _layerMask = 0;
    ObjectRef<BasePlayerController> _mob;
    float _lastAttackTime = 0.0f;
    bool _launch = false;
    glm::vec3 _projectileAttackSpeed{0.0f};
    int _initialLayer = 0;
    int _collisionCount = 0;
    glm::vec3 _gravityDirection{0.0f};
};

}  // namespace tavrill
