/*
 * Flies a pooled lob from launch to a hit, a wall or expiry. InitAttackProjectile re-arms the
 * object and sets its velocity, FixedUpdate bends the path along the gravity direction given at
 * launch, and Update counts the flight time. Contacts arrive two ways, from the lob's own trigger
 * and from the child through ProjectileCollided, and both can end in HandleDamage. The flag
 * _launch ties these together: while it is false, updates and contacts are ignored, so a spent lob
 * waiting for the pool does nothing more.
 */
#include "game/combat/AttackProjectile.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "game/characters/BasePlayerController.h"
#include "game/combat/Projectile.h"
#include "game/creative/CreativeController.h"
#include "game/flow/Util.h"
#include "game/world/GravityAttractor.h"

namespace tavrill {

namespace {
constexpr float kExpireDespawnDelay = 0.1f;
constexpr int kBlockingLayer = 9;  // besides the walls, what stops a lob
}  // namespace

void AttackProjectile::Awake() {
    BaseAtttack::Awake();
    GravityAttractor = GravityAttractor::Instance.Get();
    // The child is linked back to this lob so that its contacts reach ProjectileCollided. Without
    // a child _collider stays null, and the code that uses it checks for that.
    if (tavrill::Projectile* child = Projectile.Get()) {
        child->AttackProjectile = this;
        _collider = child->GetComponent<Collider>();
        _initialLayer = child->GetGameObject()->Layer();
    }
}

GameObject* AttackProjectile::Child() const { return Projectile ? Projectile->GetGameObject() : nullptr; }

void AttackProjectile::InitAttackProjectile(BasePlayerController* mob, const glm::vec3& attackSpeed, int layer,
                                            float speed, const glm::vec3& gravityDirection) {
    if (!mob) return;
    if (CreativeController* creative = Creative()) creative->SetMobTrajectoryAttackLifespan(LifeSpan);
    _collisionCount = 0;
    _mob = mob;
    _projectileAttackSpeed = attackSpeed;
    Speed = speed;
    _gravityDirection = gravityDirection;
    _launch = true;
    PlayerColor = mob->PlayerInfo.CharacterType;
    _target = mob->TargetInfo.Target.Get();
    HitDamage = mob->PlayerInfo.HitDamage;
    GetGameObject()->SetLayer(Layers::FlyingAttack);
    if (GameObject* child = Child()) child->SetLayer(_initialLayer);  // the hit detector keeps its own layer
    // Explode switched off the detector, mesh, collider and trail if the last flight ended in a
    // burst, so a reused lob must have each turned on again here and below.
    ArmHitDetector(Child(), true);
    _targetDirection = mob->Character ? mob->Character->GetTransform().Forward() : mob->GetTransform().Forward();
    _layerMask = Util::CreateLayerMask(layer);
    _lastAttackTime = 0.0f;
    if (!MeshRenderer) MeshRenderer = GetGameObject()->GetComponentInChildren<tavrill::MeshRenderer>(true);
    if (MeshRenderer) MeshRenderer->SetEnabled(true);
    if (_collider) _collider->SetEnabled(true);
    if (TrailRenderer) TrailRenderer->SetEnabled(true);
    if (Rigidbody* body = Body()) body->SetVelocity(attackSpeed);
}

void AttackProjectile::FixedUpdate() {
    // No pull while paused: Pause set the velocity to zero, and a pull would start the lob moving
    // again.
    if (!_launch || _isPaused) return;
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 up = GravityAttractor ? GravityAttractor->Up(position) : glm::vec3(0, 1, 0);
    if (GameObject* child = Child())
        child->GetTransform().SetRotation(Math::LookRotation(Math::NormalizedOrZero(_targetDirection + position), up));
    if (Rigidbody* body = Body(); body && GravityAttractor)
        GravityAttractor->AttractFromDirection(*body, _gravityDirection);
}

void AttackProjectile::Update() {
    if (_isPaused || !_launch) return;
    // Counts only unpaused flight, so with a LifeSpan of 4 a lob paused for 10 seconds still gets
    // its full 4 seconds in the air.
    _lastAttackTime += Time::DeltaTime();
    if (_lastAttackTime > LifeSpan) {
        _launch = false;  // expires once
        ObjectPool::Current().Despawn(GetGameObject(), kExpireDespawnDelay);
    }
}

// Contacts of the lob's own trigger volume; the child's come through ProjectileCollided.
void AttackProjectile::OnTriggerEnter(Collider& other) {
    if (!_launch) return;
    // The child's detector reports this contact itself, so handling it here too would give one hit
    // a second path.
    if (_collider && _collider->IsTouching(other)) return;
    GameObject* object = other.GetGameObject();
    if (!object) return;
    if (object->Layer() == Layers::Hero) HandleDamage(*object);
    if (!_launch) return;
    if (object->Layer() != Layers::Wall && object->Layer() != kBlockingLayer) return;
    if (ExplodeParticleSystem)
        HandleExplosion();
    else
        ObjectPool::Current().Despawn(GetGameObject(), kExpireDespawnDelay);
    // Clears _launch as well, so Update cannot expire the lob and ask for a second despawn during
    // the delay.
    Stop();
}

void AttackProjectile::ProjectileCollided(Collider& other) {
    if (!_launch) return;
    if (GameObject* object = other.GetGameObject()) HandleDamage(*object);
}

void AttackProjectile::HandleDamage(GameObject& other) {
    BasePlayerController* victim = other.GetComponent<BasePlayerController>();
    // Enemies and objects without a controller are no victims; returning here leaves _launch set
    // and the lob flying.
    if (!victim || victim->PlayerInfo.CharacterType == CharacterType::Enemy) return;
    ++_collisionCount;
    victim->PlayerProjectileDamaged(_mob.Get(), HitDamage);
    HandleExplosion();
    _launch = false;
}

void AttackProjectile::Stop() {
    if (Rigidbody* body = Body()) body->SetVelocity(glm::vec3(0.0f));
    _launch = false;
}

void AttackProjectile::HandleExplosion() {
    Explode(Child(), MeshRenderer.Get(), _collider.Get(), ExplodeParticleSystem.Get());
}

}  // namespace tavrill
