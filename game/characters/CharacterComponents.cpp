#include "game/characters/CharacterComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "game/characters/AnimationEventListener.h"
#include "game/characters/ArcherPose.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/economy/Cost.h"
#include "game/economy/ResourceObject.h"
#include "game/flow/LevelController.h"
#include "game/world/GravityAttractor.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

template <class V>
V PlayerController::*Own(V BasePlayerController::*member) {
    return static_cast<V PlayerController::*>(member);
}

void RegisterRecords() {
    ComponentRegistry::RegisterEnum<CharacterType>({{"Enemy", CharacterType::Enemy}, {"Me", CharacterType::Me}});
    ComponentRegistry::RegisterEnum<MobType>({{"Normal", MobType::Normal}, {"Boss", MobType::Boss}});
    using I = PlayerInfo;
    ComponentRegistry::RegisterStruct<I>("PlayerInfo")
        .Field("CharacterType", &I::CharacterType)
        .Field("MobType", &I::MobType)
        .Field("HitDamage", &I::HitDamage)
        .Field("Defence", &I::Defence)
        .Field("AttackSpeed", &I::AttackSpeed)
        .Field("MaxHealth", &I::MaxHealth)
        .Field("Health", &I::Health)
        .Field("AxeLevel", &I::AxeLevel)
        .Field("PickaxeLevel", &I::PickaxeLevel)
        .Field("Wood", &I::Wood)
        .Field("Gold", &I::Gold)
        .Field("Stone", &I::Stone)
        .Field("Attacks", &I::Attacks);
}

void RegisterHero() {
    using P = PlayerController;
    ComponentRegistry::Register<P>("PlayerController")
        .Field("MoveSpeed", Own(&BasePlayerController::MoveSpeed))
        .Field("DungeonMoveSpeed", Own(&BasePlayerController::DungeonMoveSpeed))
        .Field("TickTime", Own(&BasePlayerController::TickTime))
        .Field("Character", Own(&BasePlayerController::Character))
        .Field("Animator", Own(&BasePlayerController::Animator))
        .Field("PlayerInfo", Own(&BasePlayerController::PlayerInfo))
        .Field("CanvasReferance", Own(&BasePlayerController::CanvasReferance))
        .Field("AnimationEventListener", Own(&BasePlayerController::AnimationEventListener))
        .Field("HitParticleSystem", Own(&BasePlayerController::HitParticleSystem))
        .Field("CameraRef", &P::CameraRef)
        .Field("DungeonCameraRef", &P::DungeonCameraRef)
        .Field("WoodResourceObjects", &P::WoodResourceObjects)
        .Field("StoneResourceObjects", &P::StoneResourceObjects)
        .Field("GoldResourceObjects", &P::GoldResourceObjects)
        .Field("WoodResourcesTransform", &P::WoodResourcesTransform)
        .Field("StoneResourcesTransform", &P::StoneResourcesTransform)
        .Field("GoldResourcesTransform", &P::GoldResourcesTransform);
    using L = AnimationEventListener;
    ComponentRegistry::Register<L>("AnimationEventListener")
        .Field("Bow", &L::Bow)
        .Field("Axe", &L::Axe)
        .Field("PickAxe", &L::PickAxe)
        .Field("Animator", &L::Animator);
    using A = ArcherPose;
    ComponentRegistry::Register<A>("ArcherPose")
        .Field("Animator", &A::Animator)
        .Field("Body", &A::Body)
        .Field("Head", &A::Head)
        .Field("LeftArm", &A::LeftArm)
        .Field("RightArm", &A::RightArm)
        .Field("LeftLeg", &A::LeftLeg)
        .Field("RightLeg", &A::RightLeg);
}

void RegisterCamera() {
    using C = CameraController;
    ComponentRegistry::Register<C>("CameraController")
        .Field("SmoothTime", &C::SmoothTime)
        .Field("RotationSpeed", &C::RotationSpeed)
        .Field("Camera", &C::Camera)
        .Field("Skybox", &C::Skybox)
        .Field("SkyboxDefaultColor", &C::SkyboxDefaultColor)
        .Field("LevelController", &C::LevelController)
        .Field("SpawnManager", &C::SpawnManager);
}

}  // namespace

void RegisterCharacterComponents() {
    RegisterRecords();
    RegisterHero();
    RegisterCamera();
}

}  // namespace tavrill
