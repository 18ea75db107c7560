/*
 * Binds names to the game's enums, structs, component types and members in ComponentRegistry, so
 * that data can refer to them by string. RegisterGameComponents is the entry point and runs the
 * helpers in a fixed order, enums first. The helpers share no state of their own: what they build
 * goes into the registry. A type registered without fields can be named but offers no members to
 * set through its registration. The quoted names are separate from the C++ identifiers, so
 * renaming a member does not rename its key, and changing a key needs the same change in the data.
 */
#include "game/GameComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/ads/AdvertisementController.h"
#include "game/audio/AudioController.h"
#include "game/audio/VibrationController.h"
#include "game/characters/CameraController.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/creative/PowerupUICreative.h"
#include "game/economy/ChestController.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameController.h"
#include "game/flow/GameResources.h"
#include "game/flow/LevelController.h"
#include "game/flow/PrefabManager.h"
#include "game/flow/SceneLoadingController.h"
#include "game/flow/SettingsController.h"
#include "game/flow/StarterSceneController.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/UserController.h"
#include "game/telemetry/AnalyticsController.h"
#include "game/telemetry/FacebookController.h"
#include "game/telemetry/NetworkController.h"
#include "game/telemetry/NotificationController.h"
#include "game/telemetry/QuenloAnalyticsController.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/InterfaceComponents.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PlayerSkillLevelPopup.h"
#include "game/ui/PopupController.h"
#include "game/ui/PowerUpUI.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/Episode.h"
#include "game/world/SpawnManager.h"
#include "game/world/WorldComponents.h"

namespace tavrill {

namespace {

// Each enum is registered as a list of name and value pairs. PowerUpType takes its names from
// ToString; the others have theirs written out, so a new enumerator there needs a new pair here.
void RegisterEnums() {
    std::vector<std::pair<std::string, PowerUpType>> powerUps;
    // Both ends are included: if Ricochet were 1 and Heal 3, the values 1, 2 and 3 would be
    // registered. This relies on the enumerators between them having consecutive values. One
    // placed before Ricochet or after Heal is left out until the bounds are changed, and a gap
    // would pass ToString a value that has no enumerator.
    for (int v = static_cast<int>(PowerUpType::Ricochet); v <= static_cast<int>(PowerUpType::Heal); ++v)
        powerUps.emplace_back(std::string(ToString(static_cast<PowerUpType>(v))), static_cast<PowerUpType>(v));
    ComponentRegistry::RegisterEnum<PowerUpType>(std::move(powerUps));
    ComponentRegistry::RegisterEnum<EpisodeType>({{"Normal", EpisodeType::Normal},
                                                  {"Boss", EpisodeType::Boss},
                                                  {"UnlockDungeon", EpisodeType::UnlockDungeon},
                                                  {"Dungeon", EpisodeType::Dungeon}});
    // This and the next two enums are nested in CreativeController, hence the long qualified
    // names. The strings stand on their own: renaming an enumerator in C++ leaves the data
    // readable as long as its string here stays the same.
    ComponentRegistry::RegisterEnum<CreativeController::GradientMode>(
        {{"Linear", CreativeController::GradientMode::Linear}, {"Radial", CreativeController::GradientMode::Radial}});
    ComponentRegistry::RegisterEnum<CreativeController::TextureWrapMode>(
        {{"Clamp", CreativeController::TextureWrapMode::Clamp},
         {"Repeat", CreativeController::TextureWrapMode::Repeat}});
    ComponentRegistry::RegisterEnum<CreativeController::TextureFilterMode>(
        {{"Point", CreativeController::TextureFilterMode::Point},
         {"Bilinear", CreativeController::TextureFilterMode::Bilinear}});
}

// Covers ControllerManager, which refers to the other controllers, together with the starter
// scene, scene loading, config and prefab types.
void RegisterRegistry() {
    using C = ControllerManager;
    // Many of these members have the same name as a class. Qualified with C, the name means the
    // data member, so &C::UserController is a pointer to member and not a reference to the type.
    // Most of the types with these names are registered only later in this pass, so adding a field
    // does not depend on its namesake being registered first.
    ComponentRegistry::Register<C>("ControllerManager")
        .Field("AnalyticsController", &C::AnalyticsController)
        .Field("FacebookController", &C::FacebookController)
        .Field("UserController", &C::UserController)
        .Field("ConfigController", &C::ConfigController)
        .Field("SceneLoadingController", &C::SceneLoadingController)
        .Field("AudioController", &C::AudioController)
        .Field("SettingsController", &C::SettingsController)
        .Field("PopupController", &C::PopupController)
        .Field("AdvertisementController", &C::AdvertisementController)
        .Field("VibrationController", &C::VibrationController)
        .Field("NetworkController", &C::NetworkController)
        .Field("QuenloAnalyticsController", &C::QuenloAnalyticsController)
        .Field("NotificationController", &C::NotificationController)
        .Field("CreativeController", &C::CreativeController)
        .Field("ChestController", &C::ChestController)
        .Field("GameConfig", &C::GameConfig)
        .Field("EpisodeDataController", &C::EpisodeDataController)
        .Field("PrefabManager", &C::PrefabManager);
    // No fields follow, so the registration supplies just the type's name.
    ComponentRegistry::Register<StarterSceneController>("StarterSceneController");
    ComponentRegistry::Register<SceneLoadingController>("SceneLoadingController")
        .Field("DarkImage", &SceneLoadingController::DarkImage);
    ComponentRegistry::Register<GameConfig>("GameConfig");
    ComponentRegistry::Register<PrefabManager>("PrefabManager")
        .Field("PlayerPrefab", &PrefabManager::PlayerPrefab)
        .Field("Mobs", &PrefabManager::Mobs)
        .Field("BossMobs", &PrefabManager::BossMobs)
        .Field("GenericMobs", &PrefabManager::GenericMobs);
}

// These thirteen types have no registered fields, and each shares its name with a field of
// ControllerManager. To open a member to the data, chain a Field call onto the type's Register
// call, as the other helpers do.
void RegisterServices() {
    ComponentRegistry::Register<UserController>("UserController");
    ComponentRegistry::Register<ConfigController>("ConfigController");
    ComponentRegistry::Register<SettingsController>("SettingsController");
    ComponentRegistry::Register<EpisodeDataController>("EpisodeDataController");
    ComponentRegistry::Register<VibrationController>("VibrationController");
    ComponentRegistry::Register<NetworkController>("NetworkController");
    ComponentRegistry::Register<QuenloAnalyticsController>("QuenloAnalyticsController");
    ComponentRegistry::Register<AdvertisementController>("AdvertisementController");
    ComponentRegistry::Register<AnalyticsController>("AnalyticsController");
    ComponentRegistry::Register<FacebookController>("FacebookController");
    ComponentRegistry::Register<NotificationController>("NotificationController");
    ComponentRegistry::Register<PopupController>("PopupController");
    ComponentRegistry::Register<ChestController>("ChestController");
}

// The five audio sources are plain fields, while the eleven clips are properties with a getter and
// a setter, because their data is text and the member holds a ClipPtr.
void RegisterAudio() {
    using A = AudioController;
    // Gives every entry of the list below the same pair type. The loop runs over a braced list
    // whose element type must be deduced, and bare inner braces would give the compiler nothing to
    // deduce it from.
    auto clip = [](ClipPtr A::*member, const char* name) { return std::pair<ClipPtr A::*, const char*>{member, name}; };
    // Kept in a variable, unlike the other registrations, so that the loop below can go on adding
    // properties to the same component type.
    auto registration = ComponentRegistry::Register<A>("AudioController")
                            .Field("UIAudioSource", &A::UIAudioSource)
                            .Field("GameplayAudioSource", &A::GameplayAudioSource)
                            .Field("MusicAudioSource", &A::MusicAudioSource)
                            .Field("ResourceAudioSource", &A::ResourceAudioSource)
                            .Field("UnlockAudioSource", &A::UnlockAudioSource);
    // Each entry names its clip twice, as member and as string. The two must agree: the compiler
    // does not compare them, and a mismatched pair would load one clip's text into another clip's
    // member.
    for (auto [member, name] :
         {clip(&A::AudioArrowLaunch, "AudioArrowLaunch"), clip(&A::AudioArrowHit, "AudioArrowHit"),
          clip(&A::AudioWalk1, "AudioWalk1"), clip(&A::AudioWalk2, "AudioWalk2"), clip(&A::AudioWood, "AudioWood"),
          clip(&A::AudioStone, "AudioStone"), clip(&A::AudioWaterEnter, "AudioWaterEnter"),
          clip(&A::AudioSwim, "AudioSwim"), clip(&A::AudioUnlock, "AudioUnlock"),
          clip(&A::AudioUnlockLand, "AudioUnlockLand"), clip(&A::AudioClick, "AudioClick")}) {
        // Clips are authored as synthesis text and built when the field is set.
        std::string clipName = name;
        // The property reads and writes text, not the clip itself. For AudioWood the getter
        // returns ClipText("AudioWood"), and the setter calls SetClip with &A::AudioWood, the same
        // name and the new text. Both lambdas capture by value because they are called after the
        // loop's variables are gone.
        registration.Property(
            clipName, [clipName](const A& a) { return a.ClipText(clipName); },
            [member, clipName](A& a, const std::string& text) { a.SetClip(member, clipName, text); });
    }
}

void RegisterCreative() {
    using C = CreativeController;
    // A plain struct, not a component, so it goes through RegisterStruct. It is registered ahead
    // of CreativeController, whose CustomPlayerList comes last in the chain below.
    ComponentRegistry::RegisterStruct<C::PlayerOptions>("PlayerOptions")
        .Field("name", &C::PlayerOptions::name)
        .Field("PlayerPrefab", &C::PlayerOptions::PlayerPrefab);
    // The keys repeat the members' spelling letter for letter, including GoldMultiplyer,
    // EnableGetherUI and Strenght. Correcting the spelling of a string alone would cut it off from
    // data that uses the present one. A member left out of this chain cannot be set by name
    // through this registration.
    ComponentRegistry::Register<C>("CreativeController")
        .Field("EnablePowerUp", &C::EnablePowerUp)
        .Field("SelectedPowerups", &C::SelectedPowerups)
        .Field("EnableArrowOption", &C::EnableArrowOption)
        .Field("RicochetCount", &C::RicochetCount)
        .Field("BouncingCount", &C::BouncingCount)
        .Field("HitCount", &C::HitCount)
        .Field("DespawnOnFinish", &C::DespawnOnFinish)
        .Field("EnableCustomMobDespawn", &C::EnableCustomMobDespawn)
        .Field("CustomMobDespawnTime", &C::CustomMobDespawnTime)
        .Field("EnableCustomEpisode", &C::EnableCustomEpisode)
        .Field("CustomEpisodePrefab", &C::CustomEpisodePrefab)
        .Field("EnableCustomGoldDrop", &C::EnableCustomGoldDrop)
        .Field("GoldMultiplyer", &C::GoldMultiplyer)
        .Field("EnableStartResource", &C::EnableStartResource)
        .Field("GoldCount", &C::GoldCount)
        .Field("WoodCount", &C::WoodCount)
        .Field("StoneCount", &C::StoneCount)
        .Field("EnableCustomCameraFollow", &C::EnableCustomCameraFollow)
        .Field("SmoothTime", &C::SmoothTime)
        .Field("RotationSpeed", &C::RotationSpeed)
        .Field("EnableJoystick", &C::EnableJoystick)
        .Field("EnablePowerupPopup", &C::EnablePowerupPopup)
        .Field("EnableSinglePowerupPopup", &C::EnableSinglePowerupPopup)
        .Field("EnableLevelProgressbar", &C::EnableLevelProgressbar)
        .Field("EnableResources", &C::EnableResources)
        .Field("EnableBuildingUI", &C::EnableBuildingUI)
        .Field("EnableGetherUI", &C::EnableGetherUI)
        .Field("EnableConsumeUI", &C::EnableConsumeUI)
        .Field("EnableMobHealthBars", &C::EnableMobHealthBars)
        .Field("EnablePlayerHealthBar", &C::EnablePlayerHealthBar)
        .Field("EnableSettingsButton", &C::EnableSettingsButton)
        .Field("EnableResourceGetherItemLevelPanel", &C::EnableResourceGetherItemLevelPanel)
        .Field("EnableSkillGainUI", &C::EnableSkillGainUI)
        .Field("EnableSkyboxColor", &C::EnableSkyboxColor)
        .Field("SelectedGradientMode", &C::SelectedGradientMode)
        .Field("WrapMode", &C::WrapMode)
        .Field("FilterMode", &C::FilterMode)
        .Field("EnableCustomSkillOptions", &C::EnableCustomSkillOptions)
        .Field("Strenght", &C::Strenght)
        .Field("Power", &C::Power)
        .Field("Agility", &C::Agility)
        .Field("WoodCuttingLevel", &C::WoodCuttingLevel)
        .Field("StoneMiningLevel", &C::StoneMiningLevel)
        .Field("EnableCustomHitCount", &C::EnableCustomHitCount)
        .Field("TreeHitCount", &C::TreeHitCount)
        .Field("StoneHitCount", &C::StoneHitCount)
        .Field("GoldHitCount", &C::GoldHitCount)
        .Field("EnablePlayerArrowSpeed", &C::EnablePlayerArrowSpeed)
        .Field("PlayerArrowSpeed", &C::PlayerArrowSpeed)
        .Field("EnableMobAttackSpeed", &C::EnableMobAttackSpeed)
        .Field("MobDirectAttackSpeed", &C::MobDirectAttackSpeed)
        .Field("EnableMobTrajectoryAttackSpeed", &C::EnableMobTrajectoryAttackSpeed)
        .Field("MobTrajectoryAttackSpeed", &C::MobTrajectoryAttackSpeed)
        .Field("EnablePlayerArrowLifespan", &C::EnablePlayerArrowLifespan)
        .Field("PlayerArrowLifespan", &C::PlayerArrowLifespan)
        .Field("EnableMobAttackLifespan", &C::EnableMobAttackLifespan)
        .Field("MobAttackLifespan", &C::MobAttackLifespan)
        .Field("EnableMobTrajectoryAttackLifespan", &C::EnableMobTrajectoryAttackLifespan)
        .Field("MobTrajectoryAttackLifespan", &C::MobTrajectoryAttackLifespan)
        .Field("EnableEndGamePageDelay", &C::EnableEndGamePageDelay)
        .Field("EndGamePageDelay", &C::EndGamePageDelay)
        .Field("EnableCustomColors", &C::EnableCustomColors)
        .Field("BlueColor", &C::BlueColor)
        .Field("RedColor", &C::RedColor)
        .Field("EnableCustomScale", &C::EnableCustomScale)
        .Field("PlayerScaleMultiplyer", &C::PlayerScaleMultiplyer)
        .Field("MobScaleMultiplyer", &C::MobScaleMultiplyer)
        .Field("EnableSharkAnimation", &C::EnableSharkAnimation)
        .Field("SharkAnimationMirrored", &C::SharkAnimationMirrored)
        .Field("EnableCustomPlayerPrefab", &C::EnableCustomPlayerPrefab)
        .Field("CustomPlayerIndex", &C::CustomPlayerIndex)
        .Field("CustomPlayerList", &C::CustomPlayerList);
    ComponentRegistry::Register<PowerupUICreative>("PowerupUICreative");
}

void RegisterPlayScene() {
    using G = GameController;
    // Here the keys differ from the members: the data's "SpawnManager" goes to _spawnManager, for
    // instance. Only Level has the same name on both sides.
    ComponentRegistry::Register<G>("GameController")
        .Field("Level", &G::Level)
        .Field("CreativeController", &G::_creativeController)
        .Field("CameraController", &G::_cameraController)
        .Field("SpawnManager", &G::_spawnManager)
        .Field("LevelController", &G::_levelController)
        .Field("GameplayUI", &G::_gameplayUI);
    // EpisodeNo is also a key of the episode types below. That is no clash, since a field is added
    // to the registration of one type.
    ComponentRegistry::Register<LevelController>("LevelController")
        .Field("GameplayContainer", &LevelController::GameplayContainer)
        .Field("EpisodeNo", &LevelController::EpisodeNo);
    // PowerUpInfo and KeyAbGoldCost describe entries of the GameResources lists, so they are
    // registered just before it.
    ComponentRegistry::RegisterStruct<PowerUpInfo>("PowerUpInfo")
        .Field("Title", &PowerUpInfo::Title)
        .Field("Sprite", &PowerUpInfo::Sprite)
        .Field("Type", &PowerUpInfo::Type);
    ComponentRegistry::RegisterStruct<KeyAbGoldCost>("KeyAbGoldCost")
        .Field("UnlockEventId", &KeyAbGoldCost::UnlockEventId)
        .Field("GoldAmount", &KeyAbGoldCost::GoldAmount);
    // BlueColor and RedColor are also keys of CreativeController; these are separate members with
    // values of their own.
    ComponentRegistry::Register<GameResources>("GameResources")
        .Field("BlueColor", &GameResources::BlueColor)
        .Field("RedColor", &GameResources::RedColor)
        .Field("PowerUpInfos", &GameResources::PowerUpInfos)
        .Field("KeyAbGoldCostList", &GameResources::KeyAbGoldCostList);
    // From here to the end of the function the types are registered by name alone, without fields.
    ComponentRegistry::Register<SpawnManager>("SpawnManager");
    ComponentRegistry::Register<PlayerController>("PlayerController");
    ComponentRegistry::Register<GameplayUI>("GameplayUI");
    ComponentRegistry::Register<PowerUpUI>("PowerUpUI");
    ComponentRegistry::Register<PausePopup>("PausePopup");
    ComponentRegistry::Register<PlayerSkillLevelPopup>("PlayerSkillLevelPopup");
}

// Shared by Episode and DungeonEpisode so that both offer the same three keys. E must have all
// three members, or the instantiation does not compile.
template <class E>
void RegisterEpisode(const char* name) {
    // When a member is inherited, &E::EpisodeNo has the type int Base::* rather than int E::*. The
    // cast turns it into a pointer to a member of E, the class being registered. It also fixes the
    // value type: if WorldSize became an int, this would stop compiling.
    ComponentRegistry::Register<E>(name)
        .Field("EpisodeNo", static_cast<int E::*>(&E::EpisodeNo))
        .Field("DungeonEpisodeNo", static_cast<int E::*>(&E::DungeonEpisodeNo))
        .Field("WorldSize", static_cast<float E::*>(&E::WorldSize));
}

}  // namespace

// GameBoot::Start calls this after RegisterEngineComponents and before it installs the scene
// loader, so the names are in place before scenes are loaded through it.
void RegisterGameComponents() {
    RegisterEnums();
    RegisterRegistry();
    RegisterServices();
    RegisterAudio();
    RegisterCreative();
    RegisterPlayScene();
    // The string is passed separately because a template cannot obtain a type's name in a portable
    // spelling; it must match the name used in the data.
    RegisterEpisode<Episode>("Episode");
    RegisterEpisode<DungeonEpisode>("DungeonEpisode");
    RegisterCharacterComponents();
    RegisterWorldComponents();
    RegisterInterfaceComponents();
}

}  // namespace tavrill
