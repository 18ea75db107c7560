/*
 * Pins, setter by setter, how far a change to the player's record travels: memory only, the store,
 * or the store with a flush to disk to follow. A table holds the calls and one test runs them in
 * order on a single running game, comparing the stored text before and after with the live record
 * written as JSON. The record and the flush timer are shared by all rows, so a row starts from
 * what the rows above it left behind, and moving or inserting rows can change what a later one
 * sees.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/serial/RecordJson.h"
#include "engine/store/PrefsStore.h"
#include "game/progress/UserController.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

// Two things tell the modes apart after a call: whether the stored text equals the live record,
// and whether a flush is pending.
enum class Save {
    Flushed,  // written to the store at once, and a flush to disk follows the burst
    Stored,   // written to the store at once; on disk with the next flush of any kind
    None,     // the record changes in memory only
};

struct Row {
    const char* setter;
    // Runs on the controller that all rows share, so a value passed here must differ from the one
    // the record holds by then, unless changesRecord is false.
    std::function<void(UserController&)> call;
    Save save;
    // Independent of the save mode. A repeated SetDungeonEventSent(3) changes nothing and saves
    // nothing, while SetBestScore(10) after SetBestScore(50) leaves the record as it was and still
    // stores and flushes it.
    bool changesRecord = true;  // false: the call leaves the record as it was
};

using U = UserController;

// One row a setter: a changed save mode shows here, not in a lost save.
const std::vector<Row>& Rows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The "again" and "lower" rows must directly follow the row that sets their value.
    // SetAbGroup picks its argument from the current group, 1 giving 0 and anything else giving 1,
    // because the group depends on the device and a fixed number could equal it.
    static const std::vector<Row> rows = {
        {"IncreaseSessionCount", [](U& u) { u.IncreaseSessionCount(); }, Save::Flushed},
        {"AddFinishedDungeonList", [](U& u) { u.AddFinishedDungeonList("1-2"); }, Save::Flushed},
        {"SetDungeonEventSent", [](U& u) { u.SetDungeonEventSent(3); }, Save::Flushed},
        {"SetDungeonEventSent again", [](U& u) { u.SetDungeonEventSent(3); }, Save::None, false},
        {"SetDungeonLevelSuccessEvent", [](U& u) { u.SetDungeonLevelSuccessEvent(2); }, Save::Flushed},
        {"SetDungeonLevelSuccessEvent again", [](U& u) { u.SetDungeonLevelSuccessEvent(2); }, Save::None, false},
        {"SetDungeonGoldWaveIndex", [](U& u) { u.SetDungeonGoldWaveIndex(1, 2, 4); }, Save::Flushed},
        {"SetPowerUps",
         [](U& u) {
             u.SetPowerUps({PowerUpType::Ricochet, PowerUpType::TwoFrontArrow});
         },
         Save::Flushed},
        {"SetDungeonGold", [](U& u) { u.SetDungeonGold(40); }, Save::Flushed},
        {"ResetDungeonSaves", [](U& u) { u.ResetDungeonSaves(); }, Save::Flushed},
        {"SetUserInfos", [](U& u) { u.SetUserInfos(55.0f, 3, 7); }, Save::Flushed},
        {"SaveKeyList", [](U& u) { u.SaveKeyList({"1-1"}); }, Save::Flushed},
        {"SetLastLandPosition",
         [](U& u) {
             u.SetLastLandPosition({1.0f, 2.0f, 3.0f});
         },
         Save::Flushed},
        {"SetIsTrackingAllowed", [](U& u) { u.SetIsTrackingAllowed(true); }, Save::Stored},
        {"SetLevelChest", [](U& u) { u.SetLevelChest(4); }, Save::Flushed},
        {"SetStarChest", [](U& u) { u.SetStarChest(5); }, Save::Flushed},
        {"SetSelectedWeapon", [](U& u) { u.SetSelectedWeapon(2); }, Save::Flushed},
        {"SetSelectedOutfit", [](U& u) { u.SetSelectedOutfit(2); }, Save::Flushed},
        {"SetSelectedShield", [](U& u) { u.SetSelectedShield(2); }, Save::Flushed},
        {"SetBestScore", [](U& u) { u.SetBestScore(50); }, Save::Flushed},
        {"SetBestScore lower", [](U& u) { u.SetBestScore(10); }, Save::Flushed, false},
        {"SetEpisodeNo", [](U& u) { u.SetEpisodeNo(2); }, Save::Flushed},
        {"SetIsInDungeon", [](U& u) { u.SetIsInDungeon(true); }, Save::Flushed},
        {"SetDungeonEpisodeNo", [](U& u) { u.SetDungeonEpisodeNo(3); }, Save::Flushed},
        {"SetDungeonNo", [](U& u) { u.SetDungeonNo(2); }, Save::Flushed},
        {"SetAbGroup", [](U& u) { u.SetAbGroup(u.GetAbGroup() == 1 ? 0 : 1); }, Save::Flushed},
        {"SetUserId", [](U& u) { u.SetUserId("user-1"); }, Save::Flushed},
        {"SetLevel", [](U& u) { u.SetLevel(7); }, Save::Flushed},
        {"SetPiggyBankGold", [](U& u) { u.SetPiggyBankGold(70); }, Save::Flushed},
        {"SetPowerLevel", [](U& u) { u.SetPowerLevel(2); }, Save::Flushed},
        {"SetAgilityLevel", [](U& u) { u.SetAgilityLevel(2); }, Save::Flushed},
        {"SetStrengthLevel", [](U& u) { u.SetStrengthLevel(2); }, Save::Flushed},
        {"SetWoodCuttingLevel", [](U& u) { u.SetWoodCuttingLevel(2); }, Save::Flushed},
        {"SetStoneMiningLevel", [](U& u) { u.SetStoneMiningLevel(2); }, Save::Flushed},
        {"SetLife", [](U& u) { u.SetLife(3); }, Save::Flushed},
        {"SetLostTime", [](U& u) { u.SetLostTime(1700000000); }, Save::Flushed},
        {"SetUserInGame", [](U& u) { u.SetUserInGame(true); }, Save::Flushed},
        {"SetHasConsentIOS14", [](U& u) { u.SetHasConsentIOS14(false); }, Save::Flushed},
        {"SetUpgradeLevel", [](U& u) { u.SetUpgradeLevel(2); }, Save::Flushed},
        {"SetLastUpgradeLevel", [](U& u) { u.SetLastUpgradeLevel(2); }, Save::Flushed},
        {"SetBattleLevel", [](U& u) { u.SetBattleLevel(2); }, Save::Flushed},
        {"SetLastPlayedLevel", [](U& u) { u.SetLastPlayedLevel(4); }, Save::Flushed},
        {"SetPowerUpArmyCount", [](U& u) { u.SetPowerUpArmyCount(1); }, Save::Flushed},
        {"SetPowerUpFreezeCount", [](U& u) { u.SetPowerUpFreezeCount(1); }, Save::Flushed},
        {"SetGold", [](U& u) { u.SetGold(11); }, Save::Stored},
        {"SetWood", [](U& u) { u.SetWood(12); }, Save::Stored},
        {"SetStone", [](U& u) { u.SetStone(13); }, Save::Stored},
        {"SetAdRevenue", [](U& u) { u.SetAdRevenue(0.25); }, Save::Stored},
        {"SetAdRevenueEventCount", [](U& u) { u.SetAdRevenueEventCount(1); }, Save::Stored},
        {"SetAdRevenueEventCount10Cent", [](U& u) { u.SetAdRevenueEventCount10Cent(1); }, Save::Stored},
        {"SetTimeEventCount", [](U& u) { u.SetTimeEventCount(1); }, Save::Stored},
        {"SetRateUsSubmitted", [](U& u) { u.SetRateUsSubmitted(true); }, Save::Stored},
        {"SetDifficultyLevel", [](U& u) { u.SetDifficultyLevel(1); }, Save::Stored},
        {"SetFreeGoldTime", [](U& u) { u.SetFreeGoldTime(1700000000); }, Save::Stored},
        {"SetLastFreeSpinDate", [](U& u) { u.SetLastFreeSpinDate(1700000000); }, Save::Stored},
        {"SetLastUpgradeRewardedTime", [](U& u) { u.SetLastUpgradeRewardedTime(1700000000); }, Save::Stored},
        {"SetFirstRewardedTimeInDay", [](U& u) { u.SetFirstRewardedTimeInDay(1700000000); }, Save::Stored},
        {"SetTotalRewardedInDay", [](U& u) { u.SetTotalRewardedInDay(2); }, Save::Stored},
        {"SetFirstLevelEventSent", [](U& u) { u.SetFirstLevelEventSent(true); }, Save::Stored},
        {"SetLastLevelWin", [](U& u) { u.SetLastLevelWin(false); }, Save::Stored},
        {"SetWeaponInventory",
         [](U& u) {
             // Has to differ from the inventory the game starts with, since this row expects the
             // record to change.
             u.SetWeaponInventory({0, 1});
         },
         Save::Stored},
        {"SetOutfitInventory",
         [](U& u) {
             u.SetOutfitInventory({0, 2});
         },
         Save::Stored},
        {"SetShieldInventory", [](U& u) { u.SetShieldInventory({1}); }, Save::Stored},
        {"SetRewardedCount", [](U& u) { u.SetRewardedCount(3); }, Save::None},
        {"SetTotalRevenue", [](U& u) { u.SetTotalRevenue(1.5); }, Save::None},
    };
    return rows;
}

TEST(UserSaveModeTest, EverySetterSavesTheRecordTheWayItsRowSays) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    UserController& user = game.User();
    PrefsStore& store = game.Store();
    for (const Row& row : Rows()) {
        // The wait below keeps rows apart: a flush still pending from the row before would make a
        // Stored or None row look as if it had asked for one.
        SCOPED_TRACE(row.setter);
        while (user.HasPendingFlush()) game.Step(0.5);  // the previous row's flush is done
        // The baseline is the stored text, not the live record. A setter that changes memory only
        // therefore leaves a difference that the following rows see too, which is why the two such
        // setters stand at the end of the table, after the rows that expect an unchanged record.
        const std::string before = store.GetString(UserController::kUserKey);
        row.call(user);
        const std::string stored = store.GetString(UserController::kUserKey);
        // The comparison is between texts, so WriteRecordJson has to give the same text the
        // controller stores for the same record; a difference in formatting alone would fail the
        // saved rows.
        const std::string live = WriteRecordJson(user.CurrentUser());
        EXPECT_EQ(live != before, row.changesRecord);
        switch (row.save) {
            case Save::Flushed:
                // Also holds for the lower best score, where the text before, the stored text and
                // the live record are all the same; the pending flush below is what shows the save
                // there.
                EXPECT_EQ(stored, live);
                // Asked before the clock moves again, so the flush is still ahead.
                EXPECT_TRUE(user.HasPendingFlush());
                break;
            case Save::Stored:
                EXPECT_EQ(stored, live);
                // The missing flush is the whole difference from Flushed; the stored text looks
                // the same in both.
                EXPECT_FALSE(user.HasPendingFlush());
                break;
            case Save::None:
                // The store must not have moved. For the "again" rows the live record equals this
                // text as well, while for SetRewardedCount and SetTotalRevenue it has already
                // moved on.
                EXPECT_EQ(stored, before);
                EXPECT_FALSE(user.HasPendingFlush());
                break;
        }
    }
}

}  // namespace
