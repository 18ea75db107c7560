/*
 * Holds the player record as plain structs whose default values describe a new player. The
 * Fields() tables pair each stored name with its member, and the JSON reader and writer work from
 * them, going into nested types through their own tables. Loading fills a copy of a default
 * record, so these defaults also stand in for members an older stored text lacks. A new member
 * therefore needs both a sensible default and a row in its table.
 */
#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "engine/serial/FieldTable.h"
#include "game/progress/EpisodesData.h"

namespace tavrill {

// A position in a form the field tables can describe; UserController converts it from and to
// glm::vec3.
struct Vector3Json {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    static constexpr auto Fields() {
        return std::tuple{Field("x", &Vector3Json::x), Field("y", &Vector3Json::y), Field("z", &Vector3Json::z)};
    }
};

// The last wave reached in one gold dungeon.
struct DungeonGoldJson {
    // Built by UserController::FinishedDungeonId: episode 2 and gold dungeon 3 give "2-3".
    std::string DungeonGoldId;  // episode number, "-", gold dungeon number
    int LastWaveIndex = 0;
    static constexpr auto Fields() {
        return std::tuple{Field("DungeonGoldId", &DungeonGoldJson::DungeonGoldId),
                          Field("LastWaveIndex", &DungeonGoldJson::LastWaveIndex)};
    }
};

// The player's progress that is not tied to one planet. Field order is the
// order of the stored JSON; times are whole seconds since 1970-01-01 UTC.
struct User {
    // InitUser replaces this with the running version while SessionCount is 0. It therefore stays
    // only in a record that has sessions but no stored FirstOpenVersion.
    static constexpr int kDefaultFirstOpenVersion = 12;

    std::string UserId;
    std::string Nickname;
    int Gold = 0;
    int Wood = 0;
    int Stone = 0;
    // InitUser takes 0 as a first session and then stamps the version and the register time.
    int SessionCount = 0;
    int BestScore = 0;
    int Level = 1;
    bool IsFirstLevelEventSent = false;
    // Set again by InitUser at each start, so the stored value does not decide anything there.
    bool IsFirstSession = false;
    int FirstOpenVersion = kDefaultFirstOpenVersion;
    int LastPlayedLevel = -1;
    // GetAbTestEnabled asks for group 1, so the default of -1 leaves the test off.
    int AbGroup = -1;
    int BattleLevel = 1;
    // Index 0 is listed from the start, in line with UserController::Owns, which counts 0 as owned
    // whatever the list holds.
    std::vector<int> WeaponInventory{0};
    std::vector<int> OutfitInventory{0};
    std::vector<int> ShieldInventory;
    int SelectedWeapon = 0;
    int SelectedOutfit = 0;
    // No shield is listed at first, and -1 is not the index of an owned one.
    int SelectedShield = -1;
    bool IsRateUsSubmitted = false;
    int LastFreeSpinTime = 0;
    int PowerUpArmyCount = 0;
    int PowerUpFreezeCount = 0;
    int StarChest = 0;
    int LevelChest = 1;
    int FreeGoldTime = -1;
    int UpgradeLevel = 1;
    bool IsLastLevelWin = true;
    int LastUpgradeLevel = 1;
    int DifficultyLevel = 0;
    double AdRevenue = 0.0;
    int AdRevenueEventCount = 0;
    int AdRevenueEventCount10Cent = 0;
    bool IsTrackingAllowed = false;
    bool HasConsentIOS14 = true;
    // 0 means not stamped yet; IsWithin then answers false for every span.
    int RegisterTime = 0;
    int Life = 5;
    int LostTime = -1;
    bool IsUserInGame = false;
    // The same word GetCountryCode returns when it has no code. The text is kept in the case it
    // came in, and the getter lowers it.
    std::string Country = "unknown";
    std::string CountryName = "Unknown";
    int PiggyBankGold = 0;
    int SelectedCardId = 0;
    int LastUpgradeRewardedTime = 0;
    int InterstitialCount = 0;
    int RewardedCount = 0;
    double TotalRevenue = 0.0;
    int TimeEventCount = 0;
    int FirstRewardedTimeInDay = -1;
    int TotalRewardedInDay = 0;
    int StoneMiningLevel = 1;
    int WoodCuttingLevel = 1;
    int StrengthLevel = 1;
    int AgilityLevel = 1;
    int PowerLevel = 1;
    int EpisodeNo = 0;
    Vector3Json LastLandPosition;
    // Inside User this name means the member and hides the struct EpisodesData of the namespace.
    // EpisodeDataController keeps its own planet records under a separate key and does not touch
    // this list.
    std::vector<EpisodeData> EpisodesData;
    bool IsInDungeon = false;
    int DungeonEpisodeNo = 1;
    int DungeonNo = 1;
    // Saved together with UserLevel and UserLevelPoint by SetUserInfos.
    float DungeonHealth = 0.0f;
    int UserLevel = 1;
    int UserLevelPoint = 0;
    int DungeonGold = 0;
    // SetDungeonGoldWaveIndex updates an entry whose id is already listed, so it adds no second
    // one.
    std::vector<DungeonGoldJson> DungeonGoldWaveList;
    // Ids in the same "2-3" form, here with the dungeon number; the check for an earlier finish
    // compares whole strings.
    std::vector<std::string> FinishedDungeonList;
    std::vector<std::string> KeyList;
    // PowerUpType values stored as plain integers, so renumbering that enum would change the
    // meaning of saved records.
    std::vector<int> PowerupList;
    // Holds an index once its event was sent; the setter skips one already listed, which keeps the
    // event from being marked twice.
    std::vector<int> DungeonFinishEventList;
    std::vector<int> DungeonLevelSuccessEventList;

    // The quoted names are the stored keys. Renaming one makes existing records lose that value,
    // as the member then keeps its default, while a member without a row is not saved. The digest
    // covers the text as it was stored, so adding or moving rows does not invalidate older
    // records.
    static constexpr auto Fields() {
        using U = User;
        return std::tuple{
            Field("UserId", &U::UserId),
            Field("Nickname", &U::Nickname),
            Field("Gold", &U::Gold),
            Field("Wood", &U::Wood),
            Field("Stone", &U::Stone),
            Field("SessionCount", &U::SessionCount),
            Field("BestScore", &U::BestScore),
            Field("Level", &U::Level),
            Field("IsFirstLevelEventSent", &U::IsFirstLevelEventSent),
            Field("IsFirstSession", &U::IsFirstSession),
            Field("FirstOpenVersion", &U::FirstOpenVersion),
            Field("LastPlayedLevel", &U::LastPlayedLevel),
            Field("AbGroup", &U::AbGroup),
            Field("BattleLevel", &U::BattleLevel),
            Field("WeaponInventory", &U::WeaponInventory),
            Field("OutfitInventory", &U::OutfitInventory),
            Field("ShieldInventory", &U::ShieldInventory),
            Field("SelectedWeapon", &U::SelectedWeapon),
            Field("SelectedOutfit", &U::SelectedOutfit),
            Field("SelectedShield", &U::SelectedShield),
            Field("IsRateUsSubmitted", &U::IsRateUsSubmitted),
            Field("LastFreeSpinTime", &U::LastFreeSpinTime),
            Field("PowerUpArmyCount", &U::PowerUpArmyCount),
            Field("PowerUpFreezeCount", &U::PowerUpFreezeCount),
            Field("StarChest", &U::StarChest),
            Field("LevelChest", &U::LevelChest),
            Field("FreeGoldTime", &U::FreeGoldTime),
            Field("UpgradeLevel", &U::UpgradeLevel),
            Field("IsLastLevelWin", &U::IsLastLevelWin),
            Field("LastUpgradeLevel", &U::LastUpgradeLevel),
            Field("DifficultyLevel", &U::DifficultyLevel),
            Field("AdRevenue", &U::AdRevenue),
            Field("AdRevenueEventCount", &U::AdRevenueEventCount),
            Field("AdRevenueEventCount10Cent", &U::AdRevenueEventCount10Cent),
            Field("IsTrackingAllowed", &U::IsTrackingAllowed),
            Field("HasConsentIOS14", &U::HasConsentIOS14),
            Field("RegisterTime", &U::RegisterTime),
            Field("Life", &U::Life),
            Field("LostTime", &U::LostTime),
            Field("IsUserInGame", &U::IsUserInGame),
            Field("Country", &U::Country),
            Field("CountryName", &U::CountryName),
            Field("PiggyBankGold", &U::PiggyBankGold),
            Field("SelectedCardId", &U::SelectedCardId),
            Field("LastUpgradeRewardedTime", &U::LastUpgradeRewardedTime),
            Field("InterstitialCount", &U::InterstitialCount),
            Field("RewardedCount", &U::RewardedCount),
            Field("TotalRevenue", &U::TotalRevenue),
            Field("TimeEventCount", &U::TimeEventCount),
            Field("FirstRewardedTimeInDay", &U::FirstRewardedTimeInDay),
            Field("TotalRewardedInDay", &U::TotalRewardedInDay),
            Field("StoneMiningLevel", &U::StoneMiningLevel),
            Field("WoodCuttingLevel", &U::WoodCuttingLevel),
            Field("StrengthLevel", &U::StrengthLevel),
            Field("AgilityLevel", &U::AgilityLevel),
            Field("PowerLevel", &U::PowerLevel),
            Field("EpisodeNo", &U::EpisodeNo),
            Field("LastLandPosition", &U::LastLandPosition),
            Field("EpisodesData", &U::EpisodesData),
            Field("IsInDungeon", &U::IsInDungeon),
            Field("DungeonEpisodeNo", &U::DungeonEpisodeNo),
            Field("DungeonNo", &U::DungeonNo),
            Field("DungeonHealth", &U::DungeonHealth),
            Field("UserLevel", &U::UserLevel),
            Field("UserLevelPoint", &U::UserLevelPoint),
            Field("DungeonGold", &U::DungeonGold),
            Field("DungeonGoldWaveList", &U::DungeonGoldWaveList),
            Field("FinishedDungeonList", &U::FinishedDungeonList),
            Field("KeyList", &U::KeyList),
            Field("PowerupList", &U::PowerupList),
            Field("DungeonFinishEventList", &U::DungeonFinishEventList),
            Field("DungeonLevelSuccessEventList", &U::DungeonLevelSuccessEventList),
        };
    }
};

}  // namespace tavrill
