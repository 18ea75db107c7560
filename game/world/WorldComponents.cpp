/*
 * Enters the world's components, structs and enums into ComponentRegistry under text names, each
 * with the fields the registry may reach. RegisterWorldComponents is the single entry point and
 * calls the local helpers in turn, one per group of types. A public member in a header is not
 * registered by itself: it needs its own entry in the type's chain. State that changes during play
 * is deliberately kept apart in several types, such as UnlockEvent and SpawnManager. The includes
 * supply full definitions of classes that the component headers merely forward-declare.
 */
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/economy/BaseBuilding.h"
#include "game/ui/CostUI.h"
#include "game/ui/TargetIndicator.h"
#include "game/world/ArenaGround.h"
#include "game/world/BaseDungeon.h"
#include "game/world/CreativeDungeon.h"
#include "game/world/CreativeUnlockDungeon.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/DungeonEvent.h"
#include "game/world/DungeonGate.h"
#include "game/world/DungeonGateCreative.h"
#include "game/world/DungeonGateOutsideEventListener.h"
#include "game/world/DungeonGold.h"
#include "game/world/DungeonWave.h"
#include "game/world/Episode.h"
#include "game/world/GravityAttractor.h"
#include "game/world/Land.h"
#include "game/world/LandSurface.h"
#include "game/world/PlanetPath.h"
#include "game/world/PropModel.h"
#include "game/world/SeaSurface.h"
#include "game/world/SpawnManager.h"
#include "game/world/SpawnPosition.h"
#include "game/world/TeleportGate.h"
#include "game/world/TeleportGateGold.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

// The short aliases in these helpers are local to their function; G, for example, means
// DungeonGold in one and DungeonGateCreative in another.
void RegisterPlanet() {
    using E = Episode;
    ComponentRegistry::Register<E>("Episode")
        .TAVRILL_FIELD(E, EpisodeNo)
        .TAVRILL_FIELD(E, DungeonEpisodeNo)
        .TAVRILL_FIELD(E, WorldSize)
        .TAVRILL_FIELD(E, EpisodeCollider)
        .TAVRILL_FIELD(E, SeaCollider)
        .TAVRILL_FIELD(E, Dungeons)
        .TAVRILL_FIELD(E, Lands)
        .TAVRILL_FIELD(E, Buildings)
        .TAVRILL_FIELD(E, UnlockEvents)
        .TAVRILL_FIELD(E, TeleportGates)
        .TAVRILL_FIELD(E, GoldTeleportGates)
        .TAVRILL_FIELD(E, Sea)
        .TAVRILL_FIELD(E, SeaMaterialDefaultColor);
    using D = DungeonEpisode;
    // Repeats EpisodeNo, DungeonEpisodeNo, WorldSize and EpisodeCollider from the Episode chain. A
    // new field wanted on both kinds has to be added to both chains.
    ComponentRegistry::Register<D>("DungeonEpisode")
        .TAVRILL_FIELD(D, EpisodeNo)
        .TAVRILL_FIELD(D, DungeonEpisodeNo)
        .TAVRILL_FIELD(D, WorldSize)
        .TAVRILL_FIELD(D, EpisodeCollider)
        .TAVRILL_FIELD(D, DungeonList);
    ComponentRegistry::Register<GravityAttractor>("GravityAttractor")
        .TAVRILL_FIELD(GravityAttractor, World)
        .TAVRILL_FIELD(GravityAttractor, Gravity)
        .TAVRILL_FIELD(GravityAttractor, MobGravity)
        .TAVRILL_FIELD(GravityAttractor, ProjectileGravity)
        .TAVRILL_FIELD(GravityAttractor, DirectGravity);
    // TeleportGateGold and UnlockEvent are members of Land here, named like their classes. Both
    // classes are registered later, so a component may refer to one that has no entry yet.
    ComponentRegistry::Register<Land>("Land")
        .TAVRILL_FIELD(Land, SpawnPoint)
        .TAVRILL_FIELD(Land, TeleportGateGold)
        .TAVRILL_FIELD(Land, LandNo)
        .TAVRILL_FIELD(Land, UnlockEvent);
    // Renderer may be left unset, since Awake then looks for one on the marker's own object.
    ComponentRegistry::Register<SpawnPosition>("SpawnPosition").TAVRILL_FIELD(SpawnPosition, Renderer);
    // Covers the setup only. PaidCost is left out because Awake resets it, and Unlocked because
    // Refresh derives it from the payment. Id has to be set for each event, as it is matched
    // against the key-to-gold records and keys the saved progress. KeepCostShown is not registered
    // either, so it keeps its default until code changes it.
    ComponentRegistry::Register<UnlockEvent>("UnlockEvent")
        .TAVRILL_FIELD(UnlockEvent, Id)
        .TAVRILL_FIELD(UnlockEvent, ForceShowUnlockEvent)
        .TAVRILL_FIELD(UnlockEvent, NextUnlockEvents)
        .TAVRILL_FIELD(UnlockEvent, UnlockCost)
        .TAVRILL_FIELD(UnlockEvent, ResourceTargetTransform)
        .TAVRILL_FIELD(UnlockEvent, Canvas)
        .TAVRILL_FIELD(UnlockEvent, CanvasGroup)
        .TAVRILL_FIELD(UnlockEvent, CostUI)
        .TAVRILL_FIELD(UnlockEvent, RendererObject);
}

// Gives enum values their text names. Keep it ahead of the types whose fields hold these enums,
// such as TeleportGate with its TeleportGateType.
void RegisterDungeonEnums() {
    std::vector<std::pair<std::string, MobName>> mobs;
    // Walks the numeric values from Burrow to SunfloraPixie, both included, so the enum must have
    // no gaps between them. An enemy added inside that range is picked up without a change here;
    // one added after SunfloraPixie is not until the bound moves.
    for (int v = static_cast<int>(MobName::Burrow); v <= static_cast<int>(MobName::SunfloraPixie); ++v)
        mobs.emplace_back(std::string(ToString(static_cast<MobName>(v))), static_cast<MobName>(v));
    // These two are added by hand instead of through the range. If the range were widened to take
    // them in, they would be listed twice.
    for (MobName v : {MobName::StickmanOne, MobName::StickmanTwo}) mobs.emplace_back(std::string(ToString(v)), v);
    // The list is handed over by move, so mobs must not be used after this line.
    ComponentRegistry::RegisterEnum<MobName>(std::move(mobs));
    // Unlike the enemies, these names are typed out, so a new gate type needs its own pair here.
    // TeleportGate loads a planet for Episode and a dungeon episode for the other value.
    ComponentRegistry::RegisterEnum<TeleportGateType>(
        {{"DungeonEpisode", TeleportGateType::DungeonEpisode}, {"Episode", TeleportGateType::Episode}});
}

void RegisterDungeons() {
    // Comes first so that the enum names exist before the structs and components below are
    // described.
    RegisterDungeonEnums();
    // A plain struct rather than a component, hence RegisterStruct. It is entered before Dungeon,
    // whose chain includes MobInfos.
    ComponentRegistry::RegisterStruct<MobInfo>("MobInfo")
        .TAVRILL_FIELD(MobInfo, Prefab)
        .TAVRILL_FIELD(MobInfo, SpawnPoint)
        .TAVRILL_FIELD(MobInfo, Name)
        .TAVRILL_FIELD(MobInfo, Power);
    // The dungeon kinds each spell out PlayerSpawnPoint and DungeonEpisodeNo in their own chain,
    // here and in the wave and creative helpers. A field meant for every kind therefore has to be
    // added to each of the five chains.
    ComponentRegistry::Register<Dungeon>("Dungeon")
        .TAVRILL_FIELD(Dungeon, PlayerSpawnPoint)
        .TAVRILL_FIELD(Dungeon, DungeonEpisodeNo)
        .TAVRILL_FIELD(Dungeon, DungeonNo)
        .TAVRILL_FIELD(Dungeon, MobInfos)
        .TAVRILL_FIELD(Dungeon, DungeonGateStart)
        .TAVRILL_FIELD(Dungeon, DungeonGateEnd);
    // ParticleSystem, BoxCollider and Animator are member names here; being qualified by
    // DungeonGate, they do not clash with classes of the same name.
    ComponentRegistry::Register<DungeonGate>("DungeonGate")
        .TAVRILL_FIELD(DungeonGate, ParticleSystem)
        .TAVRILL_FIELD(DungeonGate, DungeonNoText)
        .TAVRILL_FIELD(DungeonGate, OutsideEventListener)
        .TAVRILL_FIELD(DungeonGate, BoxCollider)
        .TAVRILL_FIELD(DungeonGate, Animator)
        .TAVRILL_FIELD(DungeonGate, DoorTravel)
        .TAVRILL_FIELD(DungeonGate, DoorSeconds);
    // Entered ahead of ArenaGround, which has the Obstacles field, in the same inner-before-outer
    // order as the other structs.
    ComponentRegistry::RegisterStruct<ArenaObstacle>("ArenaObstacle")
        .TAVRILL_FIELD(ArenaObstacle, Bearing)
        .TAVRILL_FIELD(ArenaObstacle, Distance)
        .TAVRILL_FIELD(ArenaObstacle, Radius);
    using A = ArenaGround;
    ComponentRegistry::Register<A>("ArenaGround")
        .TAVRILL_FIELD(A, SphereRadius)
        .TAVRILL_FIELD(A, AngularSize)
        .TAVRILL_FIELD(A, Height)
        .TAVRILL_FIELD(A, WallHeight)
        .TAVRILL_FIELD(A, WallThickness)
        .TAVRILL_FIELD(A, WallSegments)
        .TAVRILL_FIELD(A, Openings)
        .TAVRILL_FIELD(A, OpeningWidth)
        .TAVRILL_FIELD(A, Obstacles)
        .TAVRILL_FIELD(A, Color)
        .TAVRILL_FIELD(A, WallColor);
    // This type and DungeonEvent have no registered fields, so their entries tie the class to its
    // name and nothing more.
    ComponentRegistry::Register<DungeonGateOutsideEventListener>("DungeonGateOutsideEventListener");
    ComponentRegistry::Register<DungeonEvent>("DungeonEvent");
    // All the public data members of the gate are listed. The entry time, the teleport flag and
    // the cached references are private and are set while the game runs.
    ComponentRegistry::Register<TeleportGate>("TeleportGate")
        .TAVRILL_FIELD(TeleportGate, WaitTime)
        .TAVRILL_FIELD(TeleportGate, EpisodeNo)
        .TAVRILL_FIELD(TeleportGate, DungeonEpisodeNo)
        .TAVRILL_FIELD(TeleportGate, TeleportGateType)
        .TAVRILL_FIELD(TeleportGate, LandPosition)
        .TAVRILL_FIELD(TeleportGate, KeyImageCanvas)
        .TAVRILL_FIELD(TeleportGate, TeleportGateRay)
        .TAVRILL_FIELD(TeleportGate, KeyImage);
}

// Works from the inside out: the enemy entry, then the wave, then the dungeon that has the waves.
// The gold dungeon follows with its own wave struct and its gate.
void RegisterWaveDungeons() {
    using WM = DungeonWave::WaveMobInfo;
    // The members name and Name are distinct and differ only in case, so a change of case in
    // either entry would pick the other one.
    ComponentRegistry::RegisterStruct<WM>("WaveMobInfo")
        .TAVRILL_FIELD(WM, name)
        .TAVRILL_FIELD(WM, Prefab)
        .TAVRILL_FIELD(WM, Name)
        .TAVRILL_FIELD(WM, Power);
    using WI = DungeonWave::WaveInfo;
    ComponentRegistry::RegisterStruct<WI>("WaveInfo")
        .TAVRILL_FIELD(WI, name)
        .TAVRILL_FIELD(WI, Index)
        .TAVRILL_FIELD(WI, WaveTime)
        .TAVRILL_FIELD(WI, MobInfos);
    using W = DungeonWave;
    ComponentRegistry::Register<W>("DungeonWave")
        .TAVRILL_FIELD(W, PlayerSpawnPoint)
        .TAVRILL_FIELD(W, DungeonEpisodeNo)
        .TAVRILL_FIELD(W, DungeonNo)
        .TAVRILL_FIELD(W, DungeonGateStart)
        .TAVRILL_FIELD(W, DungeonGateEnd)
        .TAVRILL_FIELD(W, WaveInfos)
        .TAVRILL_FIELD(W, SpawnPoints);
    using GW = DungeonGold::WaveInfo;
    // DungeonWave and DungeonGold both have a nested struct called WaveInfo. Registered names
    // carry no enclosing class, so this one is entered as GoldWaveInfo to keep the two apart.
    ComponentRegistry::RegisterStruct<GW>("GoldWaveInfo")
        .TAVRILL_FIELD(GW, WaveWaitTime)
        .TAVRILL_FIELD(GW, WaveMobCount)
        .TAVRILL_FIELD(GW, SelectableMobs);
    using G = DungeonGold;
    ComponentRegistry::Register<G>("DungeonGold")
        .TAVRILL_FIELD(G, PlayerSpawnPoint)
        .TAVRILL_FIELD(G, DungeonEpisodeNo)
        .TAVRILL_FIELD(G, DungeonNo)
        .TAVRILL_FIELD(G, Wave)
        .TAVRILL_FIELD(G, SpawnPoints)
        .TAVRILL_FIELD(G, CurrentWaveIndex)
        .TAVRILL_FIELD(G, DungeonGoldSeaColor)
        .TAVRILL_FIELD(G, DungeonGoldSkyBoxColor);
    using T = TeleportGateGold;
    // Stands beside DungeonGold, which its last field refers to, rather than with TeleportGate.
    // The static events ShowLands and ShowDungeon belong to the class, not to one gate, and are
    // not fields to register.
    ComponentRegistry::Register<T>("TeleportGateGold")
        .TAVRILL_FIELD(T, GoldImageCanvas)
        .TAVRILL_FIELD(T, TeleportImage)
        .TAVRILL_FIELD(T, GoldSprite)
        .TAVRILL_FIELD(T, HomeSprite)
        .TAVRILL_FIELD(T, DungeonGold);
}

void RegisterCreativeDungeons() {
    using C = CreativeDungeon;
    // MobName is a member of CreativeDungeon in this chain, not the enum registered earlier. This
    // kind has no DungeonNo entry, unlike the other dungeons.
    ComponentRegistry::Register<C>("CreativeDungeon")
        .TAVRILL_FIELD(C, PlayerSpawnPoint)
        .TAVRILL_FIELD(C, DungeonEpisodeNo)
        .TAVRILL_FIELD(C, SpawnPositions)
        .TAVRILL_FIELD(C, MobName);
    using U = CreativeUnlockDungeon;
    // Has MobInfos like Dungeon, so it relies on the MobInfo struct entered by RegisterDungeons.
    ComponentRegistry::Register<U>("CreativeUnlockDungeon")
        .TAVRILL_FIELD(U, PlayerSpawnPoint)
        .TAVRILL_FIELD(U, DungeonEpisodeNo)
        .TAVRILL_FIELD(U, DungeonNo)
        .TAVRILL_FIELD(U, MobInfos)
        .TAVRILL_FIELD(U, UnlockEvent)
        .TAVRILL_FIELD(U, InsideDungeonEvent)
        .TAVRILL_FIELD(U, DungeonGate)
        .TAVRILL_FIELD(U, RequiredUnlockAreaId);
    using G = DungeonGateCreative;
    ComponentRegistry::Register<G>("DungeonGateCreative")
        .TAVRILL_FIELD(G, BoxCollider)
        .TAVRILL_FIELD(G, Animator)
        .TAVRILL_FIELD(G, OutsideEventListener);
}

// Fields that share a name, such as Color on all four types, are separate entries, because each
// chain belongs to its own type. A new shape setting needs both the member and an entry in the
// right chain.
void RegisterScenery() {
    ComponentRegistry::Register<LandSurface>("LandSurface")
        .TAVRILL_FIELD(LandSurface, Latitude)
        .TAVRILL_FIELD(LandSurface, Longitude)
        .TAVRILL_FIELD(LandSurface, AngularSize)
        .TAVRILL_FIELD(LandSurface, SphereRadius)
        .TAVRILL_FIELD(LandSurface, Height)
        .TAVRILL_FIELD(LandSurface, SkirtDepth)
        .TAVRILL_FIELD(LandSurface, Color)
        .TAVRILL_FIELD(LandSurface, ColorNoise)
        .TAVRILL_FIELD(LandSurface, Seed)
        .TAVRILL_FIELD(LandSurface, Walkable);
    ComponentRegistry::Register<PlanetPath>("PlanetPath")
        .TAVRILL_FIELD(PlanetPath, FromLatitude)
        .TAVRILL_FIELD(PlanetPath, FromLongitude)
        .TAVRILL_FIELD(PlanetPath, ToLatitude)
        .TAVRILL_FIELD(PlanetPath, ToLongitude)
        .TAVRILL_FIELD(PlanetPath, Width)
        .TAVRILL_FIELD(PlanetPath, SphereRadius)
        .TAVRILL_FIELD(PlanetPath, Height)
        .TAVRILL_FIELD(PlanetPath, Color);
    ComponentRegistry::Register<SeaSurface>("SeaSurface")
        .TAVRILL_FIELD(SeaSurface, Radius)
        .TAVRILL_FIELD(SeaSurface, Subdivisions)
        .TAVRILL_FIELD(SeaSurface, Color);
    ComponentRegistry::Register<PropModel>("PropModel")
        .TAVRILL_FIELD(PropModel, Kind)
        .TAVRILL_FIELD(PropModel, Stage)
        .TAVRILL_FIELD(PropModel, Seed)
        .TAVRILL_FIELD(PropModel, Size)
        .TAVRILL_FIELD(PropModel, Offset)
        .TAVRILL_FIELD(PropModel, Color)
        .TAVRILL_FIELD(PropModel, Shine);
}

void RegisterSpawner() {
    using S = SpawnManager;
    // Lists templates and scene references only. InstantiatedPlayer, ActiveMobList and GoldList
    // are public as well but fill up during play, so they stay out. An unset GravityAttractor or
    // Joystick is allowed, as the spawner has a fallback for both.
    ComponentRegistry::Register<S>("SpawnManager")
        .TAVRILL_FIELD(S, PlayerPrefab)
        .TAVRILL_FIELD(S, AiPrefab)
        .TAVRILL_FIELD(S, GoldPrefab)
        .TAVRILL_FIELD(S, GravityAttractor)
        .TAVRILL_FIELD(S, Joystick)
        .TAVRILL_FIELD(S, TargetIndicator);
}

}  // namespace

// The only function here visible to other source files; the helpers sit in an unnamed namespace,
// so a new helper has no effect until it is called from this list.
void RegisterWorldComponents() {
    RegisterPlanet();
    RegisterScenery();
    // Runs before the wave and creative helpers because it enters the enemy names and MobInfo,
    // which their types build on. Moving it below them would break that order.
    RegisterDungeons();
    RegisterWaveDungeons();
    RegisterCreativeDungeons();
    RegisterSpawner();
}

}  // namespace tavrill
