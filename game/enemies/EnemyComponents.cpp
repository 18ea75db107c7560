/*
 * Registers the enemy controllers, the posing types and the bestiary gallery with
 * ComponentRegistry, each under a text name with a list of its fields. RegisterEnemyComponents is
 * the one entry point; the helpers it calls sit in an unnamed namespace and cannot be called by
 * name from other files. Enemy kinds go through RegisterKind, which lists the shared fields once
 * and hands back the registration, so that a kind with fields of its own can add them to the
 * chain.
 */
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavAgent.h"
#include "game/characters/PlayerController.h"
#include "game/enemies/AiBloomPlayerController.h"
#include "game/enemies/AiBlossomPlayerController.h"
#include "game/enemies/AiBombPlayerController.h"
#include "game/enemies/AiBurrowPlayerController.h"
#include "game/enemies/AiCactiPlayerController.h"
#include "game/enemies/AiCactusBossPlayerController.h"
#include "game/enemies/AiCatBoltPlayerController.h"
#include "game/enemies/AiDogWowwowPlayerController.h"
#include "game/enemies/AiDragonFirePlayerController.h"
#include "game/enemies/AiDragonInfernoPlayerController.h"
#include "game/enemies/AiGloomPlayerController.h"
#include "game/enemies/AiGolemEarthPlayerController.h"
#include "game/enemies/AiHermitKingPlayerController.h"
#include "game/enemies/AiScorpionPlayerController.h"
#include "game/enemies/AiShellPlayerController.h"
#include "game/enemies/AiSkeletonMagePlayerController.h"
#include "game/enemies/AiSkeletonPlayerController.h"
#include "game/enemies/AiSnakeNagaPlayerController.h"
#include "game/enemies/AiSnakePlayerController.h"
#include "game/enemies/AiSporePlayerController.h"
#include "game/enemies/AiStickmanPlayerController.h"
#include "game/enemies/AiSunfloraPixiePlayerController.h"
#include "game/enemies/AiTrainingDummyPlayerController.h"
#include "game/enemies/AiWarewolfPlayerController.h"
#include "game/enemies/AiWolfPlayerController.h"
#include "game/enemies/AiWormPlayerController.h"
#include "game/enemies/BestiaryGallery.h"
#include "game/enemies/MobPose.h"

namespace tavrill {

namespace {

// The fields every enemy kind shares, under the kind's own type name.
template <class K>
TypeRegistration<K> RegisterKind(const char* name) {
    // Instantiated for each kind, so a field named here must be an accessible member of K, its own
    // or inherited; a name missing from one kind stops the build. The chain is returned for the
    // caller to extend or ignore.
    return ComponentRegistry::Register<K>(name)
        .TAVRILL_FIELD(K, MoveSpeed)
        .TAVRILL_FIELD(K, DungeonMoveSpeed)
        .TAVRILL_FIELD(K, Character)
        .TAVRILL_FIELD(K, Animator)
        .TAVRILL_FIELD(K, PlayerInfo)
        .TAVRILL_FIELD(K, CanvasReferance)
        .TAVRILL_FIELD(K, HitParticleSystem)
        .TAVRILL_FIELD(K, GoldCount)
        .TAVRILL_FIELD(K, GoldAmount)
        .TAVRILL_FIELD(K, Experience)
        .TAVRILL_FIELD(K, TargetIndicator)
        .TAVRILL_FIELD(K, PathAgent);
}

// A new enemy kind needs its header included above and a line here; without the line this code
// does not register its controller.
void RegisterKinds() {
    // The name is plain text beside the type, and the compiler does not check that the two agree.
    // Renaming a class therefore leaves its registered name as it was until the string is changed
    // too.
    RegisterKind<AiSkeletonPlayerController>("AiSkeletonPlayerController");
    RegisterKind<AiWolfPlayerController>("AiWolfPlayerController");
    RegisterKind<AiSkeletonMagePlayerController>("AiSkeletonMagePlayerController");
    RegisterKind<AiCactusBossPlayerController>("AiCactusBossPlayerController");
    RegisterKind<AiDragonInfernoPlayerController>("AiDragonInfernoPlayerController");
    RegisterKind<AiSnakeNagaPlayerController>("AiSnakeNagaPlayerController");
    RegisterKind<AiTrainingDummyPlayerController>("AiTrainingDummyPlayerController");
    RegisterKind<AiWarewolfPlayerController>("AiWarewolfPlayerController");
    RegisterKind<AiDogWowwowPlayerController>("AiDogWowwowPlayerController");
    RegisterKind<AiShellPlayerController>("AiShellPlayerController");
    RegisterKind<AiSnakePlayerController>("AiSnakePlayerController");
    RegisterKind<AiHermitKingPlayerController>("AiHermitKingPlayerController");
    RegisterKind<AiBurrowPlayerController>("AiBurrowPlayerController");
    RegisterKind<AiCactiPlayerController>("AiCactiPlayerController");
    RegisterKind<AiBloomPlayerController>("AiBloomPlayerController");
    RegisterKind<AiBlossomPlayerController>("AiBlossomPlayerController");
    RegisterKind<AiBombPlayerController>("AiBombPlayerController");
    RegisterKind<AiSporePlayerController>("AiSporePlayerController");
    RegisterKind<AiScorpionPlayerController>("AiScorpionPlayerController");
    RegisterKind<AiCatBoltPlayerController>("AiCatBoltPlayerController");
    RegisterKind<AiDragonFirePlayerController>("AiDragonFirePlayerController");
    RegisterKind<AiGloomPlayerController>("AiGloomPlayerController");
    RegisterKind<AiGolemEarthPlayerController>("AiGolemEarthPlayerController");
    RegisterKind<AiSunfloraPixiePlayerController>("AiSunfloraPixiePlayerController");
    RegisterKind<AiWormPlayerController>("AiWormPlayerController");
    // The shared fields come first, from RegisterKind, and the four below are added to the same
    // registration. Moving them into RegisterKind would demand them of all the other kinds as
    // well.
    RegisterKind<AiStickmanPlayerController>("AiStickmanPlayerController")
        .TAVRILL_FIELD(AiStickmanPlayerController, DontUseIdle)
        .TAVRILL_FIELD(AiStickmanPlayerController, AttackDistance)
        .TAVRILL_FIELD(AiStickmanPlayerController, ShowBow)
        .TAVRILL_FIELD(AiStickmanPlayerController, BowModel);
}

void RegisterGallery() {
    using B = BestiaryGallery;
    ComponentRegistry::Register<B>("BestiaryGallery")
        .TAVRILL_FIELD(B, Columns)
        .TAVRILL_FIELD(B, Cell)
        .TAVRILL_FIELD(B, Yaw)
        .TAVRILL_FIELD(B, Labels)
        .TAVRILL_FIELD(B, Pose);
}

void RegisterModels() {
    using J = MobPoseJoint;
    // The joint is the one type here entered with RegisterStruct instead of Register, and it goes
    // in just ahead of MobPose.
    ComponentRegistry::RegisterStruct<J>("MobPoseJoint")
        .TAVRILL_FIELD(J, Part)
        .TAVRILL_FIELD(J, Channel)
        .TAVRILL_FIELD(J, Axis)
        .TAVRILL_FIELD(J, Lift);
    ComponentRegistry::Register<MobPose>("MobPose").TAVRILL_FIELD(MobPose, Animator).TAVRILL_FIELD(MobPose, Joints);
}

}  // namespace

// The helpers run only from here, not at program start, so this code adds none of the enemy types
// to the registry until this has been called.
void RegisterEnemyComponents() {
    RegisterKinds();
    RegisterModels();
    RegisterGallery();
}

}  // namespace tavrill
