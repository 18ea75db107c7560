/*
 * Puts gold pieces through the running game, from the drop to the credit on the hero. A test drops
 * pieces, tells the spawner to collect them and steps the clock; until that call the pieces stay
 * waiting. Two events are recorded side by side, one for a piece that arrives and one for an
 * amount the spawner credits, so an arrival can be told apart from a payment. The last test comes
 * in from the other end: it kills an enemy and inspects the pieces that fall.
 */
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/PlayerController.h"
#include "game/economy/Gold.h"
#include "game/enemies/AiWolfPlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/UserController.h"
#include "game/world/BaseEpisode.h"
#include "game/world/SpawnManager.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tavrill {
namespace {

class GoldTest : public testing::Test {
protected:
    GoldTest() {
        // The fixture member is built before this body runs, so the game is already up and can be
        // asked for its spawner.
        spawner = GameController::Instance->SpawnManager();
        earnedPieces = Gold::GoldEarned.Subscribe([this](Gold* gold) { arrivals.push_back(gold); });
        earnedGold = SpawnManager::GoldEarned.Subscribe([this](int amount) { credits.push_back(amount); });
    }

    // Drops `count` pieces and lays them `metres` beside the hero, standing still unless told to fly.
    std::vector<Gold*> DropBesideHero(int count, float metres, int amount = 4, int experience = 3,
                                      float moveSpeed = 0.0f) {
        const Transform& hero = fixture.Hero().GetTransform();
        // The experience is a total for the whole drop, while the amount is per piece: 3
        // experience over 3 pieces leaves 1 on each.
        spawner->SpawnGolds(amount, count, experience, hero.Position(), hero.Rotation());
        std::vector<Gold*> golds;
        // This walks the whole list, so pieces still waiting from an earlier drop would be moved
        // and returned too. Collect or despawn them before dropping again.
        for (auto& ref : spawner->GoldList) {
            Gold* gold = ref.Get();
            gold->MoveSpeed = moveSpeed;
            // Replaces the position the spawner chose, so the distance to the hero is exact.
            gold->GetTransform().SetPosition(hero.Position() + hero.Right() * metres);
            golds.push_back(gold);
        }
        // Plain pointers outlive the list entries: GoldList empties when the pieces take off, and
        // the tests still look at them afterwards.
        return golds;
    }
    int HeroGold() const { return fixture.Hero().PlayerInfo.Gold; }
    int SavedGold() { return fixture.Game().Registry().UserController->CurrentUser().Gold; }

    EnemyFixture fixture;
    SpawnManager* spawner = nullptr;
    std::vector<Gold*> arrivals;
    std::vector<int> credits;
    // Declared after the vectors and so destroyed before them, as the callbacks push into those
    // vectors.
    Subscription earnedPieces, earnedGold;
};

// The pieces have no speed, so each is judged at the distance it was laid. The reach ends above
// 1.4 metres and no farther than 1.5.
TEST_F(GoldTest, PiecesWithinReachOfTheHeroArriveAndTheFartherOnesKeepFlying) {
    struct Case {
        float metres;
        bool arrives;
    };
    for (const Case c : {Case{1.4f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.metres);
        arrivals.clear();
        std::vector<Gold*> golds = DropBesideHero(1, c.metres);
        spawner->CollectGolds();
        // One second of waiting, the longest start delay and a tenth to spare, so the piece has
        // taken off by now.
        fixture.Step(1.0 + Gold::kMaxStartDelay + 0.1);
        EXPECT_EQ(arrivals.size(), c.arrives ? 1u : 0u);
        EXPECT_EQ(golds[0]->IsFlying(), !c.arrives);
        spawner->DespawnGolds();
    }
}

TEST_F(GoldTest, EachPieceWaitsASecondThenFliesInAndPaysOnce) {
    fixture.Hero().PlayerInfo.Gold = 100;
    const int level = fixture.Hero().PlayerInfo.Level;
    const int points = fixture.Hero().PlayerInfo.LevelPoint;
    // A speed of 14 brings the pieces in from 6 metres within the two-second step further down.
    std::vector<Gold*> golds = DropBesideHero(3, 6.0f, 4, 3, 14.0f);
    ASSERT_EQ(golds.size(), 3u);
    EXPECT_EQ(golds[0]->Experience, 1) << "the experience is shared by the pieces";

    spawner->CollectGolds();
    fixture.Step(0.95);
    for (Gold* gold : golds) EXPECT_TRUE(gold->IsWaiting()) << "spins until the pause is over";
    fixture.Step(0.1);
    for (Gold* gold : golds) EXPECT_TRUE(gold->IsFlying());
    // A piece that takes off leaves GoldList; those in the air are found in FlyingGoldList.
    EXPECT_TRUE(spawner->GoldList.empty());

    fixture.Step(2.0);
    EXPECT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(credits, (std::vector<int>{4, 4, 4}));
    // 100 at the start plus 3 pieces of 4 makes 112, on the hero and in the saved user alike.
    EXPECT_EQ(HeroGold(), 112);
    EXPECT_EQ(SavedGold(), 112);
    // The level must hold still for the next check to mean anything: 3 pieces of 1 experience add
    // 3 points within the same level.
    EXPECT_EQ(fixture.Hero().PlayerInfo.Level, level);
    EXPECT_EQ(fixture.Hero().PlayerInfo.LevelPoint, points + 3);
    for (Gold* gold : golds) EXPECT_FALSE(gold->GetGameObject()->ActiveSelf()) << "back in the pool";
}

// A piece the spawner does not return stays by the hero, frame after frame.
TEST_F(GoldTest, APieceLingeringByTheHeroReportsItsArrivalOnce) {
    GameObject* prefab = spawner->GoldPrefab.Get();
    ASSERT_NE(prefab, nullptr) << "the play scene names the gold template";
    const Transform& hero = fixture.Hero().GetTransform();
    // Taken straight from the pool, the piece is unknown to the spawner, and at 0.5 metres it is
    // within reach from the start.
    GameObject* piece = ObjectPool::Current().Spawn(*prefab, hero.Position() + hero.Right() * 0.5f, hero.Rotation());
    Gold* gold = piece->GetComponent<Gold>();
    gold->MoveSpeed = 0.0f;
    gold->GoToPlayer();
    // After the one-second wait, about a second of frames remains in which a repeated report would
    // show.
    fixture.Step(2.0);
    EXPECT_EQ(arrivals.size(), 1u);
    EXPECT_TRUE(credits.empty()) << "the spawner credits only the pieces it dropped";
    ObjectPool::Current().Despawn(piece);
}

TEST_F(GoldTest, PiecesReturnedWhileFlyingCreditNothingAndPayOnceWhenDroppedAgain) {
    fixture.Hero().PlayerInfo.Gold = 0;
    struct Case {
        const char* name;
        bool heroDies;
    };
    for (const Case c : {Case{"despawned", false}, Case{"the hero died", true}}) {
        SCOPED_TRACE(c.name);
        // At a speed of 2 the pieces are still in the air after 1.05 s, which the test needs in
        // order to take them back in mid-flight.
        std::vector<Gold*> golds = DropBesideHero(2, 6.0f, 5, 2, 2.0f);
        spawner->CollectGolds();
        fixture.Step(1.05);
        ASSERT_TRUE(golds[0]->IsFlying());
        if (c.heroDies)
            spawner->OnPlayerDead(&fixture.Hero(), nullptr);
        else
            spawner->DespawnGolds();
        for (Gold* gold : golds) EXPECT_FALSE(gold->GetGameObject()->ActiveSelf());
        Gold::GoldEarned.Raise(golds[0]);  // a late report of a returned piece
        fixture.Step(3.0);
        EXPECT_TRUE(credits.empty());
        EXPECT_EQ(HeroGold(), 0);
        EXPECT_TRUE(spawner->FlyingGoldList().empty());
    }

    // The pool hands the same pieces out again: they wait, then pay once.
    std::vector<Gold*> again = DropBesideHero(2, 6.0f, 5, 2, 14.0f);
    // Longer than the one-second pause, yet no collect call was made: a piece that had kept its
    // flying state from its earlier use would have left by now.
    fixture.Step(1.5);
    for (Gold* gold : again) EXPECT_TRUE(gold->IsWaiting());
    spawner->CollectGolds();
    fixture.Step(3.0);
    EXPECT_EQ(credits, (std::vector<int>{5, 5}));
    EXPECT_EQ(HeroGold(), 10);
}

TEST_F(GoldTest, AKilledEnemyDropsItsPiecesOnThePlanetByRank) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    struct Case {
        const char* name;
        MobType rank;
        int goldCount, experience;
        int pieces, amount, pieceExperience;
    };
    // The amount column starts from a GoldAmount of 1, giving 4 for the normal rank and 16 for the
    // boss. Experience is divided in whole numbers: 10 over 8 boss pieces gives 1 each.
    const Case cases[] = {
        {"normal", MobType::Normal, 1, 10, 1, 4, 10},
        {"boss", MobType::Boss, 1, 10, 8, 16, 1},
        {"no pieces", MobType::Normal, 0, 10, 0, 0, 0},
    };
    LevelController* level = GameController::Instance->LevelController();
    ASSERT_TRUE(level && level->CurrentEpisode && level->GameplayContainer);
    const float worldSize = level->CurrentEpisode->WorldSize;
    const SphereCollider* ground = level->CurrentEpisode->EpisodeCollider.Get();
    ASSERT_NE(ground, nullptr);
    // The collider's radius is in local units, so the scale turns it into the planet's radius in
    // the world.
    const float radius = ground->Radius() * ground->GetTransform().LossyScale().x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawner->DespawnGolds();
        auto& mob = fixture.Spawn<AiWolfPlayerController>("prefabs/Wolf", fixture.FromHero(8.0f));
        mob.PlayerInfo.MobType = c.rank;
        mob.GoldCount = c.goldCount;
        mob.GoldAmount = 1;
        mob.Experience = c.experience;
        fixture.Step(0.1);
        // The fixture gives the mob 50 health at most, so one hit of 100 kills it. The pieces are
        // expected at once, with no step in between.
        mob.PlayerProjectileDamaged(&fixture.Hero(), 100.0f);

        ASSERT_EQ(spawner->GoldList.size(), static_cast<std::size_t>(c.pieces));
        for (auto& ref : spawner->GoldList) {
            EXPECT_EQ(ref->GoldAmount, c.amount);
            EXPECT_EQ(ref->Experience, c.pieceExperience);
            EXPECT_TRUE(ref->IsWaiting());
            EXPECT_NEAR(glm::length(ref->GetTransform().Position()), radius + 0.5f * worldSize, 0.05f)
                << "lies on the planet, lifted by half the world size";
            EXPECT_NEAR(ref->GetTransform().LossyScale().x, worldSize, 1e-4f);
        }
        fixture.Step(3.0);
    }
}

}  // namespace
}  // namespace tavrill
