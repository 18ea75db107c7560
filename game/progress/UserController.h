/*
 * Holds the player's progress as a single in-memory User record and gives the rest of the game one
 * component through which to read and change it. The inline getters answer straight from that
 * record, so a change shows at once, before anything reaches the disk. The inline setters work in
 * three ways: some assign and request a flushed save, some assign and save without a flush, and
 * two touch memory alone and leave the saving to their caller. InitUser has to come first, because
 * until the record is loaded the getters answer from a default-built User.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"
#include "game/progress/StoredRecord.h"
#include "game/progress/User.h"

namespace tavrill {

// Forward declarations are enough here, since this header names the two controllers just as the
// targets of ObjectRef members. Calling into them needs their full headers in the source file.
class ConfigController;
class NetworkController;

// What a dungeon episode carries from one arena to the next.
struct DungeonInfos {
    // Dungeon and level numbers start from 1, while health and gold start from 0. A default-built
    // value therefore stands for the first dungeon at level 1, but its health of 0 has to be
    // filled in before a hero can use it.
    int DungeonNo = 1;
    float DungeonHealth = 0.0f;
    int UserLevel = 1;
    int DungeonGold = 0;
    std::vector<PowerUpType> PowerUps;
};

// Owns the saved user record: loads it at start-up, offers a getter and a
// setter for each field, writes the record to the store on every change and
// flushes the store 2 seconds of game time after the last of a burst of forced
// saves, or 10 seconds after its first when the burst goes on.
class UserController : public Component {
public:
    // Records already on players' devices sit under this key. With another name InitUser would
    // look in the wrong place and existing progress would not be found.
    static constexpr const char* kUserKey = "current_user";
    static constexpr const char* kUserHashKey = "current_user_hash";
    static constexpr double kFlushDelay = 2.0;
    // However long a burst of forced saves lasts, it reaches the disk this long after its first save.
    static constexpr double kFlushDeadline = 10.0;

    // These events are static, so listeners can subscribe without holding a controller, and a
    // subscription is not tied to one instance of the component.
    static inline Event<> SkinUpdated;
    static inline Event<> LevelChestUpdated;
    static inline Event<> StarChestUpdated;
    static inline Event<> TrackingAllowed;
    static inline Event<> CountryUpdated;

    // Per-run flags, never saved.
    bool IsNicknameRequestedCurrentSession = false;
    bool IsLastPlayedLevelFailed = false;
    bool IsRateUsRequestedCurrentSession = false;
    bool PlayedGameInSession = false;

    // Run this before using the getters or setters. A setter called earlier would change, and then
    // save, a record that does not yet hold the stored progress.
    void InitUser();
    // The argument separates the two kinds of save: SetForced passes true to have the store
    // flushed as well, SetUnflushed passes false. It saves the whole record, so values changed
    // earlier in memory go along with it.
    void SaveCurrentUser(bool forceSave);
    void ForceSave();
    void Update() override;

    // Returns a reference to the live record, not a snapshot. Code that compares old and new
    // values must copy the old ones before calling a setter.
    const User& CurrentUser() const { return _currentUser; }
    // Registration is judged by the user id alone: an empty id means not registered, whatever the
    // other fields hold.
    bool IsUserRegistered() const { return !_currentUser.UserId.empty(); }
    bool HasPendingFlush() const { return _shouldSave; }
    // What InitUser found under "current_user".
    const StoredRecordLoad& RecordLoad() const { return _recordLoad; }
    static std::string GenerateNickname();

    // Rules
    void IncreaseSessionCount();
    // The window is passed in seconds: 24 * 60 * 60 = 86400. Analytics uses this answer to decide
    // whether milestones tagged D0 may be sent.
    bool IsWithinDay0() const { return IsWithin(86400); }
    // Seven times 86400 gives 604800 seconds. The two windows are asked about separately, so a
    // caller can get true from both and must not treat them as exclusive.
    bool IsWithinDay7() const { return IsWithin(604800); }
    bool GetAbTestEnabled() const;
    // Takes a finished id string, whereas UserFinishedThisDungeonBefore takes the two numbers.
    // FinishedDungeonId turns such a pair into an id and, being static, needs no controller.
    void AddFinishedDungeonList(const std::string& dungeonId);
    bool UserFinishedThisDungeonBefore(int episodeNo, int dungeonNo) const;
    const std::vector<std::string>& GetFinishedDungeonList() const { return _currentUser.FinishedDungeonList; }
    static std::string FinishedDungeonId(int episodeNo, int dungeonNo);
    bool DungeonEventSentBefore(int index) const;
    void SetDungeonEventSent(int index);
    bool DungeonSuccessEventSentBefore(int dungeonEpisodeNo) const;
    void SetDungeonLevelSuccessEvent(int dungeonEpisodeNo);
    void SetDungeonGoldWaveIndex(int episodeNo, int dungeonGoldNo, int waveIndex);
    int GetDungeonGoldWaveIndex(int episodeNo, int dungeonGoldNo) const;
    void ResetDungeonSaves();
    // Callers work with PowerUpType here and in GetDungeonInfos, while the record keeps its
    // power-up list as plain ints, which GetPowerupList exposes unconverted.
    void SetPowerUps(const std::vector<PowerUpType>& powerups);
    // Returns its own DungeonInfos by value, so editing the result, including its PowerUps list,
    // leaves the saved record alone.
    DungeonInfos GetDungeonInfos() const;
    void SetUserInfos(float health, int userLevel, int userLevelPoint);
    // The hero shares this list object: it removes keys from it directly.
    std::vector<std::string>& GetKeyList() { return _currentUser.KeyList; }
    // Keys removed through the reference from GetKeyList change the record in memory without any
    // save being requested by that access. This call is the one that takes the list for saving.
    void SaveKeyList(const std::vector<std::string>& keys);
    void SetLastLandPosition(const glm::vec3& position);
    glm::vec3 GetLastLandPosition() const;
    void SetIsTrackingAllowed(bool isAllowed);
    void SetLevelChest(int count);
    void SetStarChest(int count);
    // The three skin setters hand SetSkin a reference to the record's own field, so one routine
    // serves weapon, outfit and shield and the field to change is chosen here.
    void SetSelectedWeapon(int index) { SetSkin(_currentUser.SelectedWeapon, index); }
    void SetSelectedOutfit(int index) { SetSkin(_currentUser.SelectedOutfit, index); }
    void SetSelectedShield(int index) { SetSkin(_currentUser.SelectedShield, index); }
    // Ownership is looked up in the inventory list of the matching kind. The same index can be
    // owned as a weapon and not as an outfit, so the three checks are not interchangeable.
    bool HasWeapon(int index) const { return Owns(_currentUser.WeaponInventory, index); }
    bool HasOutfit(int index) const { return Owns(_currentUser.OutfitInventory, index); }
    bool HasShield(int index) const { return Owns(_currentUser.ShieldInventory, index); }
    void SetBestScore(int score);

    // Name and country go through the in-house analytics service.
    void SetNickname(const std::string& nickname);
    void SetCountryCode(const std::string& countryCode, const std::string& country);
    std::string GetCountryCode() const;
    // The text "unknown" counts as no country, just like an empty one. A placeholder stored under
    // that exact lower-case spelling therefore does not pass for a choice.
    bool IsUserSetCountry() const { return !_currentUser.Country.empty() && _currentUser.Country != "unknown"; }

    // Plain setters that save with a forced flush.
    void SetEpisodeNo(int v) { SetForced(_currentUser.EpisodeNo, v); }
    void SetIsInDungeon(bool v) { SetForced(_currentUser.IsInDungeon, v); }
    void SetDungeonEpisodeNo(int v) { SetForced(_currentUser.DungeonEpisodeNo, v); }
    void SetDungeonNo(int v) { SetForced(_currentUser.DungeonNo, v); }
    void SetDungeonGold(int v) { SetForced(_currentUser.DungeonGold, v); }
    void SetAbGroup(int v) { SetForced(_currentUser.AbGroup, v); }
    void SetUserId(const std::string& v) { SetForced(_currentUser.UserId, v); }
    void SetLevel(int v) { SetForced(_currentUser.Level, v); }
    void SetPiggyBankGold(int v) { SetForced(_currentUser.PiggyBankGold, v); }
    void SetPowerLevel(int v) { SetForced(_currentUser.PowerLevel, v); }
    void SetAgilityLevel(int v) { SetForced(_currentUser.AgilityLevel, v); }
    void SetStrengthLevel(int v) { SetForced(_currentUser.StrengthLevel, v); }
    void SetWoodCuttingLevel(int v) { SetForced(_currentUser.WoodCuttingLevel, v); }
    void SetStoneMiningLevel(int v) { SetForced(_currentUser.StoneMiningLevel, v); }
    void SetLife(int v) { SetForced(_currentUser.Life, v); }
    void SetLostTime(int v) { SetForced(_currentUser.LostTime, v); }
    void SetUserInGame(bool v) { SetForced(_currentUser.IsUserInGame, v); }
    void SetHasConsentIOS14(bool v) { SetForced(_currentUser.HasConsentIOS14, v); }
    void SetUpgradeLevel(int v) { SetForced(_currentUser.UpgradeLevel, v); }
    void SetLastUpgradeLevel(int v) { SetForced(_currentUser.LastUpgradeLevel, v); }
    void SetBattleLevel(int v) { SetForced(_currentUser.BattleLevel, v); }
    void SetLastPlayedLevel(int v) { SetForced(_currentUser.LastPlayedLevel, v); }
    void SetPowerUpArmyCount(int v) { SetForced(_currentUser.PowerUpArmyCount, v); }
    void SetPowerUpFreezeCount(int v) { SetForced(_currentUser.PowerUpFreezeCount, v); }

    // Plain setters that save without a flush.
    void SetGold(int v) { SetUnflushed(_currentUser.Gold, v); }
    void SetWood(int v) { SetUnflushed(_currentUser.Wood, v); }
    void SetStone(int v) { SetUnflushed(_currentUser.Stone, v); }
    void SetAdRevenue(double v) { SetUnflushed(_currentUser.AdRevenue, v); }
    // Counts cents already reported, not ads watched. HandleAdRevenuePaid multiplies it by 0.01
    // and subtracts that from AdRevenue to find what is still to be sent, so changing one without
    // the other repeats or drops revenue events.
    void SetAdRevenueEventCount(int v) { SetUnflushed(_currentUser.AdRevenueEventCount, v); }
    void SetAdRevenueEventCount10Cent(int v) { SetUnflushed(_currentUser.AdRevenueEventCount10Cent, v); }
    // Counts heartbeats rather than minutes; the analytics handler halves it to get the minutes
    // played.
    void SetTimeEventCount(int v) { SetUnflushed(_currentUser.TimeEventCount, v); }
    void SetRateUsSubmitted(bool v) { SetUnflushed(_currentUser.IsRateUsSubmitted, v); }
    void SetDifficultyLevel(int v) { SetUnflushed(_currentUser.DifficultyLevel, v); }
    void SetFreeGoldTime(int v) { SetUnflushed(_currentUser.FreeGoldTime, v); }
    // The field behind this setter and its getter is LastFreeSpinTime; search for that name when
    // following the value through the record.
    void SetLastFreeSpinDate(int v) { SetUnflushed(_currentUser.LastFreeSpinTime, v); }
    void SetLastUpgradeRewardedTime(int v) { SetUnflushed(_currentUser.LastUpgradeRewardedTime, v); }
    void SetFirstRewardedTimeInDay(int v) { SetUnflushed(_currentUser.FirstRewardedTimeInDay, v); }
    void SetTotalRewardedInDay(int v) { SetUnflushed(_currentUser.TotalRewardedInDay, v); }
    void SetFirstLevelEventSent(bool v) { SetUnflushed(_currentUser.IsFirstLevelEventSent, v); }
    void SetLastLevelWin(bool v) { SetUnflushed(_currentUser.IsLastLevelWin, v); }
    // Replaces the whole inventory. With {1, 4} owned, passing {7} leaves just 7, so to add an
    // item copy the list, append to it and pass the result.
    void SetWeaponInventory(const std::vector<int>& v) { SetUnflushed(_currentUser.WeaponInventory, v); }
    void SetOutfitInventory(const std::vector<int>& v) { SetUnflushed(_currentUser.OutfitInventory, v); }
    void SetShieldInventory(const std::vector<int>& v) { SetUnflushed(_currentUser.ShieldInventory, v); }

    // Setters that only change the record in memory.
    void SetRewardedCount(int v) { _currentUser.RewardedCount = v; }
    void SetTotalRevenue(double v) { _currentUser.TotalRevenue = v; }

    // Getters
    const std::string& GetUserId() const { return _currentUser.UserId; }
    const std::string& GetNickname() const { return _currentUser.Nickname; }
    int GetGold() const { return _currentUser.Gold; }
    int GetWood() const { return _currentUser.Wood; }
    int GetStone() const { return _currentUser.Stone; }
    int GetSessionCount() const { return _currentUser.SessionCount; }
    int GetBestScore() const { return _currentUser.BestScore; }
    int GetLevel() const { return _currentUser.Level; }
    bool IsFirstLevelEventSent() const { return _currentUser.IsFirstLevelEventSent; }
    bool IsFirstSession() const { return _currentUser.IsFirstSession; }
    int GetFirstOpenVersion() const { return _currentUser.FirstOpenVersion; }
    int GetLastPlayedLevel() const { return _currentUser.LastPlayedLevel; }
    int GetAbGroup() const { return _currentUser.AbGroup; }
    int GetBattleLevel() const { return _currentUser.BattleLevel; }
    int GetSelectedWeapon() const { return _currentUser.SelectedWeapon; }
    int GetSelectedOutfit() const { return _currentUser.SelectedOutfit; }
    int GetSelectedShield() const { return _currentUser.SelectedShield; }
    bool IsRateUsSubmitted() const { return _currentUser.IsRateUsSubmitted; }
    int GetLastFreeSpinDate() const { return _currentUser.LastFreeSpinTime; }
    int GetPowerUpArmyCount() const { return _currentUser.PowerUpArmyCount; }
    int GetPowerUpFreezeCount() const { return _currentUser.PowerUpFreezeCount; }
    int GetStarChest() const { return _currentUser.StarChest; }
    int GetLevelChest() const { return _currentUser.LevelChest; }
    int GetFreeGoldTime() const { return _currentUser.FreeGoldTime; }
    int GetUpgradeLevel() const { return _currentUser.UpgradeLevel; }
    bool IsLastLevelWin() const { return _currentUser.IsLastLevelWin; }
    int GetLastUpgradeLevel() const { return _currentUser.LastUpgradeLevel; }
    int GetDifficultyLevel() const { return _currentUser.DifficultyLevel; }
    double GetAdRevenue() const { return _currentUser.AdRevenue; }
    int GetAdRevenueEventCount() const { return _currentUser.AdRevenueEventCount; }
    int GetAdRevenueEventCount10Cent() const { return _currentUser.AdRevenueEventCount10Cent; }
    bool IsTrackingAllowed() const { return _currentUser.IsTrackingAllowed; }
    bool HasConsentIOS14() const { return _currentUser.HasConsentIOS14; }
    int GetRegisterTime() const { return _currentUser.RegisterTime; }
    int GetLife() const { return _currentUser.Life; }
    int GetLostTime() const { return _currentUser.LostTime; }
    bool IsUserInGame() const { return _currentUser.IsUserInGame; }
    const std::string& GetCountryName() const { return _currentUser.CountryName; }
    int GetPiggyBankGold() const { return _currentUser.PiggyBankGold; }
    int GetSelectedCardId() const { return _currentUser.SelectedCardId; }
    int GetLastUpgradeRewardedTime() const { return _currentUser.LastUpgradeRewardedTime; }
    int GetInterstitialCount() const { return _currentUser.InterstitialCount; }
    int GetRewardedCount() const { return _currentUser.RewardedCount; }
    double GetTotalRevenue() const { return _currentUser.TotalRevenue; }
    int GetTimeEventCount() const { return _currentUser.TimeEventCount; }
    int GetFirstRewardedTimeInDay() const { return _currentUser.FirstRewardedTimeInDay; }
    int GetTotalRewardedInDay() const { return _currentUser.TotalRewardedInDay; }
    int GetStoneMiningLevel() const { return _currentUser.StoneMiningLevel; }
    int GetWoodCuttingLevel() const { return _currentUser.WoodCuttingLevel; }
    int GetStrengthLevel() const { return _currentUser.StrengthLevel; }
    int GetAgilityLevel() const { return _currentUser.AgilityLevel; }
    int GetPowerLevel() const { return _currentUser.PowerLevel; }
    int GetEpisodeNo() const { return _currentUser.EpisodeNo; }
    bool IsInDungeon() const { return _currentUser.IsInDungeon; }
    int GetDungeonEpisodeNo() const { return _currentUser.DungeonEpisodeNo; }
    int GetDungeonNo() const { return _currentUser.DungeonNo; }
    float GetDungeonHealth() const { return _currentUser.DungeonHealth; }
    int GetUserLevel() const { return _currentUser.UserLevel; }
    int GetUserLevelPoint() const { return _currentUser.UserLevelPoint; }
    int GetDungeonGold() const { return _currentUser.DungeonGold; }
    const std::vector<int>& GetPowerupList() const { return _currentUser.PowerupList; }

private:
    User GetUserFromLocalData();
    bool IsWithin(std::int64_t seconds) const;
    static bool Owns(const std::vector<int>& inventory, int index);
    void SetSkin(int& field, int index);
    // The nickname is taken by value because a coroutine can be suspended long after its caller
    // has returned. A reference could then point at a string that no longer exists.
    Routine RetrySetNickname(std::string nickname, float wait);
    // Field and value have separate template types so that a value can convert on assignment
    // instead of having to match the field's type exactly.
    template <class T, class V>
    void SetForced(T& field, const V& value) {
        // The assignment must come before the save, because SaveCurrentUser is given no value and
        // works from the record as it stands.
        field = value;
        SaveCurrentUser(true);
    }
    // Use this for values that change often: the record is still handed over for saving, but no
    // flush is requested for it.
    template <class T, class V>
    void SetUnflushed(T& field, const V& value) {
        field = value;
        SaveCurrentUser(false);
    }

    User _currentUser;
    StoredRecordLoad _recordLoad;
    // True while a forced save still waits for its flush; HasPendingFlush reports it to the
    // outside.
    bool _shouldSave = false;
    double _saveTriggerTime = 0.0;
    double _firstPendingSaveTime = 0.0;  // the first forced save since the last flush
    float _requestWaitTime = 1.0f;
    bool _isSetNicknameProcessing = false;
    std::string _processingNickname;
    std::string _processingCountry;
    ObjectRef<ConfigController> _configController;
    ObjectRef<NetworkController> _networkController;
};

}  // namespace tavrill
