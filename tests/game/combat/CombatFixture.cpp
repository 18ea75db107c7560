/*
 * Sets up a headless game for combat tests and gives them fighters, walls, a record of hits and
 * lists of attacks in flight. The constructor starts the game before adding the ground, listening
 * for hits and emptying the spawner's mob list, because that last step goes through
 * GameController. Tests then place objects at points from Ground, step the game and read what was
 * hit or what still flies.
 */
#include "tests/game/combat/CombatFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/AttackDirect.h"
#include "game/combat/AttackProjectile.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

CombatFixture::CombatFixture() : _game(_dir.Path()) {
    _game.Start();
    GameObject* ground = GameObject::Create("TestGround");
    ground->SetLayer(Layers::Land);
    ground->AddComponent<SphereCollider>()->SetRadius(kGroundRadius);
    // The event is static, so a hit on the hero lands in the same record as a hit on a fighter, in
    // order of arrival.
    _hitSubscription = BasePlayerController::PlayerAttackedStatic.Subscribe(
        [this](BasePlayerController* victim, float amount, AttackType) {
            _hits.push_back({victim, amount});
        });
    SetActiveMobs({});
    Step(0.1);
}

// The flat vector is scaled back to the radius, which puts the point on the sphere but a little
// short of the distance asked: ahead 20 gives about (199.0, 0, 19.9).
glm::vec3 CombatFixture::Ground(float ahead, float aside) {
    return glm::normalize(glm::vec3(kGroundRadius, aside, ahead)) * kGroundRadius;
}

Fighter& CombatFixture::AddFighter(CharacterType side, const glm::vec3& at, const glm::vec3& facing) {
    GameObject* root = GameObject::Create(side == CharacterType::Me ? "TestArcher" : "TestEnemy");
    const glm::vec3 up = glm::normalize(at);
    // The ground sphere is centred on the origin, so the normalized position is the local up.
    // Facing is flattened against it to keep the fighter upright; a facing parallel to up would
    // leave no direction to look in.
    root->GetTransform().SetPositionAndRotation(at, Math::LookRotation(Math::ProjectOnPlane(facing, up), up));
    auto* body = root->AddComponent<CapsuleCollider>();
    body->SetRadius(0.4f);
    body->SetHeight(1.6f);
    // Half the height, so the body stands on the ground point instead of being sunk halfway into
    // it.
    body->SetCenter(glm::vec3(0.0f, 0.8f, 0.0f));
    GameObject* model = GameObject::Create("Model", &root->GetTransform());
    Fighter* fighter = root->AddComponent<Fighter>();
    fighter->Character = model;
    fighter->PlayerInfo.HitDamage = 15.0f;
    fighter->PlayerInfo.Attacks = {Resources::Get().Load("prefabs/Arrow"), Resources::Get().Load("prefabs/EnemyLob")};
    fighter->SetPlayerColor(side, nullptr);
    fighter->GameStarted();
    return *fighter;
}

GameObject& CombatFixture::AddWall(const glm::vec3& at) {
    GameObject* wall = GameObject::Create("TestWall");
    const glm::vec3 up = glm::normalize(at);
    wall->GetTransform().SetPositionAndRotation(at,
                                                Math::LookRotation(Math::ProjectOnPlane(glm::vec3(0, 0, 1), up), up));
    wall->SetLayer(Layers::Wall);
    wall->AddComponent<BoxCollider>()->SetSize(glm::vec3(6.0f, 6.0f, 2.0f));
    return *wall;
}

void CombatFixture::SetActiveMobs(const std::vector<Fighter*>& mobs) {
    SpawnManager* spawner = GameController::Instance->SpawnManager();
    // A failed ASSERT leaves this helper alone, not the calling test or constructor.
    ASSERT_NE(spawner, nullptr);
    spawner->ActiveMobList.clear();
    for (Fighter* mob : mobs) spawner->ActiveMobList.emplace_back(mob);
}

namespace {
template <class T>
std::vector<T*> Flying() {
    std::vector<T*> found;
    // Looks at scene roots and not at their children, so an attack parented under another object
    // is not listed.
    for (GameObject* root : SceneManager::GetActiveScene()->RootObjects()) {
        if (!root->ActiveInHierarchy()) continue;
        if (T* attack = root->GetComponent<T>(); attack && attack->IsLaunched()) found.push_back(attack);
    }
    return found;
}
}  // namespace

std::vector<AttackDirect*> CombatFixture::FlyingArrows() const { return Flying<AttackDirect>(); }
std::vector<AttackProjectile*> CombatFixture::FlyingLobs() const { return Flying<AttackProjectile>(); }

}  // namespace tavrill
