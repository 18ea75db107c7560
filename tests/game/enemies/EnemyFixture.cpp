/*
 * Builds the stage for enemy tests: a sphere of dungeon ground, a patch of navigation mesh bent
 * onto it, and pooled enemies set up to chase the hero. The constructor makes the arena that both
 * the patch and the enemies are then tied to. Points are taken relative to a sphere centred on the
 * origin, with the hero at its top, so normalising a position gives the local up direction.
 */
#include "tests/game/enemies/EnemyFixture.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/nav/NavService.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/PlayerController.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/Util.h"
#include "game/world/BaseDungeon.h"
#include "game/world/GravityAttractor.h"

namespace tavrill {

EnemyFixture::EnemyFixture() {
    GameObject* ground = GameObject::Create("TestDungeonGround");
    ground->SetLayer(Layers::DungeonGround);
    ground->AddComponent<SphereCollider>()->SetRadius(kGroundRadius);
    _dungeon = GameObject::Create("TestDungeon")->AddComponent<BaseDungeon>();
    _dungeon->DungeonNo = kDungeonNo;
    Step(0.4);  // the hero samples the dungeon ground
    EXPECT_TRUE(Hero().IsLastGroundPositionSet);
}

// Builds a flat grid over the top of the sphere, bends it onto the surface and turns it into
// place. A size of 30 with cells of 1 gives 31 × 31 vertices and 1800 triangles. The centre must
// not be the origin, since its direction is normalised.
int EnemyFixture::AddNavPatch(const glm::vec3& centre, float size, float cell) {
    // Laid out round the top of the sphere, then turned to `centre`.
    const glm::quat turn = Math::FromToRotation(glm::vec3(0, 1, 0), glm::normalize(centre));
    const int cells = static_cast<int>(std::round(size / cell));
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            // The point starts on the plane touching the top of the sphere and is then pulled in
            // to the radius, so cells far from the centre come out a little smaller.
            glm::vec3 flat(x * cell - 0.5f * size, kGroundRadius, z * cell - 0.5f * size);
            vertices.push_back(turn * (glm::normalize(flat) * kGroundRadius));
        }
    // Vertices were added row by row, with one more per row than there are cells.
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Clockwise seen from above, as the graph wants them.
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            indices.insert(indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    NavGraph graph;
    EXPECT_TRUE(graph.Build(NavMeshSource{vertices, indices}).Ok());
    _graph = Game().engine.Service<NavService>().AddGraph(std::move(graph));
    // The arena holds one graph index, so a later patch takes the place of the earlier one.
    _dungeon->NavMeshGraph = _graph;
    return _graph;
}

BaseMobController& EnemyFixture::SpawnMob(const char* prefab, const glm::vec3& at) {
    GameObject* source = Resources::Get().Load(prefab);
    EXPECT_NE(source, nullptr) << prefab;
    const glm::quat upright = Math::FromToRotation(glm::vec3(0, 1, 0), glm::normalize(at));
    GameObject* instance = ObjectPool::Current().Spawn(*source, at, upright);
    BaseMobController* mob = instance->GetComponent<BaseMobController>();
    EXPECT_NE(mob, nullptr) << prefab << " holds an enemy";
    mob->SetDungeon(_dungeon.Get());
    // The body may come from the pool after a case that raised its health to 1e7, so these values
    // are written at each spawn.
    mob->PlayerInfo.MaxHealth = 50.0f;
    mob->PlayerInfo.HitDamage = 10.0f;
    mob->PlayerInfo.SpawnPoint = at;
    mob->SetPlayerColor(CharacterType::Enemy, GravityAttractor::Instance.Get());
    mob->TargetInfo.SetTarget(Hero().GetGameObject());
    mob->MePlayerController = &Hero();
    // Comes last, when the arena, health, spawn point and target are all in place.
    mob->PlayerSpawned();
    return *mob;
}

// The distance is an arc: divided by the radius it gives the angle from the top, and 0 gives the
// hero's own spot.
glm::vec3 EnemyFixture::FromHero(float metres) const {
    const float angle = metres / kGroundRadius;
    return OnGround(glm::vec3(std::sin(angle), std::cos(angle), 0.0f));
}

// A straight line through space, so slightly shorter than the arc that FromHero lays out.
float EnemyFixture::DistanceToHero(const BaseMobController& mob) const {
    return glm::distance(mob.GetTransform().Position(), Hero().GetTransform().Position());
}

}  // namespace tavrill
