/*
 * Defines the numbered kinds that game code passes between modules, from the flow states sent to
 * state listeners to the layers and colours chosen per side. It holds declarations only; the
 * ToString overloads turn a value into text for lookups and logs. Some code depends on the numbers
 * themselves as well as the names, so a new member needs a value that leaves the existing ones and
 * any contiguous range intact.
 */
#pragma once
#include <string_view>

// The game's shared enumerations. Their numeric values are what the save
// records keep, so they never change.
namespace tavrill {

enum class GameState { Menu = 0, Loading = 1, Loaded = 2, Playing = 3, Paused = 4, Win = 5, Fail = 6 };
enum class SceneTransition { White = 0, Black = 1 };
// Starts at 1, so a zeroed value names neither side; Util::GetLayer gives 0 for such a value.
enum class CharacterType { Enemy = 1, Me = 2 };
enum class ResourceType { Tree = 1, Stone = 2, Gold = 3 };
enum class ResourceGetherItemType { Axe = 0, Pickaxe = 1 };
// GameResources::BuildAllPowerUps counts from Ricochet to Heal and casts each number, so the
// values must stay without gaps and Heal must stay last.
enum class PowerUpType {
    Ricochet = 1,
    BouncingArrow = 2,
    CrossTreeArrow = 3,
    SidesAndFrontArrow = 4,
    TwoFrontArrow = 5,
    TwiceFrontAttack = 6,
    BackArrow = 7,
    HPBoost = 8,
    AttackSpeedLow = 9,
    AttackSpeedHight = 10,
    CritChanceLow = 11,
    CritChanceHigh = 12,
    AttackPointLow = 13,
    AttackPointHight = 14,
    HeadShot = 15,
    Heal = 16,
};
enum class EpisodeType { Normal = 0, Boss = 1, UnlockDungeon = 2, Dungeon = 3 };
enum class AttackType { Normal = 0, Crit = 1, HeadShot = 2 };
enum class TeleportGateType { DungeonEpisode = 0, Episode = 1 };
enum class StateType {
    None = 0,
    Idle = 1,
    Move = 2,
    Attack = 3,
    ResourceGether = 4,
    Dead = 5,
    MoveResourceGether = 6,
    Swim = 7
};
enum class OfferType {
    Power = 0,
    Strength = 1,
    Agility = 2,
    Heal = 3,
    WoodCutting = 4,
    StoneMining = 5,
    WoodToGold = 6,
    StoneToGold = 7
};
enum class MobType { Normal = 0, Boss = 1 };
enum class MobName {
    Burrow = 0,
    Cacti = 1,
    Skeleton = 2,
    CactusBoss = 3,
    SkeletonMage = 4,
    DogWowwow = 5,
    DragonInferno = 6,
    SnakeNaga = 7,
    TrainingDummy = 8,
    Werewolf = 9,
    Bomb = 10,
    Bloom = 11,
    Blossom = 12,
    Snake = 13,
    Wolf = 14,
    HermitKing = 15,
    Shell = 16,
    DragonFire = 17,
    CatBolt = 18,
    Worm = 19,
    Gloom = 20,
    GolemEarth = 21,
    Scorpion = 22,
    Spore = 23,
    SunfloraPixie = 24,
    // The values jump from 24 to 10000 here, so this enum cannot be walked as a range.
    StickmanOne = 10000,
    StickmanTwo = 10001,
};

// Member names as text: enemy template keys and log lines use them.
std::string_view ToString(GameState value);
// PrefabManager::GetMobPrefab searches with this text, so it must equal the template's object name
// without spaces.
std::string_view ToString(MobName value);
std::string_view ToString(PowerUpType value);
std::string_view ToString(StateType value);
std::string_view ToString(OfferType value);
std::string_view ToString(ResourceType value);
std::string_view ToString(CharacterType value);

}  // namespace tavrill
