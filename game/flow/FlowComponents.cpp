/*
 * Tells the ComponentRegistry the names of the game-flow enums, components and structs, together
 * with the fields that can be set by name. RegisterFlowComponents is the single entry point and
 * runs the three helpers in turn: enums first, then the service registry and its controllers, then
 * the play scene. A member that is not listed here is not registered, so its value has to come
 * from its initializer or from code such as Awake, Start or Init.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/ads/AdvertisementController.h"
#include "game/audio/AudioController.h"
#include "game/audio/VibrationController.h"
#include "game/characters/CameraController.h"
#include "game/creative/CreativeController.h"
#include "game/economy/ChestController.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEnums.h"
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
#include "game/ui/PopupController.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

void RegisterEnums() {
    // Builds the name table from ToString, so the registered names are exactly the spellings in
    // that table, and correcting a spelling there renames the value here too. The loop relies on
    // Ricochet being the first enumerator, Heal the last, and the values between them having no
    // gaps. A power-up added after Heal would be left out, and one added between them without a
    // ToString entry would be registered as "Unknown".
    std::vector<std::pair<std::string, PowerUpType>> powerUps;
    for (int v = static_cast<int>(PowerUpType::Ricochet); v <= static_cast<int>(PowerUpType::Heal); ++v)
        powerUps.emplace_back(std::string(ToString(static_cast<PowerUpType>(v))), static_cast<PowerUpType>(v));
    ComponentRegistry::RegisterEnum<PowerUpType>(std::move(powerUps));
    ComponentRegistry::RegisterEnum<EpisodeType>({{"Normal", EpisodeType::Normal},
                                                  {"Boss", EpisodeType::Boss},
                                                  {"UnlockDungeon", EpisodeType::UnlockDungeon},
                                                  {"Dungeon", EpisodeType::Dungeon}});
    // These names are written out by hand and repeat the ones in ToString(OfferType), so a new
    // offer has to be added in both places.
    ComponentRegistry::RegisterEnum<OfferType>({{"Power", OfferType::Power},
                                                {"Strength", OfferType::Strength},
                                                {"Agility", OfferType::Agility},
                                                {"Heal", OfferType::Heal},
                                                {"WoodCutting", OfferType::WoodCutting},
                                                {"StoneMining", OfferType::StoneMining},
                                                {"WoodToGold", OfferType::WoodToGold},
                                                {"StoneToGold", OfferType::StoneToGold}});
    ComponentRegistry::RegisterEnum<ResourceGetherItemType>(
        {{"Axe", ResourceGetherItemType::Axe}, {"Pickaxe", ResourceGetherItemType::Pickaxe}});
}

void RegisterRegistry() {
    using C = ControllerManager;
    // Lists every service reference that ControllerManager declares. A service added to the header
    // needs a line here as well, or its reference stays unregistered. Instance is absent because
    // it is static and claimed in Awake.
    ComponentRegistry::Register<C>("ControllerManager")
        .TAVRILL_FIELD(C, AnalyticsController)
        .TAVRILL_FIELD(C, FacebookController)
        .TAVRILL_FIELD(C, UserController)
        .TAVRILL_FIELD(C, ConfigController)
        .TAVRILL_FIELD(C, SceneLoadingController)
        .TAVRILL_FIELD(C, AudioController)
        .TAVRILL_FIELD(C, SettingsController)
        .TAVRILL_FIELD(C, PopupController)
        .TAVRILL_FIELD(C, AdvertisementController)
        .TAVRILL_FIELD(C, VibrationController)
        .TAVRILL_FIELD(C, NetworkController)
        .TAVRILL_FIELD(C, QuenloAnalyticsController)
        .TAVRILL_FIELD(C, NotificationController)
        .TAVRILL_FIELD(C, CreativeController)
        .TAVRILL_FIELD(C, ChestController)
        .TAVRILL_FIELD(C, GameConfig)
        .TAVRILL_FIELD(C, EpisodeDataController)
        .TAVRILL_FIELD(C, PrefabManager);
    ComponentRegistry::Register<StarterSceneController>("StarterSceneController");
    ComponentRegistry::Register<SceneLoadingController>("SceneLoadingController")
        .TAVRILL_FIELD(SceneLoadingController, DarkImage);
    // GameConfig is registered without fields although it has three public references, because its
    // Start copies them from the ControllerManager.
    ComponentRegistry::Register<GameConfig>("GameConfig");
    // The time-outs and the segment are not listed either: ConfigController::Init sets them, and
    // would overwrite a value given beforehand.
    ComponentRegistry::Register<ConfigController>("ConfigController");
    ComponentRegistry::Register<SettingsController>("SettingsController");
    using P = PrefabManager;
    ComponentRegistry::Register<P>("PrefabManager")
        .TAVRILL_FIELD(P, PlayerPrefab)
        .TAVRILL_FIELD(P, Mobs)
        .TAVRILL_FIELD(P, BossMobs)
        .TAVRILL_FIELD(P, GenericMobs);
}

void RegisterPlayScene() {
    using G = GameController;
    // The five references are registered with explicit names because their members start with an
    // underscore; the name without it is the registered one, so the member can be renamed without
    // touching the name. The private _userController is left out since Awake fetches it from the
    // registry.
    ComponentRegistry::Register<G>("GameController")
        .TAVRILL_FIELD(G, Level)
        .Field("CreativeController", &G::_creativeController)
        .Field("CameraController", &G::_cameraController)
        .Field("SpawnManager", &G::_spawnManager)
        .Field("LevelController", &G::_levelController)
        .Field("GameplayUI", &G::_gameplayUI);
    ComponentRegistry::Register<LevelController>("LevelController")
        .TAVRILL_FIELD(LevelController, GameplayContainer)
        .TAVRILL_FIELD(LevelController, EpisodeNo);
    // Structs go through RegisterStruct, as they are plain values and not components that can be
    // attached on their own.
    ComponentRegistry::RegisterStruct<PowerUpInfo>("PowerUpInfo")
        .TAVRILL_FIELD(PowerUpInfo, Title)
        .TAVRILL_FIELD(PowerUpInfo, Sprite)
        .TAVRILL_FIELD(PowerUpInfo, Description)
        .TAVRILL_FIELD(PowerUpInfo, Type);
    ComponentRegistry::RegisterStruct<KeyAbGoldCost>("KeyAbGoldCost")
        .TAVRILL_FIELD(KeyAbGoldCost, UnlockEventId)
        .TAVRILL_FIELD(KeyAbGoldCost, GoldAmount);
    using R = GameResources;
    ComponentRegistry::Register<R>("GameResources")
        .TAVRILL_FIELD(R, BlueColor)
        .TAVRILL_FIELD(R, RedColor)
        .TAVRILL_FIELD(R, PowerUpInfos)
        .TAVRILL_FIELD(R, KeyAbGoldCostList);
}

}  // namespace

void RegisterFlowComponents() {
    RegisterEnums();
    RegisterRegistry();
    RegisterPlayScene();
}

}  // namespace tavrill
