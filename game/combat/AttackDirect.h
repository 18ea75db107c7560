#pragma once
#include <map>
#include <memory>
#include <vector>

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

// The nodes an arrow may ricochet to; shared by every arrow of one attack helper.
using RicochetList = std::vector<ObjectRef<GameObject>>;

// An attack that flies straight along its direction, pressed hard onto the
// planet's surface, and hits the first character of the other side. With the
// power-ups it ricochets to further enemies or bounces off walls, each time
// with 0.6 of the damage left.
class AttackDirect : public BaseAtttack {
public:
    float LifeSpan = 2.0f;  // seconds of flight; restarts at every ricochet and bounce
    float HitDamage = 10.0f;
    float Speed = 1.0f;
    float RichochetSqrDistance = 150.0f;  // squared reach of a ricochet
    ObjectRef<tavrill::Projectile> Projectile;
    ObjectRef<ParticleBurst> ExplodeParticleSystem;
    ObjectRef<tavrill::MeshRenderer> MeshRenderer;
    int MaxRicochetCount = 3;
    int MaxBouncingCount = 3;
    int MaxHitCount = 1;  // contacts after which the attack explodes
    ObjectRef<BasePlayerController> PlayerController;
    CharacterType PlayerColor = CharacterType::Enemy;
    ObjectRef<tavrill::GravityAttractor> GravityAttractor;

    static constexpr float kDamageKeptPerHop = 0.6f;  // damage left after a ricochet or a bounce

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    void InitAttack(BasePlayerController* player, int layer, const glm::vec3& direction,
                    std::shared_ptr<RicochetList> ricochetList, bool isRicochet, bool isBouncing, float speed);
    void ProjectileCollided(Collider& other);

    bool IsLaunched() const { return _isLaunched; }
    const glm::vec3& TargetDirection() const { return _targetDirection; }

private:
    void HandleDamage(GameObject& other);
    bool HandleRicochet();
    void HandleExplosion();
    void StartDespawn();
    void Bounce(const Collision& collision);
    GameObject* Child() const;

    ObjectRef<Collider> _collider;
    ObjectRef<GameObject> _target;
    glm::vec3 _targetDirection{0.0f};
    bool _isRicochet = false;
    bool _isBouncing = false;
    int _layerMask = 0;
    int _ricochetCount = 0;
    int _bouncingCount = 0;
    int _hitCount = 0;
    std::map<const GameObject*, bool> _targetDict;  // characters already damaged in this flight
    std::shared_ptr<RicochetList> _ricochetList;
    float _lastAttackTime = 0.0f;  // seconds since launch or the last ricochet or bounce
    bool _anyHit = false;
    bool _isLaunched = false;
    bool _isDespawning = false;
    int _initialLayer = 0;
};

}  // namespace tavrill
