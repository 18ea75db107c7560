/*
 * Owns the player's record in _currentUser and is the way other code reads and changes it.
 * InitUser has to come first: it finds the other controllers, loads the record and fills in what a
 * new player lacks. Setters change the record and call SaveCurrentUser, which puts JSON and digest
 * into the preferences store at once, while Update flushes to disk later so that a burst of
 * changes costs one write. Nickname and country changes also go through the network controller,
 * whose answers arrive in callbacks.
 */
#include "game/progress/UserController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/Util.h"
#include "game/progress/StoredRecord.h"
#include "game/telemetry/NetworkController.h"

namespace tavrill {

namespace {
constexpr StoredRecordKeys kUserKeys{UserController::kUserKey, UserController::kUserHashKey, true};

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

void UserController::InitUser() {
    _saveTriggerTime = Time::Now();
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _configController = registry->ConfigController;
        _networkController = registry->NetworkController;
    }
    _currentUser = GetUserFromLocalData();
    // The count is not raised here. Until IncreaseSessionCount has run and been saved, the next
    // start counts as a first session again and renews the stamps.
    if (_currentUser.SessionCount != 0) {
        _currentUser.IsFirstSession = false;
    } else {
        _currentUser.FirstOpenVersion = ConfigController::VERSION;
        _currentUser.IsFirstSession = true;
        _currentUser.RegisterTime = static_cast<int>(Util::GetNowInUTCSeconds());
    }
    Log::Info("First Open Version: ", _currentUser.FirstOpenVersion);
    if (!IsUserRegistered()) {
        _currentUser.UserId.clear();
        _currentUser.Nickname = GenerateNickname();
        SaveCurrentUser(true);
    }
    // Covers a registered player whose stored name is empty; the new name stays in memory until
    // the next save.
    if (_currentUser.Nickname.empty()) _currentUser.Nickname = GenerateNickname();
}

User UserController::GetUserFromLocalData() {
    User user;
    _recordLoad = {};
    if (!Prefs().HasKey(kUserKey)) {
        Log::Info("There is no user in local data.");
        return user;
    }
    Log::Info("Getting CurrentUser from local data.");
    // The load status needs no check here: `user` changes only when a record was read, so a
    // damaged one without a good backup leaves the defaults.
    _recordLoad = LoadStoredRecord(kUserKeys, user);
    return user;
}

// The upper bound of Range is exclusive, so the first digit is 1 to 9 and the next three are 0 to
// 9, as in "Guest4071".
std::string UserController::GenerateNickname() {
    std::string name = "Guest" + std::to_string(Random::Range(1, 10));
    for (int i = 0; i < 3; ++i) name += std::to_string(Random::Range(0, 10));
    return name;
}

// Updates the store in either case. forceSave does not flush here; it only schedules the flush
// that Update makes, and without it the change waits for some other flush.
void UserController::SaveCurrentUser(bool forceSave) {
    Log::Info("CurrentUser save started. Force Save: ", forceSave ? "True" : "False");
    SaveStoredRecord(kUserKeys, _currentUser);
    if (forceSave) {
        // Must be read before _shouldSave is set: only the first save of a batch starts the
        // deadline, while each forced save restarts the short delay.
        if (!_shouldSave) _firstPendingSaveTime = Time::Now();
        _shouldSave = true;
        _saveTriggerTime = Time::Now();
    }
    Log::Info("CurrentUser save finished.");
}

// Flushes immediately and leaves a scheduled flush in place.
void UserController::ForceSave() { FlushPrefs(); }

void UserController::Update() {
    if (!_shouldSave) return;
    const double now = Time::Now();
    // Waits while saves keep coming, but no longer than kFlushDeadline after the first pending
    // one.
    if (now - _saveTriggerTime <= kFlushDelay && now - _firstPendingSaveTime < kFlushDeadline) return;
    Log::Info("Save");
    _shouldSave = false;
    FlushPrefs();
}

void UserController::IncreaseSessionCount() { SetForced(_currentUser.SessionCount, _currentUser.SessionCount + 1); }

bool UserController::IsWithin(std::int64_t seconds) const {
    if (_currentUser.RegisterTime == 0) return false;
    // The limit itself is outside: registered at 1000 with a span of 60, the answer is true at
    // 1059 and false at 1060.
    return Util::GetNowInUTCSeconds() - _currentUser.RegisterTime < seconds;
}

// Players whose first version was a different one stay out of the test even in group 1.
bool UserController::GetAbTestEnabled() const {
    return _currentUser.FirstOpenVersion == ConfigController::VERSION && _currentUser.AbGroup == 1;
}

// Also builds the gold dungeon ids. The dash keeps episode 1, dungeon 12 ("1-12") apart from
// episode 11, dungeon 2 ("11-2").
std::string UserController::FinishedDungeonId(int episodeNo, int dungeonNo) {
    return std::to_string(episodeNo) + "-" + std::to_string(dungeonNo);
}

void UserController::AddFinishedDungeonList(const std::string& dungeonId) {
    _currentUser.FinishedDungeonList.push_back(dungeonId);
    SaveCurrentUser(true);
}

bool UserController::UserFinishedThisDungeonBefore(int episodeNo, int dungeonNo) const {
    return Contains(_currentUser.FinishedDungeonList, FinishedDungeonId(episodeNo, dungeonNo));
}

bool UserController::DungeonEventSentBefore(int index) const {
    return Contains(_currentUser.DungeonFinishEventList, index);
}

void UserController::SetDungeonEventSent(int index) {
    if (DungeonEventSentBefore(index)) return;
    _currentUser.DungeonFinishEventList.push_back(index);
    SaveCurrentUser(true);
}

bool UserController::DungeonSuccessEventSentBefore(int dungeonEpisodeNo) const {
    return Contains(_currentUser.DungeonLevelSuccessEventList, dungeonEpisodeNo);
}

void UserController::SetDungeonLevelSuccessEvent(int dungeonEpisodeNo) {
    if (DungeonSuccessEventSentBefore(dungeonEpisodeNo)) return;
    _currentUser.DungeonLevelSuccessEventList.push_back(dungeonEpisodeNo);
    SaveCurrentUser(true);
}

void UserController::SetDungeonGoldWaveIndex(int episodeNo, int dungeonGoldNo, int waveIndex) {
    std::string id = FinishedDungeonId(episodeNo, dungeonGoldNo);
    auto& list = _currentUser.DungeonGoldWaveList;
    auto it = std::find_if(list.begin(), list.end(), [&](const DungeonGoldJson& d) { return d.DungeonGoldId == id; });
    if (it != list.end())
        it->LastWaveIndex = waveIndex;
    else
        list.push_back({id, waveIndex});
    SaveCurrentUser(true);
}

// A gold dungeon without an entry gives 0, the same as one saved at wave 0.
int UserController::GetDungeonGoldWaveIndex(int episodeNo, int dungeonGoldNo) const {
    std::string id = FinishedDungeonId(episodeNo, dungeonGoldNo);
    for (const DungeonGoldJson& d : _currentUser.DungeonGoldWaveList)
        if (d.DungeonGoldId == id) return d.LastWaveIndex;
    return 0;
}

void UserController::ResetDungeonSaves() {
    _currentUser.PowerupList.clear();
    _currentUser.DungeonGold = 0;
    _currentUser.DungeonEpisodeNo = 0;
    _currentUser.DungeonNo = 1;
    SaveCurrentUser(true);
}

void UserController::SetPowerUps(const std::vector<PowerUpType>& powerups) {
    _currentUser.PowerupList.clear();
    // Stored as integers for the JSON; GetDungeonInfos casts them back in the same order.
    for (PowerUpType p : powerups) _currentUser.PowerupList.push_back(static_cast<int>(p));
    SaveCurrentUser(true);
}

DungeonInfos UserController::GetDungeonInfos() const {
    DungeonInfos infos{
        _currentUser.DungeonNo, _currentUser.DungeonHealth, _currentUser.UserLevel, _currentUser.DungeonGold, {}};
    for (int p : _currentUser.PowerupList) infos.PowerUps.push_back(static_cast<PowerUpType>(p));
    return infos;
}

void UserController::SetUserInfos(float health, int userLevel, int userLevelPoint) {
    _currentUser.DungeonHealth = health;
    _currentUser.UserLevel = userLevel;
    _currentUser.UserLevelPoint = userLevelPoint;
    SaveCurrentUser(true);
}

void UserController::SaveKeyList(const std::vector<std::string>& keys) {
    // A caller may pass the record's own list after editing it in place; then there is nothing to
    // copy and only the save is needed.
    if (&keys != &_currentUser.KeyList) _currentUser.KeyList = keys;
    SaveCurrentUser(true);
}

void UserController::SetLastLandPosition(const glm::vec3& position) {
    _currentUser.LastLandPosition = {position.x, position.y, position.z};
    SaveCurrentUser(true);
}

glm::vec3 UserController::GetLastLandPosition() const {
    const Vector3Json& p = _currentUser.LastLandPosition;
    return {p.x, p.y, p.z};
}

void UserController::SetIsTrackingAllowed(bool isAllowed) {
    _currentUser.IsTrackingAllowed = isAllowed;
    if (isAllowed) TrackingAllowed.Raise();
    // Goes to the store without scheduling a flush.
    SaveCurrentUser(false);
}

void UserController::SetLevelChest(int count) {
    _currentUser.LevelChest = count;
    // Raised after the field is set, so listeners that read the record see the new count.
    LevelChestUpdated.Raise();
    SaveCurrentUser(true);
}

void UserController::SetStarChest(int count) {
    _currentUser.StarChest = count;
    StarChestUpdated.Raise();
    SaveCurrentUser(true);
}

// `field` must refer to a member of _currentUser, or the save that follows would not include the
// change.
void UserController::SetSkin(int& field, int index) {
    field = index;
    SkinUpdated.Raise();
    SaveCurrentUser(true);
}

// Index 0 is owned by everyone, even when the inventory is empty.
bool UserController::Owns(const std::vector<int>& inventory, int index) {
    return index == 0 || Contains(inventory, index);
}

void UserController::SetBestScore(int score) {
    // A lower or equal score leaves the record as it is, though the save still runs.
    if (score > _currentUser.BestScore) _currentUser.BestScore = score;
    SaveCurrentUser(true);
}

// The record takes the new name only after the server accepts it; until then it is held in
// _processingNickname and the processing flag stays set through the retries.
void UserController::SetNickname(const std::string& nickname) {
    _isSetNicknameProcessing = true;
    _processingNickname = nickname;
    if (!_networkController) return;
    _networkController->SetNicknameRequest(nickname, [this, nickname](const SetNicknameResponseDTO& response) {
        if (response.success) {
            _requestWaitTime = 1.0f;
            _isSetNicknameProcessing = false;
            _currentUser.Nickname = nickname;
            SaveCurrentUser(true);
            return;
        }
        // The wait is passed on before it is doubled, so failures after a reset wait 1 s, 2 s,
        // then 4 s. SetCountryCode resets the same wait when it succeeds.
        StartRoutine(RetrySetNickname(nickname, _requestWaitTime));
        _requestWaitTime *= 2.0f;
    });
}

// Takes the name by value because the coroutine goes on after its caller has returned, when a
// reference could be dangling.
Routine UserController::RetrySetNickname(std::string nickname, float wait) {
    co_await WaitForSeconds{wait};
    SetNickname(nickname);
}

// The country is stored whether or not the request succeeds; only a success resets the retry wait
// and raises CountryUpdated, after both fields are set.
void UserController::SetCountryCode(const std::string& countryCode, const std::string& country) {
    _processingCountry = countryCode;
    if (!_networkController) return;
    _networkController->SetCountryRequest(countryCode,
                                          [this, countryCode, country](const SetCountryResponseDTO& response) {
                                              if (response.success) {
                                                  _requestWaitTime = 1.0f;
                                                  SetUnflushed(_currentUser.Country, countryCode);
                                                  SetUnflushed(_currentUser.CountryName, country);
                                                  Log::Info(country);
                                                  CountryUpdated.Raise();
                                              } else {
                                                  SetUnflushed(_currentUser.CountryName, country);
                                                  SetUnflushed(_currentUser.Country, countryCode);
                                              }
                                          });
}

std::string UserController::GetCountryCode() const {
    // The code of the last request serves only when the stored one is empty.
    std::string code = !_currentUser.Country.empty() ? _currentUser.Country : _processingCountry;
    if (code.empty()) return "unknown";
    // The unsigned char parameter matters, as std::tolower is undefined for negative values. "TR"
    // comes back as "tr".
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code;
}

}  // namespace tavrill
