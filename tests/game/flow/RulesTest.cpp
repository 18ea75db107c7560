/*
 * Pins down the game's small rules as tables of input and result: groups, layer masks, level
 * points, name keys, time windows and the bookkeeping in the user's record. The first tests call
 * static helpers directly, while those on the user's record start a GameHarness over a temporary
 * directory. The random seed and the overridden clock are shared state, so a test that depends on
 * either sets it itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameResources.h"
#include "game/flow/PrefabManager.h"
#include "game/flow/Util.h"
#include "game/progress/UserController.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

TEST(ConfigControllerTest, AbGroupFromTheSegment) {
    // Segments 3 to 5 fall in group 1 and 6 is back in group 0, so the group is not a simple
    // threshold.
    for (auto [segment, group] : {std::pair{0, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 0}, {8, 0}, {999, 1}})
        EXPECT_EQ(ConfigController::AbGroupOf(segment), group) << segment;
}

TEST(UtilTest, LayersMasksAndCurves) {
    // A mask holds layers 11, 12, 13, 14 and 19 without the layer asked for. For 11 that is bits
    // 12, 13, 14 and 19, so 0x87000; for 19 it is bits 11 to 14, so 0x7800. Layers outside the
    // five get 0.
    for (auto [layer, mask] :
         {std::pair{11, 0x87000}, {12, 0x86800}, {13, 0x85800}, {14, 0x83800}, {19, 0x7800}, {10, 0}, {0, 0}})
        EXPECT_EQ(Util::CreateLayerMask(layer), mask) << layer;
    EXPECT_EQ(Util::GetLayer(CharacterType::Enemy), 11);
    EXPECT_EQ(Util::GetLayer(CharacterType::Me), 12);
    // Starts at 5 and doubles with each level.
    for (auto [level, points] : {std::pair{0, 5}, {1, 10}, {2, 20}, {3, 40}})
        EXPECT_EQ(Util::GetMaxLevelPoint(level), points);
    EXPECT_EQ(Util::GetDungeonLevelEventId(1, 1), 1);
    EXPECT_EQ(Util::GetDungeonLevelEventId(2, 5), 10);
    // The limit is a squared distance and is itself excluded: 3*3 + 4*4 = 25 is not near at 25 but
    // is at 25.01.
    EXPECT_FALSE(Util::CheckPlayerIsNear({0, 0, 0}, {3, 4, 0}, 25.0f));
    EXPECT_TRUE(Util::CheckPlayerIsNear({0, 0, 0}, {3, 4, 0}, 25.01f));
    std::vector<int> one{42};
    Util::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(UtilTest, ShuffleAndDrawnMillisecondsRepeatUnderOneSeed) {
    auto draw = [](std::uint64_t seed) {
        // Locked anew in each draw, so the result depends on the seed alone and not on what was
        // drawn earlier.
        Random::LockSeed(seed);
        std::vector<int> items(20);
        for (int i = 0; i < 20; ++i) items[i] = i;
        Util::Shuffle(items);
        // These values have to repeat as well, so they must come from the seeded generator and not
        // from the clock.
        for (int i = 0; i < 3; ++i) items.push_back(Util::GetNowMilliseconds());
        return items;
    };
    const std::vector<int> first = draw(7);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
}

TEST(GameTablesTest, PowerUpListAndEnemyKeys) {
    std::vector<PowerUpType> all = GameResources::BuildAllPowerUps();
    // Stops the test on a wrong size, since front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all.front(), PowerUpType::BouncingArrow);
    EXPECT_EQ(all.back(), PowerUpType::Heal);
    EXPECT_EQ(PrefabManager::KeyOf("Cactus Boss"), "CactusBoss");
    EXPECT_EQ(ToString(MobName::StickmanTwo), "StickmanTwo");
    EXPECT_EQ(static_cast<int>(MobName::StickmanOne), 10000);

    // Only the checks from here on create game objects; those above work without an engine.
    Engine engine;
    GameObject* boss = GameObject::Create("Cactus Boss");
    GameObject* twin = GameObject::Create("CactusBoss");
    auto* prefabs = GameObject::Create("prefabs")->AddComponent<PrefabManager>();
    // Both names lead to the key "CactusBoss", so the two templates compete for one entry and the
    // one from Mobs has to win over the one from BossMobs.
    prefabs->Mobs = {boss};
    prefabs->BossMobs = {twin};
    prefabs->Awake();                                             // the table is built from the lists the scene set
    EXPECT_EQ(prefabs->GetMobPrefab(MobName::CactusBoss), boss);  // the first template under a key wins
    EXPECT_EQ(prefabs->GetMobPrefab(MobName::Wolf), nullptr);
}

TEST(UserRulesTest, DayWindowsAndDungeonBookkeeping) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    UserController& user = game.User();
    const std::int64_t registered = user.GetRegisterTime();
    struct Window {
        std::int64_t elapsed;
        bool day0, day7;
    };
    // The windows run in seconds from registration and exclude their end: 86400 is one day and
    // 604800 is seven, so each is false at exactly that value.
    for (const Window& w : {Window{0, true, true}, Window{86399, true, true}, Window{86400, false, true},
                            Window{604799, false, true}, Window{604800, false, false}}) {
        Util::OverrideNow(registered + w.elapsed);
        EXPECT_EQ(user.IsWithinDay0(), w.day0) << w.elapsed;
        EXPECT_EQ(user.IsWithinDay7(), w.day7) << w.elapsed;
    }
    // Removes the override, so that later code does not go on with the shifted time.
    Util::OverrideNow(std::nullopt);

    EXPECT_EQ(user.GetDungeonGoldWaveIndex(1, 2), 0);
    user.SetDungeonGoldWaveIndex(1, 2, 4);
    // Writing the same pair again replaces its entry, so the list keeps one element.
    user.SetDungeonGoldWaveIndex(1, 2, 5);
    EXPECT_EQ(user.GetDungeonGoldWaveIndex(1, 2), 5);
    EXPECT_EQ(user.CurrentUser().DungeonGoldWaveList.size(), 1u);

    user.AddFinishedDungeonList(UserController::FinishedDungeonId(1, 3));
    user.AddFinishedDungeonList(UserController::FinishedDungeonId(1, 3));
    // This list keeps duplicates, unlike the list of sent events below, where a repeated 4 is
    // stored once.
    EXPECT_EQ(user.GetFinishedDungeonList().size(), 2u);
    EXPECT_TRUE(user.UserFinishedThisDungeonBefore(1, 3));
    // The order of the two numbers matters: 1 and 3 were finished, 3 and 1 were not.
    EXPECT_FALSE(user.UserFinishedThisDungeonBefore(3, 1));

    user.SetDungeonEventSent(4);
    user.SetDungeonEventSent(4);
    EXPECT_EQ(user.CurrentUser().DungeonFinishEventList, std::vector<int>{4});
    EXPECT_TRUE(user.HasWeapon(0));
    EXPECT_FALSE(user.HasShield(2));

    user.SetPowerUps({PowerUpType::Heal, PowerUpType::BackArrow});
    DungeonInfos infos = user.GetDungeonInfos();
    EXPECT_EQ(infos.PowerUps, (std::vector<PowerUpType>{PowerUpType::Heal, PowerUpType::BackArrow}));

    user.SetRewardedCount(9);  // memory only until the next save of the record
    EXPECT_EQ(game.Store().GetString(UserController::kUserKey).find("\"RewardedCount\":9"), std::string::npos);
}

TEST(UserRulesTest, AbGroupIsDrawnOnlyOnTheFirstRun) {
    TempDataDir dir;
    {
        GameHarness game(dir.Path());
        // Written before the start, because the group is drawn during it. Segment 4 belongs to
        // group 1.
        game.Store().SetInt(ConfigController::kSegmentKey, 4);
        game.Start();
        EXPECT_EQ(game.User().GetAbGroup(), 1);
        EXPECT_TRUE(game.User().GetAbTestEnabled());
    }
    // Opens the same directory after the inner scope has closed the first harness. Segment 0 would
    // give group 0, so a result of 1 can only come from the saved record.
    GameHarness game(dir.Path());
    game.Store().SetInt(ConfigController::kSegmentKey, 0);  // a second run never redraws
    game.Start();
    EXPECT_EQ(game.User().GetAbGroup(), 1);
}
