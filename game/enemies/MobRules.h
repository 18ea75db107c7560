#pragma once

namespace tavrill {

// The rows an enemy kind is made of. Kinds share the state patterns below and
// differ only in these values; a kind's controller holds its row as constants.

// The agent's maximum speed and acceleration while a state runs.
struct MobSpeed {
    float MaxSpeed = 0.0f;
    float Acceleration = 0.0f;
};

// What the physics step does in a state, after the planet's pull.
enum class MobStep {
    Nothing,
    SmoothTurn,        // turn the model toward the target
    MoveAndTurn,       // follow the path and turn the model along it
    MoveWhileDashing,  // follow the path while the kind's dash is on
    MoveOnly,          // follow the path without turning the model
};

struct MobMovementRules {
    MobStep Idle = MobStep::Nothing;
    MobStep Move = MobStep::MoveAndTurn;
    MobStep Attack = MobStep::Nothing;
    float TurnSpeed = 5.0f;             // factor of the turn along the path
    bool FaceHeroWhileChasing = false;  // every frame of the chase also turns the model toward the hero
};

// Waiting: attack a hero that is near, otherwise go chasing (or, for kinds
// rooted to the spot, attack) after some think ticks.
struct MobIdleRules {
    bool AttackWhenNear = true;
    int MoveOnTick = 3;    // 0: never
    int AttackOnTick = 0;  // 0: never
};

// Where a chaser heads on each think tick.
enum class MobChaseStep {
    Refresh,    // the hero's last ground position
    HeroPoint,  // where the hero stands now
    Nothing,    // keeps its path
};

// Chasing the hero.
struct MobChaseRules {
    MobSpeed EnterSpeed;
    bool DashWhileChasing = false;  // the kind's dash flag is on in this state
    bool AttackWhenNear = true;
    int AttackOnTick = 0;  // the think tick that gives up chasing and attacks; 0: never
    MobSpeed ExitSpeed;
    bool HeroPointFirst = false;  // entry first heads for where the hero stands now
    bool RefreshOnEnter = true;
    MobChaseStep EachTick = MobChaseStep::Refresh;
    bool StepOnAttackTick = true;  // the tick that gives up chasing still heads somewhere first
    bool RefreshOnExit = false;
    bool StopAgentOnExit = false;  // exit stops the agent (no movement, no acceleration) instead of ExitSpeed
};

// Dashing at the hero along the path, biting once near.
struct MobDashRules {
    const char* NearClip = nullptr;  // played when the hero is near; none: always dash
    const char* DashClip = "DashAttack";
    MobSpeed DashSpeed;
    bool TurnBeforeDash = false;
    float DashPlaybackSpeed = 1.0f;
    int MaxDashes = 3;                  // dashes that end far from the hero before giving up
    const char* NearClipAlt = nullptr;  // with it, a fair coin picks which near clip plays
    bool ChooseAfterEachDash = false;   // each dash's end counts and chooses anew, near or far
    const char* GiveUpClip = nullptr;   // played after the last dash, until the end event; none: idle at once
    bool EndToMove = false;             // the end event goes back to chasing instead of waiting
    const char* ChoiceLog = nullptr;    // each choice logs this followed by the squared distance
    const char* DashEndEvent = "DashEnd";
    const char* HitEvent = "Bitting";
    const char* EndEvent = "AttackEnd";
};

// Melee strikes in turn while the hero stays close.
struct MobComboRules {
    const char* FirstClip = "AttackLeftState";
    const char* SecondClip = "AttackRightState";
    const char* FirstEndEvent = "LeftSlashEnd";
    const char* SecondEndEvent = "RightSlashEnd";
    const char* HitEvent = "Hitting";
    float LeaveSqrDistance = 5.0f;  // farther than this and the combo ends
};

// Shooting straight bolts on the clip's events: most often one ahead, now and
// then (a roll of `WideFrom` or more out of `RollOutOf`) a slower clip that
// adds bolts to the left, back and right.
struct MobVolleyRules {
    const char* NarrowClip = "Attack1State";
    const char* WideClip = "Attack2State";
    int RollOutOf = 101;
    int WideFrom = 75;
    float WidePlaybackSpeed = 0.25f;
    // The events that fire the bolt of each direction: ahead, left, back, right.
    const char* ShotEvents[4] = {"ProjectileStart", "ProjectileLeft", "ProjectileBack", "ProjectileRight"};
    const char* EndEvent = "ProjectileEnd";
    bool Bouncing = false;
    float ShotSpeed = 10.0f;
};

// A kind's whole row.
struct MobKindRules {
    MobIdleRules Idle;
    MobChaseRules Chase;
    MobMovementRules Movement;
    bool ReactsToHero = false;  // the hero entering the trigger volume starts an attack, leaving it ends one
    int DespawnMultiple = 1;    // times the despawn delay a body stays on the ground
};

}  // namespace tavrill
