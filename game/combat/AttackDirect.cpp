/*
 * Flies a pooled arrow from launch to hit, explosion or expiry. InitAttack wipes the traces of the
 * previous flight and gives the body its velocity; FixedUpdate then applies the planet's pull and
 * turns the child along the path, while Update measures the flight time. Walls arrive through
 * OnCollisionEnter and may bounce the arrow; the child's contacts arrive through
 * ProjectileCollided and may deal damage and ricochet. Both kinds of hop restart the timer and
 * weaken the damage. Once _isLaunched is cleared, contacts are ignored until the next InitAttack.
 */
#include "game/combat/AttackDirect.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "game/audio/AudioController.h"
#include "game/characters/BasePlayerController.h"
#include "game/combat/Projectile.h"
#include "game/creative/CreativeController.h"
#include "game/flow/Util.h"
#include "game/world/GravityAttractor.h"

namespace tavrill {

namespace {
// Seconds an expired arrow without an explosion effect stays before it returns to the pool.
constexpr float kExpireDespawnDelay = 0.1f;
}  // namespace

void AttackDirect::Awake() {
    BaseAtttack::Awake();
    _collider = GetComponent<Collider>();
    GravityAttractor = GravityAttractor::Instance.Get();
    if (tavrill::Projectile* child = Projectile.Get()) {
        child->Attack = this;
        // Remembered here because InitAttack puts the child back on this layer at every launch.
        _initialLayer = child->GetGameObject()->Layer();
    }
    _targetDict.clear();
}

GameObject* AttackDirect::Child() const { return Projectile ? Projectile->GetGameObject() : nullptr; }

void AttackDirect::InitAttack(BasePlayerController* player, int layer, const glm::vec3& direction,
                              std::shared_ptr<RicochetList> ricochetList, bool isRicochet, bool isBouncing,
                              float speed) {
    if (!player) return;
    const bool isHero = player->PlayerInfo.CharacterType == CharacterType::Me;
    if (CreativeController* creative = Creative()) {
        if (isHero) {
            creative->SetPlayerArrowLifespan(LifeSpan);
            creative->SetMaxPowerupCounts(MaxRicochetCount, MaxBouncingCount, MaxHitCount);
        } else {
            creative->SetMobAttackLifespan(LifeSpan);
        }
    }
    if (!MeshRenderer) MeshRenderer = GetGameObject()->GetComponentInChildren<tavrill::MeshRenderer>(true);
    if (MeshRenderer) MeshRenderer->SetEnabled(true);
    if (_collider) _collider->SetEnabled(true);
    if (TrailRenderer) TrailRenderer->SetEnabled(true);
    Rigidbody* body = Body();
    // VelocityChange below adds to the current velocity, so what is left of the last flight must
    // be cleared first.
    if (body) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }

    PlayerController = player;
    PlayerColor = player->PlayerInfo.CharacterType;
    // Taken afresh at each launch, because hops shrink the field itself.
    HitDamage = player->PlayerInfo.HitDamage;
    _targetDirection = direction;
    // The list is shared with the helper, so a later refill changes what an arrow already in
    // flight can ricochet to.
    _ricochetList = std::move(ricochetList);
    _isRicochet = isRicochet;
    _isBouncing = isBouncing;
    Speed = speed;
    _ricochetCount = _bouncingCount = _hitCount = 0;
    _targetDict.clear();
    _anyHit = false;
    _isDespawning = false;
    _target.Reset();
    _lastAttackTime = 0.0f;

    GetGameObject()->SetLayer(Layers::FlyingAttack);
    _layerMask = Util::CreateLayerMask(layer);
    if (body) body->AddForce(direction * speed, ForceMode::VelocityChange);
    _isLaunched = true;
    if (GameObject* child = Child()) child->SetLayer(_initialLayer);
    ArmHitDetector(Child(), true);
}

void AttackDirect::FixedUpdate() {
    if (!_isLaunched || _isPaused) return;
    Rigidbody* body = Body();
    if (!body) return;
    if (!_isDespawning && GravityAttractor) GravityAttractor->AttrackDirect(*body);
    if (GameObject* child = Child()) {
        const glm::vec3 up = GravityAttractor ? GravityAttractor->Up(GetTransform().Position()) : GetTransform().Up();
        const glm::vec3 velocity = body->Velocity();
        // A velocity near zero has no heading, so the child then keeps its last rotation.
        if (glm::dot(velocity, velocity) > Math::kEpsilon)
            child->GetTransform().SetRotation(Math::LookRotation(velocity, up));
    }
}

void AttackDirect::Update() {
    if (_isPaused) return;
    _lastAttackTime += Time::DeltaTime();
    if (_lastAttackTime > LifeSpan && !_isDespawning) {
        // The flag lets expiry fire once per flight and also ends the pull in FixedUpdate.
        _isDespawning = true;
        if (ExplodeParticleSystem)
            HandleExplosion();
        else
            ObjectPool::Current().Despawn(GetGameObject(), kExpireDespawnDelay);
    }
}

void AttackDirect::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.OtherObject();
    if (!_isLaunched || !other || other->Layer() != Layers::Wall) return;
    if (_isBouncing && _bouncingCount < MaxBouncingCount) {
        // Starting from 10 damage, three bounces leave 6, 3.6 and 2.16; with the default limit the
        // fourth wall contact ends the flight.
        ++_bouncingCount;
        _lastAttackTime = 0.0f;
        HitDamage *= kDamageKeptPerHop;
        Bounce(collision);
        return;
    }
    if (ExplodeParticleSystem) {
        HandleExplosion();
        return;
    }
    if (Rigidbody* body = Body()) body->SetVelocity(glm::vec3(0.0f));
    _isLaunched = false;
    ObjectPool::Current().Despawn(GetGameObject());
}

// Our physics has no bouncy surfaces: the arrow leaves the wall as a mirror image of how it came in.
void AttackDirect::Bounce(const Collision& collision) {
    Rigidbody* body = Body();
    const glm::vec3 normal = Math::NormalizedOrZero(collision.Normal);
    if (!body || normal == glm::vec3(0.0f)) return;
    const glm::vec3 incoming = collision.RelativeVelocity;
    const float into = glm::dot(incoming, normal);
    if (into >= 0.0f) return;  // already leaving the wall
    // Example: (3, -4, 0) meeting normal (0, 1, 0) gives into = -4 and leaves as (3, 4, 0), at the
    // same speed.
    body->SetVelocity(incoming - 2.0f * into * normal);
}

void AttackDirect::ProjectileCollided(Collider& other) {
    if (!_isLaunched) return;  // an exploded attack's child hits nothing more
    if (GameObject* object = other.GetGameObject()) HandleDamage(*object);
}

// While nobody has been hit on this leg, a character of the shooter's own side or one already hurt
// returns early and costs neither a ricochet nor a hit count. _anyHit allows one victim per leg; a
// ricochet clears it for the next.
void AttackDirect::HandleDamage(GameObject& other) {
    if (BasePlayerController* victim = other.GetComponent<BasePlayerController>(); victim && !_anyHit) {
        if (victim->PlayerInfo.CharacterType == PlayerColor) return;
        if (_targetDict.contains(&other)) return;
        _targetDict[&other] = true;
        _anyHit = true;
        if (tavrill::AudioController* audio = victim->AudioController.Get()) audio->PlayAudioArrowHit();
        if (victim->PlayerInfo.CharacterType == CharacterType::Enemy)
            if (GameObject* effect = victim->HitParticleSystem.Get())
                if (ParticleBurst* burst = effect->GetComponent<ParticleBurst>()) burst->Play();
        victim->PlayerProjectileDamaged(PlayerController.Get(), HitDamage);
    }
    // HandleRicochet comes last because success overwrites the flight direction. When it finds no
    // node, the contact counts as a hit, which at the default MaxHitCount of 1 explodes the arrow.
    if (_isRicochet && other.Layer() != Layers::ResourceNode && _ricochetCount < MaxRicochetCount && HandleRicochet()) {
        ++_ricochetCount;
        HitDamage *= kDamageKeptPerHop;
        _lastAttackTime = 0.0f;
        if (Rigidbody* body = Body()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->AddForce(_targetDirection * Speed, ForceMode::VelocityChange);
        }
        _anyHit = false;
        return;
    }
    if (++_hitCount >= MaxHitCount) HandleExplosion();
}

// The first node of the list in reach that this flight has not hurt yet, not the nearest one.
bool AttackDirect::HandleRicochet() {
    if (!_ricochetList) return false;
    const glm::vec3 here = GetTransform().Position();
    for (const ObjectRef<GameObject>& ref : *_ricochetList) {
        GameObject* node = ref.Get();
        if (!node || !node->ActiveInHierarchy() || _targetDict.contains(node)) continue;
        const glm::vec3 offset = node->GetTransform().Position() - here;
        // The default 150 reaches about 12.2 units: an offset of (10, 0, 7) gives 149 and passes,
        // (10, 0, 8) gives 164 and is skipped.
        if (glm::dot(offset, offset) >= RichochetSqrDistance) continue;
        _target = node;
        _targetDirection = Math::NormalizedOrZero(offset);
        return true;
    }
    return false;
}

void AttackDirect::HandleExplosion() {
    _isLaunched = false;  // what it touches from now on is not hit
    Explode(Child(), MeshRenderer.Get(), _collider.Get(), ExplodeParticleSystem.Get());
}

}  // namespace tavrill
