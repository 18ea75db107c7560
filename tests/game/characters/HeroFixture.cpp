/*
 * Builds the world that the hero tests share and gives them helpers to fill it. The constructor
 * starts the game, adds the test ground, takes or spawns one hero, stands it on top of the sphere
 * and hands it a joystick, then lets half a second pass. The placing helpers expect points on that
 * sphere, which OnGround and AheadOfHero supply, and they treat the direction from the world
 * origin to such a point as up.
 */
#include "tests/game/characters/HeroFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BaseResource.h"
#include "game/economy/Tree.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

HeroFixture::HeroFixture() : _game(_dir.Path()) {
    _game.Start();
    GameObject* ground = GameObject::Create("TestGround");
    ground->SetLayer(Layers::Land);
    ground->AddComponent<SphereCollider>()->SetRadius(kGroundRadius);

    SpawnManager* spawner = GameController::Instance->SpawnManager();
    // A hero the scene already holds is reused; one is spawned only when there is none, and both
    // end up in the same pose below.
    _hero = spawner->InstantiatedPlayer.Get();
    if (!_hero) _hero = spawner->SpawnPlayer(OnGround(glm::vec3(0, 1, 0)), 2.0f);
    EXPECT_NE(_hero, nullptr) << "the play scene spawns the hero";
    _hero->GetTransform().SetPosition(OnGround(glm::vec3(0, 1, 0)));
    // The identity rotation fits only because the hero stands at (0, 200, 0), where the outward
    // radius is the world's y axis.
    _hero->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    // A joystick of our own, steered by the keys, so the HUD's layout does not matter.
    GameObject* stick = GameObject::Create("TestJoystick");
    _joystick = stick->AddComponent<VirtualJoystick>();
    _joystick->DragArea = ScreenRect{};
    _hero->SetJoystick(_joystick);
    Step(0.5);
}

// The direction may have any length except zero, which has no direction to normalise: (1, 1, 0)
// becomes about (141.4, 141.4, 0).
glm::vec3 HeroFixture::OnGround(const glm::vec3& direction) { return glm::normalize(direction) * kGroundRadius; }

glm::vec3 HeroFixture::AheadOfHero(float metres) const {
    const Transform& t = _hero->GetTransform();
    // The step is taken along the tangent and then pulled back onto the sphere, so the distance
    // along the ground is slightly shorter: 30 becomes about 29.8.
    return OnGround(t.Position() + t.Forward() * metres);
}

Tree& HeroFixture::PlantTree(const glm::vec3& at, float radius) {
    GameObject* node = GameObject::Create("TestTree");
    node->GetTransform().SetPosition(at);
    node->SetLayer(Layers::ResourceNode);
    auto* trigger = node->AddComponent<SphereCollider>();
    trigger->SetRadius(radius);
    trigger->SetTrigger(true);
    Tree* tree = node->AddComponent<Tree>();
    tree->Collider = trigger;
    return *tree;
}

BaseResource& HeroFixture::PlaceNode(const char* prefab, const glm::vec3& at) {
    GameObject* node = Resources::Get().Instantiate(prefab);
    EXPECT_NE(node, nullptr) << prefab;
    node->GetTransform().SetPosition(at);
    node->GetTransform().SetRotation(Math::FromToRotation(glm::vec3(0, 1, 0), glm::normalize(at)));
    node->SetActive(true);
    BaseResource* resource = node->GetComponent<BaseResource>();
    EXPECT_NE(resource, nullptr) << prefab << " holds a resource node";
    return *resource;
}

UnlockEvent& HeroFixture::PlaceUnlockEvent(const glm::vec3& at, int gold, int wood, int stone, bool onGround) {
    GameObject* spot = GameObject::Create("TestUnlockEvent");
    // With a trigger radius of 1.5, a lift of 1.7 leaves a gap of 0.2 above the ground.
    spot->GetTransform().SetPosition(onGround ? at : at + glm::normalize(at) * 1.7f);
    auto* trigger = spot->AddComponent<SphereCollider>();
    trigger->SetRadius(1.5f);
    trigger->SetTrigger(true);
    GameObject* target = GameObject::Create("Target", &spot->GetTransform());
    auto* unlockEvent = spot->AddComponent<UnlockEvent>();
    unlockEvent->Id = 900;
    // Cost takes stone before wood, the reverse of this method's parameters.
    unlockEvent->UnlockCost = Cost{gold, stone, wood, 0};
    unlockEvent->ResourceTargetTransform = target;
    return *unlockEvent;
}

void HeroFixture::HoldKey(bool down, Key key) {
    Input& input = Input::Current();
    if (down)
        input.InjectKeyDown(key);
    else
        input.InjectKeyUp(key);
}

}  // namespace tavrill
