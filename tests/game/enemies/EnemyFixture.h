#pragma once
#include <glm/vec3.hpp>

#include "engine/core/ObjectRef.h"

#include "tests/game/characters/HeroFixture.h"

namespace tavrill {

class BaseDungeon;
class BaseMobController;
class NavService;

// The hero standing on the test ground sphere, with that ground also
// counting as dungeon ground (so the hero records where it stands) and a
// walkable patch of navigation mesh around a chosen point of it.
class EnemyFixture : public HeroFixture {
public:
    static constexpr int kDungeonNo = 4;

    EnemyFixture();

    // A square patch `size` metres wide lying on the ground round `centre`; returns its graph.
    int AddNavPatch(const glm::vec3& centre, float size, float cell = 1.0f);
    // An enemy of a template ("prefabs/Wolf") taken from the pool and spawned
    // at a ground point as the spawner does it, chasing the hero.
    template <class T>
    T& Spawn(const char* prefab, const glm::vec3& at) {
        return *static_cast<T*>(&SpawnMob(prefab, at));
    }
    BaseMobController& SpawnMob(const char* prefab, const glm::vec3& at);
    // A ground point `metres` from the hero along the ground sphere's +X side.
    glm::vec3 FromHero(float metres) const;
    float DistanceToHero(const BaseMobController& mob) const;

private:
    int _graph = -1;
    ObjectRef<BaseDungeon> _dungeon;  // the patch's arena
};

}  // namespace tavrill
