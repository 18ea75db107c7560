/*
 * Turns one attack request into spawned projectiles for a character. HandleAttack reads the
 * model's axes and expands the option flags into launches; each straight shot ends in
 * LaunchDirect, which takes an instance from the pool and starts it with InitAttack, while a
 * second front volley goes through a routine on the attacker. Enemies' lobs take another path: a
 * launch velocity and gravity direction are computed from the positions of thrower and target,
 * then handed to a pooled AttackProjectile. The ricochet list is shared by the arrows, so it is
 * filled before the first of them leaves.
 */
#include "game/combat/AttackHelper.h"

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/BasePlayerController.h"
#include "game/combat/AttackProjectile.h"
#include "game/creative/CreativeController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/world/GravityAttractor.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

AttackHelper::AttackHelper(BasePlayerController* playerController) : _playerController(playerController) {
    // Looked up once; it may be missing, so each use tests it first.
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _creativeController = registry->CreativeController.Get();
}

GameObject* AttackHelper::Model() const {
    BasePlayerController* player = _playerController.Get();
    if (!player) return nullptr;
    // A player without a separate Character object aims and fires from its own object.
    return player->Character ? player->Character.Get() : player->GetGameObject();
}

// The directions are taken once, when the pattern starts; the delayed volley keeps them.
void AttackHelper::HandleAttack(const AttackOptions& o) {
    GameObject* model = Model();
    if (!model) return;
    const Transform& t = model->GetTransform();
    const glm::vec3 forward = t.Forward();
    const glm::vec3 up = t.Up();
    const glm::vec3 right = t.Right();
    const glm::vec3 left = -right;
    if (o.IsRicochet) FillRicochetList();
    // The second volley repeats the front shots only. With the two-front, twice-front, back, cross
    // and side flags all set, that makes 2 + 2 delayed + 1 + 2 + 2 = 9 arrows.
    if (o.IsTwoFrontArrow) {
        CreateAttackTwo(forward, left, o.IsRicochet, o.IsBouncing, o.AttackSpeed);
        if (o.IsTwiceFrontAttack) DelayedAttackTwo(forward, left, o.IsRicochet, o.IsBouncing, o.AttackSpeed);
    } else {
        CreateAttack(forward, o.IsRicochet, o.IsBouncing, o.AttackSpeed);
        if (o.IsTwiceFrontAttack) DelayedAttack(forward, o.IsRicochet, o.IsBouncing, o.AttackSpeed);
    }
    if (o.IsBackArrow) CreateAttack(-forward, o.IsRicochet, o.IsBouncing, o.AttackSpeed);
    if (o.IsTreeCrossArrow) CreateTreeCrossArrow(forward, up, o.IsRicochet, o.IsBouncing, o.AttackSpeed);
    if (o.IsSideArrow) {
        CreateAttack(left, o.IsRicochet, o.IsBouncing, o.AttackSpeed);
        CreateAttack(right, o.IsRicochet, o.IsBouncing, o.AttackSpeed);
    }
}

void AttackHelper::FillRicochetList() {
    // Cleared in place, because arrows in flight hold the same list. Without a spawner it stays
    // empty and no arrow finds a ricochet target.
    _ricochetList->clear();
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    if (!spawner) return;
    for (const ObjectRef<BasePlayerController>& mob : spawner->ActiveMobList)
        if (mob) _ricochetList->emplace_back(mob->GetGameObject());
}

void AttackHelper::CreateAttack(const glm::vec3& direction, bool isRicochet, bool isBouncing, float speed) {
    if (GameObject* model = Model())
        LaunchDirect(model->GetTransform().Position(), direction, isRicochet, isBouncing, speed);
}

void AttackHelper::CreateAttackTwo(const glm::vec3& direction, const glm::vec3& left, bool isRicochet, bool isBouncing,
                                   float speed) {
    GameObject* model = Model();
    if (!model) return;
    // The position is read at launch, so a delayed pair starts where the model stands by then,
    // though its directions are the old ones. The two arrows fly parallel, kTwoArrowOffset to
    // either side.
    const glm::vec3 at = model->GetTransform().Position();
    LaunchDirect(at - kTwoArrowOffset * left, direction, isRicochet, isBouncing, speed);
    LaunchDirect(at + kTwoArrowOffset * left, direction, isRicochet, isBouncing, speed);
}

void AttackHelper::GetCrossDirections(const glm::vec3& forward, const glm::vec3& up, glm::vec3& leftCross,
                                      glm::vec3& rightCross) {
    // Turning about up keeps both arrows as level as forward, spread evenly to its two sides.
    leftCross = Math::AngleAxis(-kCrossAngle, up) * forward;
    rightCross = Math::AngleAxis(kCrossAngle, up) * forward;
}

void AttackHelper::CreateTreeCrossArrow(const glm::vec3& forward, const glm::vec3& up, bool isRocochet, bool isBouncing,
                                        float speed) {
    glm::vec3 leftCross, rightCross;
    GetCrossDirections(forward, up, leftCross, rightCross);
    CreateAttack(leftCross, isRocochet, isBouncing, speed);
    CreateAttack(rightCross, isRocochet, isBouncing, speed);
}

void AttackHelper::DelayedAttack(const glm::vec3& direction, bool isRicochet, bool isBouncing, float speed) {
    if (BasePlayerController* player = _playerController.Get())
        player->StartRoutine(DelayedRoutine(*this, direction, glm::vec3(0.0f), false, isRicochet, isBouncing, speed));
}

void AttackHelper::DelayedAttackTwo(const glm::vec3& direction, const glm::vec3& left, bool isRicochet, bool isBouncing,
                                    float speed) {
    if (BasePlayerController* player = _playerController.Get())
        player->StartRoutine(DelayedRoutine(*this, direction, left, true, isRicochet, isBouncing, speed));
}

// Runs on the attacker with a copy of the helper, so it does not depend on the attack state still being there.
Routine AttackHelper::DelayedRoutine(AttackHelper helper, glm::vec3 direction, glm::vec3 left, bool two,
                                     bool isRicochet, bool isBouncing, float speed) {
    // The parameters are copies because the routine outlives the call that started it; references
    // to the caller's vectors would dangle after this wait.
    co_await WaitForSeconds{kDelayedAttackTime};
    if (two)
        helper.CreateAttackTwo(direction, left, isRicochet, isBouncing, speed);
    else
        helper.CreateAttack(direction, isRicochet, isBouncing, speed);
}

void AttackHelper::LaunchDirect(const glm::vec3& position, const glm::vec3& direction, bool isRicochet, bool isBouncing,
                                float speed) {
    BasePlayerController* player = _playerController.Get();
    GameObject* model = Model();
    if (!player || !model) return;
    const CharacterType side = player->PlayerInfo.CharacterType;
    if (CreativeController* creative = _creativeController.Get()) {
        if (side == CharacterType::Me)
            creative->SetPlayerArrowSpeed(speed);
        else
            creative->SetMobDirectAttackSpeed(speed);
    }
    const auto& attacks = player->PlayerInfo.Attacks;
    // Straight arrows use the first attack template; a character without one fires nothing and
    // logs a warning.
    GameObject* prefab = attacks.empty() ? nullptr : attacks[0].Get();
    if (!prefab) {
        Log::Warning("AttackHelper: '", player->GetGameObject()->Name(), "' has no direct attack template");
        return;
    }
    // The arrow spawns with the model's rotation even when it flies sideways or back; AttackDirect
    // turns its child along the velocity once it moves.
    GameObject* instance = ObjectPool::Current().Spawn(*prefab, position, model->GetTransform().Rotation());
    instance->SetName("Attack-" + std::string(ToString(side)));
    AttackDirect* attack = instance->GetComponent<AttackDirect>();
    if (!attack) {
        Log::Warning("AttackHelper: the direct attack template '", prefab->Name(), "' has no AttackDirect");
        // The instance was already taken from the pool, so it has to go back before giving up.
        ObjectPool::Current().Despawn(instance);
        return;
    }
    // Direction is multiplied by speed as it is, so callers must pass unit vectors to get the
    // stated speed.
    attack->InitAttack(player, Util::GetLayer(side), direction, _ricochetList, isRicochet, isBouncing, speed);
}

// The launch velocity of a lob that comes back to its launch height at the target after d / s seconds.
glm::vec3 AttackHelper::CalculateProjectile(GameObject* me, GameObject* meChild, GameObject* target, float speed,
                                            glm::vec3& gravityVector) const {
    return CalculateProjectileWithAngle(me, meChild, target, speed, 0.0f, gravityVector);
}

glm::vec3 AttackHelper::CalculateProjectileWithAngle(GameObject* me, GameObject* /*meChild*/, GameObject* target,
                                                     float speed, float angle, glm::vec3& gravityVector) const {
    // Set ahead of the early returns, so the caller never reads an uninitialised vector.
    gravityVector = glm::vec3(0.0f);
    if (!me || !target) return glm::vec3(0.0f);
    if (CreativeController* creative = _creativeController.Get()) creative->SetMobTrajectoryAttackSpeed(speed);
    const glm::vec3 from = me->GetTransform().Position();
    const glm::vec3 to = target->GetTransform().Position();
    // The average of the two outward directions serves as up for the whole flight, with the world
    // origin taken as the planet's centre.
    gravityVector = Math::NormalizedOrZero(Math::NormalizedOrZero(from) + Math::NormalizedOrZero(to));
    glm::vec3 aim = Math::NormalizedOrZero(to - from);
    // Rotating the aim leaves d unchanged, so side lobs get the same flight time as the straight
    // one.
    if (angle != 0.0f) aim = Math::AngleAxis(angle, gravityVector) * aim;
    const GravityAttractor* planet = GravityAttractor::Instance.Get();
    const float g = planet ? planet->ProjectileGravity : -10.0f;
    const float d = glm::distance(from, to);
    // A speed of zero would divide by zero below, and a negative one would give a negative flight
    // time.
    if (speed <= 0.0f) return glm::vec3(0.0f);
    // With d = 20, speed = 10 and g = -10 the flight lasts 2 seconds; the upward part is 20 / 10 *
    // -10 * -0.5 = 10, which gravity uses up after 1 second and reverses by 2.
    return gravityVector * (d / speed * g * -0.5f) + aim * speed;
}

void AttackHelper::CalculateAndProjectileAttack(GameObject* me, GameObject* meChild, GameObject* target, float speed,
                                                int attackIndex) {
    glm::vec3 gravity;
    const glm::vec3 velocity = CalculateProjectile(me, meChild, target, speed, gravity);
    CreateProjectileAttackWithGravity(velocity, speed, attackIndex, gravity);
}

void AttackHelper::CalculateCrossAndProjectileAttack(GameObject* me, GameObject* meChild, GameObject* target,
                                                     float speed, int attackIndex) {
    // Three separate lobs, two turned to the sides and the last straight at the target.
    for (float angle : {-kCrossAngle, kCrossAngle, 0.0f}) {
        glm::vec3 gravity;
        const glm::vec3 velocity = CalculateProjectileWithAngle(me, meChild, target, speed, angle, gravity);
        CreateProjectileAttackWithGravity(velocity, speed, attackIndex, gravity);
    }
}

void AttackHelper::CreateProjectileAttackWithGravity(const glm::vec3& speedV3, float vx0, int attackIndex,
                                                     const glm::vec3& gravityDirection) {
    BasePlayerController* mob = _playerController.Get();
    GameObject* model = Model();
    if (!mob || !model) return;
    if (mob->PlayerInfo.CharacterType != CharacterType::Enemy) {
        Log::Error("AttackHelper: only an enemy throws lobs; '", mob->GetGameObject()->Name(), "' is not one");
        return;
    }
    const auto& attacks = mob->PlayerInfo.Attacks;
    // An index out of range is treated like an empty slot: a warning and no lob.
    GameObject* prefab =
        attackIndex >= 0 && attackIndex < static_cast<int>(attacks.size()) ? attacks[attackIndex].Get() : nullptr;
    if (!prefab) {
        Log::Warning("AttackHelper: '", mob->GetGameObject()->Name(), "' has no attack template ", attackIndex);
        return;
    }
    // Position comes from the mob's own object while rotation comes from its model, which may be a
    // separate object.
    GameObject* instance =
        ObjectPool::Current().Spawn(*prefab, mob->GetTransform().Position(), model->GetTransform().Rotation());
    instance->SetName("Attack-Projectile-" + std::string(ToString(mob->PlayerInfo.CharacterType)));
    AttackProjectile* lob = instance->GetComponent<AttackProjectile>();
    if (!lob) {
        Log::Warning("AttackHelper: the template '", prefab->Name(), "' has no AttackProjectile");
        ObjectPool::Current().Despawn(instance);
        return;
    }
    lob->InitAttackProjectile(mob, speedV3, Util::GetLayer(mob->PlayerInfo.CharacterType), vx0, gravityDirection);
}

}  // namespace tavrill
