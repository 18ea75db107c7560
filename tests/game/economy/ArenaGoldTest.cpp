/*
 * Plays the first fight of a dungeon and follows the dropped gold from the kill to the hero's
 * purse and the saved record. Health bars are counted before and after the kill. Two different
 * events are recorded, one for each gold piece that arrives and one for each amount credited, and
 * both must match the number of pieces dropped.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/characters/PlayerController.h"
#include "game/economy/Gold.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/ui/WorldCanvas.h"
#include "game/world/SpawnManager.h"
#include "tests/game/support/GameHarness.h"

namespace tavrill {
namespace {

// The first arena of planet 1's dungeon: its enemies fight under bars, and
// the gold they drop comes to the hero once the last one is dead.
TEST(ArenaGoldTest, ArenaEnemiesHaveBarsAndTheirGoldFliesInASecondAfterTheLastDies) {
    TempDataDir dir;
    GameHarness game{dir.Path()};
    game.Start();
    GameController::Instance->LoadLevel(true, 1, 1, {0, 19.6f, 0});
    game.Step(1.5);
    SpawnManager& spawner = *GameController::Instance->SpawnManager();
    PlayerController& hero = *spawner.InstantiatedPlayer;
    std::vector<BaseMobController*> mobs;
    for (auto& mob : spawner.ActiveMobList) mobs.push_back(static_cast<BaseMobController*>(mob.Get()));
    ASSERT_FALSE(mobs.empty());
    ASSERT_TRUE(WorldCanvas::Instance);
    EXPECT_EQ(WorldCanvas::Instance->HPBarCount(), mobs.size() + 1) << "the hero and every enemy";

    std::vector<Gold*> arrivals;
    // Both vectors are declared before the subscriptions, whose handlers hold references to them.
    std::vector<int> credits;
    Subscription earned = Gold::GoldEarned.Subscribe([&](Gold* gold) { arrivals.push_back(gold); });
    Subscription credited = SpawnManager::GoldEarned.Subscribe([&](int amount) { credits.push_back(amount); });
    const int goldBefore = hero.PlayerInfo.Gold;
    for (BaseMobController* mob : mobs) mob->PlayerProjectileDamaged(&hero, mob->PlayerInfo.MaxHealth * 10.0f);
    // Counted and summed before any time passes, while all the pieces still lie in the list.
    const std::size_t pieces = spawner.GoldList.size();
    ASSERT_GT(pieces, 0u);
    int dropped = 0;
    for (auto& gold : spawner.GoldList) dropped += gold->GoldAmount;
    EXPECT_EQ(WorldCanvas::Instance->HPBarCount(), 1u) << "the dead enemies' bars are gone";

    // Stops just short of the one second delay, when nothing may have moved or been credited yet.
    game.Step(0.95);
    EXPECT_TRUE(credits.empty()) << "the gold waits a second";
    EXPECT_EQ(spawner.GoldList.size(), pieces);
    game.Step(4.0);
    EXPECT_EQ(arrivals.size(), pieces) << "each piece arrives once";
    EXPECT_EQ(credits.size(), pieces);
    EXPECT_EQ(hero.PlayerInfo.Gold, goldBefore + dropped);
    // The saved total has to agree with the hero's own count, so the pieces are credited once in
    // both places.
    EXPECT_EQ(game.User().GetGold(), goldBefore + dropped);
}

}  // namespace
}  // namespace tavrill
