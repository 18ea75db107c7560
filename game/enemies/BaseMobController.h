#pragma once
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/characters/BasePlayerController.h"
#include "game/enemies/MobRules.h"

namespace tavrill {

class BaseDungeon;
class GameController;
class NavAgent;
class PlayerController;

// The gold an enemy leaves where it died; the spawner turns it into pickups.
struct MobGoldDrop {
    int Amount = 0;           // gold of each piece
    int SpawnCount = 0;       // pieces
    int TotalExperience = 0;  // shared by the pieces
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What every enemy shares: its dungeon and that dungeon's navigation graph,
// the movement that follows the agent's path with the body, the think-tick
// interval, contact and melee damage, and the gold it drops when it dies.
class BaseMobController : public BasePlayerController {
public:
    static constexpr int kLayerMask = 0x87000;  // hero, dungeon ground, layer 14 and contact colliders
    static constexpr float kNearSqrDistance = 5.0f;
    static constexpr float kMeleeFinishSqrDistance = 1.0f;

    static inline Event<int> MobDied;  // the dying enemy's dungeon number
    static inline Event<const MobGoldDrop&> GoldDropped;

    int GoldCount = 1;   // pieces dropped at death, before the rank's multiplier
    int GoldAmount = 1;  // gold of each piece, before the rank's multiplier
    int Experience = 1;  // shared by all pieces
    ObjectRef<tavrill::PlayerController> MePlayerController;
    bool DisableTargetIndicator = false;
    ObjectRef<GameObject> TargetIndicator;  // where the hero's target marker sits
    ObjectRef<NavAgent> PathAgent;          // this object's agent when unset
    ObjectRef<BaseDungeon> Dungeon;

    // The enemy belongs to a dungeon and searches only its navigation graph.
    void SetDungeon(BaseDungeon* dungeon);
    void AwakeAi();

    void UpdateAIPathDestination(const glm::vec3& position);
    void UpdateAIPathDestination();
    void SetSpeed(float maxSpeed, float acceleration);
    void SetSpeed(const MobSpeed& speed) { SetSpeed(speed.MaxSpeed, speed.Acceleration); }
    void CacheGraphNodes();
    glm::vec3 GetRandomPosition();
    void OnMeleeAttackAnimationFinished();

    // The hero is within the near distance.
    bool IsHeroNear(float sqrDistance = kNearSqrDistance) const;
    float SqrDistanceToTarget() const;
    // A melee strike: the near target takes melee damage from this enemy.
    void MeleeHit();
    // Jumps to an animation state from its start; a speed below 0 keeps the playback speed.
    void PlayAnimation(const char* state, float speed = -1.0f);
    void SetAnimationSpeed(float speed);
    // Back to the pool after the despawn delay times `multiple`.
    void DespawnAfterDeath(int multiple);

    void PlayerSpawned() override;
    // The rule the hero's target marker follows: an enemy shows it while alive and not hiding it.
    static bool WantsTargetMarker(GameObject& marked);
    int GetLayerMask() override { return kLayerMask; }
    void HandlePlayerDead() override;
    void RespawnPlayer() override;
    virtual void Move();
    virtual void RotateToPath(float speed);
    virtual void OnPhysicsStep() {}
    virtual MobType SetMobType() { return MobType::Normal; }
    // Whether the kind acts on this named event of its clips (OnAnimationEvent's text).
    virtual bool HandlesAnimationEvent(std::string_view /*name*/) { return false; }
    virtual void HandleRespawnAiPlayer() = 0;

    void OnTriggerEnter(Collider& other) override;
    void FixedUpdate() override;
    void OnDestroy() override;

    NavAgent* Agent() const { return PathAgent.Get(); }
    double LastTickTime() const { return _lastTickTime; }

protected:
    // Runs the think tick: true when the kind's states should tick now.
    bool ThinkTickDue();
    // The physics-step movement of one state.
    void Step(MobStep step, bool dashing, float turnSpeed);
    // The character controller of the hero when it is the target.
    BasePlayerController* TargetController() const;

private:
    void ConfigureAgent();
    void InstallTargetMarkerRule();
    void ListenToAnimator();

    ObjectRef<GameController> _gameController;
    std::vector<glm::vec3> _pathBuffer;
    std::vector<int> _graphNodes;  // nodes of the first navigation graph, built on first need
    int _graphNodesOf = -1;        // the graph they belong to; -1: not built
    std::vector<Subscription> _animatorCalls;
};

}  // namespace tavrill
