/*
 * Makes the hero, its stats record, its animation helpers and the follow camera known to the
 * component registry by name, field by field. The one public function calls three private helpers
 * in turn, and they run from enums, to the record that holds them, to the component that holds the
 * record. No game logic runs here: each helper only pairs a class with the string name and the
 * members that the registry is to handle.
 */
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

// Level, its points and the key list are not registered, since PlayerController writes them while
// the game runs. The stock and skill values are listed, but LoadStock and SetPlayerLevels
// overwrite them once a user or creative setup is present.
void RegisterRecords() {
    ComponentRegistry::RegisterEnum<CharacterType>({{"Enemy", CharacterType::Enemy}, {"Me", CharacterType::Me}});
    ComponentRegistry::RegisterEnum<MobType>({{"Normal", MobType::Normal}, {"Boss", MobType::Boss}});
    using I = PlayerInfo;
    ComponentRegistry::RegisterStruct<I>("PlayerInfo")
        .TAVRILL_FIELD(I, CharacterType)
        .TAVRILL_FIELD(I, MobType)
        .TAVRILL_FIELD(I, HitDamage)
        .TAVRILL_FIELD(I, Defence)
        .TAVRILL_FIELD(I, AttackSpeed)
        .TAVRILL_FIELD(I, MaxHealth)
        .TAVRILL_FIELD(I, Health)
        .TAVRILL_FIELD(I, AxeLevel)
        .TAVRILL_FIELD(I, PickaxeLevel)
        .TAVRILL_FIELD(I, Wood)
        .TAVRILL_FIELD(I, Gold)
        .TAVRILL_FIELD(I, Stone)
        .TAVRILL_FIELD(I, Attacks);
}

// The three chunk lists and the three carry nodes belong together in pairs: a gather animation
// needs both the list and the node of its resource type, and is skipped when the node is unset.
void RegisterHero() {
    using P = PlayerController;
    ComponentRegistry::Register<P>("PlayerController")
        .TAVRILL_FIELD(P, MoveSpeed)
        .TAVRILL_FIELD(P, DungeonMoveSpeed)
        .TAVRILL_FIELD(P, TickTime)
        .TAVRILL_FIELD(P, Character)
        .TAVRILL_FIELD(P, Animator)
        .TAVRILL_FIELD(P, PlayerInfo)
        .TAVRILL_FIELD(P, CanvasReferance)
        .TAVRILL_FIELD(P, AnimationEventListener)
        .TAVRILL_FIELD(P, HitParticleSystem)
        .TAVRILL_FIELD(P, CameraRef)
        .TAVRILL_FIELD(P, DungeonCameraRef)
        .TAVRILL_FIELD(P, WoodResourceObjects)
        .TAVRILL_FIELD(P, StoneResourceObjects)
        .TAVRILL_FIELD(P, GoldResourceObjects)
        .TAVRILL_FIELD(P, WoodResourcesTransform)
        .TAVRILL_FIELD(P, StoneResourcesTransform)
        .TAVRILL_FIELD(P, GoldResourcesTransform);
    using L = AnimationEventListener;
    ComponentRegistry::Register<L>("AnimationEventListener")
        .TAVRILL_FIELD(L, Bow)
        .TAVRILL_FIELD(L, Axe)
        .TAVRILL_FIELD(L, PickAxe)
        .TAVRILL_FIELD(L, Animator);
    using A = ArcherPose;
    ComponentRegistry::Register<A>("ArcherPose")
        .TAVRILL_FIELD(A, Animator)
        .TAVRILL_FIELD(A, Body)
        .TAVRILL_FIELD(A, Head)
        .TAVRILL_FIELD(A, LeftArm)
        .TAVRILL_FIELD(A, RightArm)
        .TAVRILL_FIELD(A, LeftLeg)
        .TAVRILL_FIELD(A, RightLeg);
}

// CameraReferance is left out on purpose of its use: the anchor sits on the spawned hero, so it is
// picked in code when the level has loaded.
void RegisterCamera() {
    using C = CameraController;
    ComponentRegistry::Register<C>("CameraController")
        .TAVRILL_FIELD(C, SmoothTime)
        .TAVRILL_FIELD(C, RotationSpeed)
        .TAVRILL_FIELD(C, Camera)
        .TAVRILL_FIELD(C, Skybox)
        .TAVRILL_FIELD(C, SkyboxDefaultColor)
        .TAVRILL_FIELD(C, LevelController)
        .TAVRILL_FIELD(C, SpawnManager);
}

}  // namespace

void RegisterCharacterComponents() {
    RegisterRecords();
    RegisterHero();
    RegisterCamera();
}

}  // namespace tavrill
