#pragma once
#include "engine/core/ObjectRef.h"

#include "game/flow/GameEnums.h"

namespace tavrill {

class GameObject;

// One enemy of a dungeon: its template, where it stands, and how strong it is.
struct MobInfo {
    ObjectRef<GameObject> Prefab;
    ObjectRef<GameObject> SpawnPoint;
    MobName Name = MobName::Burrow;
    float Power = 1.0f;  // multiplies the enemy's base health and damage
};

}  // namespace tavrill
