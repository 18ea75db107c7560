#pragma once
#include "game/enemies/MobRules.h"

namespace tavrill {

// The axes of the enemy's body a shot is aimed along; left is −right.
enum class MobAxis { Forward, Back, Left, Right, Up };

// Which attack builder a shot calls.
enum class MobShotKind {
    None,
    Bolt,      // one straight bolt
    Pair,      // two parallel bolts, apart along `Side`
    Cross,     // two bolts turned 45° either way about `Side`
    Lob,       // one lob that lands on the hero
    CrossLob,  // three lobs: 45° either way, then straight at the hero
};

struct MobShot {
    MobShotKind Kind = MobShotKind::None;
    MobAxis Direction = MobAxis::Forward;  // straight shots: the flight direction
    MobAxis Side = MobAxis::Left;          // pair: the side; cross: the axis turned about
    bool Bouncing = false;
    float Speed = 10.0f;
    bool LaunchFromModel = true;  // lobs: the model is named as launch point (the body otherwise)
    int AttackIndex = 0;          // lobs: the attack template
};

// What one animation event of the attack does, in this order.
struct MobShotCue {
    const char* Event = nullptr;
    bool TurnFirst = false;      // face the hero at once
    const char* Play = nullptr;  // jump to this clip
    MobShot Shots[4] = {};
    float IdleAfterSeconds = 0.0f;  // then wait this long and go idle if still alive; 0: stay
};

// Standing and shooting on the clip's events: one clip (or, on a roll of
// `RareFrom` or more out of `RollOutOf`, another), cues for its events, and
// the event that ends the attack.
struct MobShotRules {
    const char* Clip = "AttackState";
    const char* RareClip = nullptr;
    int RollOutOf = 100;
    int RareFrom = 100;
    bool TurnOnEnter = false;
    bool ChaseOnEnter = false;  // set the speed below and chase the hero's ground position
    MobSpeed ChaseSpeed{};
    MobShotCue Cues[3] = {};
    const char* EndEvent = "AttackEnd";  // none: only a cue ends the attack
    bool StopAgentOnExit = false;        // the agent's speed and acceleration to 0 on leaving
};

}  // namespace tavrill
