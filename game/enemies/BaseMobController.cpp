/*
 * Drives an enemy's body along its navigation agent's path, paces its thinking, and turns
 * contacts, swings and death into damage and gold events. AwakeAi sets up the agent and the
 * animator callbacks; RespawnPlayer then starts a life and ends in the kind's own
 * HandleRespawnAiPlayer. After that ThinkTickDue gates decisions, while FixedUpdate applies
 * gravity and calls OnPhysicsStep, from which a kind can use Step to move or turn. Thinking and
 * the physics step both depend on _playing, which RespawnPlayer sets from the game state and
 * HandlePlayerDead clears. Up is the direction from the world origin to the enemy.
 */
#include "game/enemies/BaseMobController.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/GameResources.h"
#include "game/flow/Util.h"
#include "game/ui/TargetIndicator.h"
#include "game/world/BaseDungeon.h"
#include "game/world/GravityAttractor.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

constexpr float kEndReachedDistance = 0.2f;
constexpr float kSlowdownDistance = 0.4f;
constexpr float kMinTickTime = 0.4f;
constexpr float kMaxTickTime = 0.6f;

// Once a registry exists its answer is final, even when it is null; the singleton is asked only
// when there is no registry.
CreativeController* Creative() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) return registry->CreativeController.Get();
    return CreativeController::Instance.Get();
}

}  // namespace

void BaseMobController::AwakeAi() {
    AwakeBase();
    _gameController = GameController::Instance.Get();
    PlayerInfo.MobType = SetMobType();
    DisableTargetIndicator = false;
    // An agent assigned beforehand wins over the one on this object, and it must be settled before
    // ConfigureAgent reads it.
    if (!PathAgent) PathAgent = GetComponent<NavAgent>();
    ConfigureAgent();
    _pathBuffer.clear();
    // Enemies spread their thinking over the frames instead of all thinking at once.
    TickTime = Random::Range(kMinTickTime, kMaxTickTime);
    ListenToAnimator();
}

void BaseMobController::ConfigureAgent() {
    NavAgent* agent = PathAgent.Get();
    if (!agent) return;
    agent->EndReachedDistance = kEndReachedDistance;
    agent->SlowdownDistance = kSlowdownDistance;
    agent->CanRotate = false;
    agent->CanMove = false;  // the body moves; the agent only proposes
    agent->SplitAtPortals = true;
}

// The model's clips call the enemy by name: named moments of an attack, and the end of a melee swing.
void BaseMobController::ListenToAnimator() {
    // Dropping the old subscriptions first keeps a second call from leaving two handlers for one
    // event. The handlers capture this, so OnDestroy clears the list as well.
    _animatorCalls.clear();
    if (!Animator) return;
    _animatorCalls.push_back(
        Animator->On("OnAnimationEvent", [this](const AnimEvent& event) { OnAnimationEvent(event.TextParameter); }));
    _animatorCalls.push_back(
        Animator->On("OnMeleeAttackAnimationFinished", [this](const AnimEvent&) { OnMeleeAttackAnimationFinished(); }));
}

void BaseMobController::OnDestroy() {
    _animatorCalls.clear();
    DestroyBase();
}

void BaseMobController::SetDungeon(BaseDungeon* dungeon) {
    Dungeon.Reset(dungeon);
    if (!dungeon) return;
    // The graph number becomes a single bit, with its low five bits as the shift: graph 2 gives
    // mask 4. Taking the low bits keeps the shift below 32, beyond which it would be undefined.
    if (NavAgent* agent = PathAgent.Get())
        agent->GraphMask = 1u << (static_cast<unsigned>(dungeon->NavMeshGraph) & 31u);
}

void BaseMobController::PlayerSpawned() {
    BasePlayerController::PlayerSpawned();
    DisableTargetIndicator = false;
    InstallTargetMarkerRule();
}

// An object that carries no enemy controller may always be marked; the rule restricts enemies
// alone.
bool BaseMobController::WantsTargetMarker(GameObject& marked) {
    const BaseMobController* mob = marked.GetComponent<BaseMobController>();
    return !mob || (!mob->IsDead && !mob->DisableTargetIndicator);
}

// The level's marker learns from the first enemy it may mark when an enemy hides it.
void BaseMobController::InstallTargetMarkerRule() {
    GameController* game = _gameController ? _gameController.Get() : GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    tavrill::TargetIndicator* marker = spawner ? spawner->TargetIndicator.Get() : nullptr;
    // A rule already installed is left in place, so later enemies change nothing. The rule is
    // static and holds no enemy, so it outlives the one that installed it.
    if (marker && !marker->MarkedIsShown) marker->MarkedIsShown = &BaseMobController::WantsTargetMarker;
}

// Starts a new life on the same object. The kind's hook runs last, so it finds the position,
// velocity, path and tick clock already reset.
void BaseMobController::RespawnPlayer() {
    IsDead = false;
    _playing = _gameController && _gameController->CurrentState() == GameState::Playing;
    GetTransform().SetLocalPosition(PlayerInfo.SpawnPoint);
    if (Rigidbody* body = Body()) body->SetVelocity(glm::vec3(0.0f));
    if (NavAgent* agent = PathAgent.Get()) agent->ClearPath();  // a path from the last life leads nowhere now
    _lastTickTime = -std::numeric_limits<double>::infinity();   // the first think comes at once
    HandleRespawnAiPlayer();
}

// A true result uses up the tick, so a second call in the same frame returns false. With TickTime
// 0.5 and a last tick at 10.0, a call at 10.4 is refused, one at 10.52 passes and the next is due
// at 11.02: lost time is not made up.
bool BaseMobController::ThinkTickDue() {
    if (!_playing) return false;
    const double now = Time::Now();
    if (now - _lastTickTime < TickTime) return false;
    _lastTickTime = now;
    return true;
}

// ---- path following ------------------------------------------------------------

void BaseMobController::UpdateAIPathDestination(const glm::vec3& position) {
    NavAgent* agent = PathAgent.Get();
    // A position within about 0.001 of the world origin counts as unset and leaves the old
    // destination alone.
    if (!agent || glm::dot(position, position) < 1e-6f) return;
    agent->SetDestination(position);
    agent->SearchPath();
}

void BaseMobController::UpdateAIPathDestination() {
    PlayerController* hero = MePlayerController.Get();
    // Until the hero has stood on dungeon ground there is no point to search for, and the current
    // path stays.
    if (!hero || !hero->IsLastGroundPositionSet) return;
    UpdateAIPathDestination(hero->LastDungeonGroundPosition);
}

void BaseMobController::SetSpeed(float maxSpeed, float acceleration) {
    PlayerController* hero = MePlayerController.Get();
    NavAgent* agent = PathAgent.Get();
    // The limits stay as they were while there is no hero with a known ground position.
    if (!agent || !hero || !hero->IsLastGroundPositionSet) return;
    agent->MaxSpeed = maxSpeed;
    agent->MaxAcceleration = acceleration;
}

// Asks the agent where it would go during this step, then pushes the body that way instead of
// placing it there, so collisions and gravity still have their say.
void BaseMobController::Move() {
    NavAgent* agent = PathAgent.Get();
    Rigidbody* body = Body();
    if (!agent || !body || !agent->HasPath()) return;
    bool stale = false;
    agent->GetRemainingPath(_pathBuffer, stale);
    // With fewer than two points there is no segment to follow, and a stale path may no longer
    // lead to the destination.
    if (stale || _pathBuffer.size() < 2) return;
    glm::vec3 nextPosition;
    glm::quat nextRotation;
    agent->MovementUpdate(Time::FixedDeltaTime(), nextPosition, nextRotation);
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 direction = Math::NormalizedOrZero(nextPosition - position);
    // The direction has length one or zero, so the push does not depend on how far away the
    // proposed position is. A MaxSpeed of 2 adds 1 to the speed along the path in each physics
    // step.
    body->AddForce(direction * agent->MaxSpeed * 0.5f, ForceMode::VelocityChange);
    // The body stays where physics put it; the agent takes the turn and counts the points passed.
    agent->FinalizeMovement(position, nextRotation);
}

// Turns the visible model, not the body, toward the first segment of the path while keeping it
// upright on the round world.
void BaseMobController::RotateToPath(float speed) {
    NavAgent* agent = PathAgent.Get();
    if (!agent || !agent->HasPath() || !Character) return;
    bool stale = false;
    agent->GetRemainingPath(_pathBuffer, stale);
    if (stale || _pathBuffer.size() < 2) return;
    const glm::vec3 pathDirection = Math::NormalizedOrZero(_pathBuffer[1] - _pathBuffer[0]);
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 up = Math::NormalizedOrZero(position);
    // Stepping from the position along the path and then removing the part along up leaves the
    // heading flat on the ground. At (0, 10, 0) with path direction (1, 0, 0), q is about (0.1,
    // 0.995, 0); without its up part it normalises to (1, 0, 0).
    const glm::vec3 q = Math::NormalizedOrZero(pathDirection + position);
    const glm::vec3 forward = Math::NormalizedOrZero(q - up * glm::dot(q, up));
    // The vector has length one or zero here, so 0.5 merely tells them apart; zero means the path
    // runs straight up or down and gives no heading.
    if (glm::dot(forward, forward) < 0.5f) return;
    Transform& model = Character->GetTransform();
    // The share of the remaining turn made in this step: 0.02 s times an attack speed of 1 times a
    // speed of 5 gives 0.1, so the turn slows as it nears the heading.
    const float factor = Time::FixedDeltaTime() * PlayerInfo.AttackSpeed * speed;
    model.SetRotation(Math::Slerp(model.Rotation(), Math::LookRotation(forward, up), factor));
}

// Takes the first occupied graph slot and lists its node indices. When no graph is found the
// marker stays -1, so the next request tries again.
void BaseMobController::CacheGraphNodes() {
    _graphNodes.clear();
    _graphNodesOf = -1;
    auto* nav = Engine::Current().FindService<NavService>();
    if (!nav) return;
    for (int index = 0; index < nav->GraphSlots(); ++index) {
        const NavGraph* graph = nav->Graph(index);
        if (!graph) continue;
        _graphNodesOf = index;
        for (int node = 0; node < graph->NodeCount(); ++node) _graphNodes.push_back(node);
        return;
    }
}

// Without a graph or nodes the enemy stays where it is.
glm::vec3 BaseMobController::GetRandomPosition() {
    if (_graphNodesOf < 0) CacheGraphNodes();
    auto* nav = Engine::Current().FindService<NavService>();
    const NavGraph* graph = nav && _graphNodesOf >= 0 ? nav->Graph(_graphNodesOf) : nullptr;
    if (!graph || _graphNodes.empty()) return GetTransform().Position();
    const int node = _graphNodes[Random::Range(0, static_cast<int>(_graphNodes.size()))];
    // The list is built once, so an index is checked against the graph's present size before use.
    if (node >= graph->NodeCount()) return GetTransform().Position();
    return graph->RandomPointOnSurface(node);
}

// ---- the physics step ------------------------------------------------------------

void BaseMobController::FixedUpdate() {
    // Gravity comes before the playing check, so a dead or waiting enemy is still pulled to the
    // ground.
    if (Rigidbody* body = Body())
        if (GravityAttractor* gravity = Gravity()) gravity->AttractMob(*body);
    if (_playing) OnPhysicsStep();
}

// Maps a state's movement rule to actions. The dashing flag matters to MoveWhileDashing alone, and
// turnSpeed to MoveAndTurn alone.
void BaseMobController::Step(MobStep step, bool dashing, float turnSpeed) {
    switch (step) {
        case MobStep::Nothing:
            break;
        case MobStep::SmoothTurn:
            LookAtTarget();
            break;
        case MobStep::MoveAndTurn:
            Move();
            RotateToPath(turnSpeed);
            break;
        case MobStep::MoveWhileDashing:
            if (dashing) Move();
            break;
        case MobStep::MoveOnly:
            Move();
            break;
    }
}

// ---- damage --------------------------------------------------------------------

BasePlayerController* BaseMobController::TargetController() const {
    GameObject* target = TargetInfo.Target.Get();
    return target ? target->GetComponent<BasePlayerController>() : nullptr;
}

float BaseMobController::SqrDistanceToTarget() const {
    GameObject* target = TargetInfo.Target.Get();
    // Infinity makes each distance test fail without a target, so callers need no check of their
    // own.
    if (!target) return std::numeric_limits<float>::infinity();
    const glm::vec3 d = target->GetTransform().Position() - GetTransform().Position();
    return glm::dot(d, d);
}

// Both sides are squared, which saves a root: the default of 5 means a reach of about 2.24 units,
// and a target exactly at the limit is not near.
bool BaseMobController::IsHeroNear(float sqrDistance) const { return SqrDistanceToTarget() < sqrDistance; }

void BaseMobController::MeleeHit() {
    if (!IsHeroNear()) return;
    if (BasePlayerController* hero = TargetController()) hero->PlayerMeleeDamaged(*this);
}

void BaseMobController::PlayAnimation(const char* state, float speed) {
    if (!Animator) return;
    // Zero is a real speed here and is applied; just negative values leave the current one.
    if (speed >= 0.0f) Animator->Speed = speed;
    Animator->Play(state);
}

void BaseMobController::SetAnimationSpeed(float speed) {
    if (Animator) Animator->Speed = speed;
}

// The multiple stretches the shared delay, so 2 keeps the body around for twice DespawnTime.
void BaseMobController::DespawnAfterDeath(int multiple) {
    ObjectPool::Current().Despawn(GetGameObject(), GameResources::DespawnTime * static_cast<float>(multiple));
}

void BaseMobController::OnMeleeAttackAnimationFinished() {
    // Distance is measured again when the swing ends, with a limit of 1 instead of the near limit
    // of 5, so a target that has stepped back escapes this hit.
    if (SqrDistanceToTarget() >= kMeleeFinishSqrDistance) return;
    if (BasePlayerController* hero = TargetController()) hero->PlayerMeleeDamaged(*this);
}

// A character's contact collider touching this enemy hurts that character.
void BaseMobController::OnTriggerEnter(Collider& other) {
    if (IsDead) return;
    GameObject* object = other.GetGameObject();
    if (object->Layer() != Layers::Contact) return;
    // The contact collider sits on a child object, so the search for its character starts at the
    // parent and goes upward.
    Transform* parent = object->GetTransform().Parent();
    BasePlayerController* character =
        parent ? parent->GetGameObject()->GetComponentInParent<BasePlayerController>() : nullptr;
    // The enemy's own contact collider can lead back to this controller, which must not hurt
    // itself.
    if (character && character != this) character->PlayerMeleeDamaged(*this);
}

void BaseMobController::HandlePlayerDead() {
    _playing = false;
    DisableTargetIndicator = true;
    MobGoldDrop drop;
    int multiplier = 1;
    CreativeController* creative = Creative();
    // The creative multiplier is asked first and replaces the rank bonus, even for a boss. With
    // GoldCount 2 and GoldAmount 3, a multiplier of 5 drops 10 pieces of 3, a boss drops 16 pieces
    // of 48 and other ranks drop 2 pieces of 12.
    if (creative && creative->GetGoldMultiplyer(multiplier)) {
        drop.SpawnCount = GoldCount * multiplier;
        drop.Amount = GoldAmount;
    } else if (PlayerInfo.MobType == MobType::Boss) {
        drop.SpawnCount = GoldCount * 8;
        drop.Amount = GoldAmount * 16;
    } else {
        drop.SpawnCount = GoldCount;
        drop.Amount = GoldAmount * 4;
    }
    drop.TotalExperience = Experience;
    drop.Position = GetTransform().Position();
    drop.Rotation = GetTransform().Rotation();
    GoldDropped.Raise(drop);
    // The gold event goes out before the death event, and an enemy without a dungeon reports
    // number 0.
    MobDied.Raise(Dungeon ? Dungeon->DungeonNo : 0);
}

}  // namespace tavrill
