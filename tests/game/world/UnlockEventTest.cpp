/*
 * Checks the unlock events of planet 1, from paying wood to the land that opens, the follow-up
 * events that appear and what a restart brings back. PayWood plays the hero's part: it raises
 * PaidCost and calls Refresh, which lets the event react. The unlocked flags change at once, while
 * the land's rise and the camera's visit need stepped time. Tests about saving close one game at
 * the end of a block and open another on the same folder. The last two tests read the planet's own
 * data: prices, and the links between events.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleBurst.h"
#include "game/characters/CameraController.h"
#include "game/flow/GameResources.h"
#include "game/world/LandSurface.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

namespace {

// What the hero does standing in the trigger: one payment step of `wood`, then Refresh.
void PayWood(UnlockEvent& e, int wood) {
    // Capped at the price, so overpaying stops at the exact cost: 28 paid of 30 plus a step of 5
    // gives 30, not 33.
    e.PaidCost.Wood = std::min(e.UnlockCost.Wood, e.PaidCost.Wood + wood);
    e.Refresh();
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(UnlockEventTest, PaidInStepsAcrossTwoVisitsItOpensItsLandShowsItsFollowUpsAndSurvivesARestart) {
    TempDataDir dir;
    {
        PlanetGame world(dir);
        Episode& planet = world.Planet();
        UnlockEvent& bridgeEvent = *planet.GetUnlockEvent(1);  // 30 wood opens land 4
        Land& guarded = *planet.GetLand(4);
        ASSERT_EQ(guarded.UnlockEvent, &bridgeEvent);
        EXPECT_FALSE(guarded.IsUnlocked);
        // A locked land is hidden by a scale of zero.
        EXPECT_EQ(guarded.GetTransform().LocalScale(), glm::vec3(0.0f));
        EXPECT_TRUE(bridgeEvent.RendererObject->ActiveSelf()) << "a first event stands visible on the start land";
        UnlockEvent& followUp = *planet.GetUnlockEvent(10);
        EXPECT_FALSE(followUp.RendererObject->ActiveSelf());

        PayWood(bridgeEvent, 5);
        PayWood(bridgeEvent, 5);  // leaves the trigger half way
        world.game.Step(1.0);
        // The untouched events have no entry yet, so the one that was paid into sits at index 0.
        ASSERT_EQ(world.Saved().UnlockEvents.size(), 1u);
        EXPECT_EQ(world.Saved().UnlockEvents[0].PaidWood, 10);
        EXPECT_FALSE(world.Saved().UnlockEvents[0].Unlocked);
        EXPECT_FALSE(guarded.IsUnlocked);

        // 10 paid earlier plus four steps of 5 reach 30, and the last Refresh opens the land.
        for (int step = 0; step < 4; ++step) PayWood(bridgeEvent, 5);  // back again: 30 of 30
        // No time has passed since the last payment: the flags and the follow-up event switch at
        // once, and just the visible rise comes later.
        EXPECT_TRUE(bridgeEvent.Unlocked);
        EXPECT_TRUE(guarded.IsUnlocked);
        EXPECT_TRUE(followUp.RendererObject->ActiveSelf());
        world.game.Step(0.3);
        EXPECT_LT(guarded.GetTransform().LocalScale().x, 1.0f) << "the land waits under the sea for the camera";
        world.game.Step(Land::kRevealRiseDelay + Land::kRevealRiseSeconds);  // the rise and the event's 0.3 s fade
        EXPECT_NEAR(guarded.GetTransform().LocalScale().x, 1.0f, 1e-4f);
        EXPECT_FALSE(bridgeEvent.GetGameObject()->ActiveSelf());
        EXPECT_TRUE(Contains(world.Saved().UnlockedLands, 4));
        EXPECT_TRUE(world.Saved().UnlockEvents[0].Unlocked);
        EXPECT_TRUE(std::find(planet.UnlockedLands().begin(), planet.UnlockedLands().end(), &guarded) !=
                    planet.UnlockedLands().end());
    }
    PlanetGame reopened(dir);
    Episode& planet = reopened.Planet();
    EXPECT_TRUE(planet.GetLand(4)->IsUnlocked);
    // On reopening the land is at full size straight away, without the rise being played again.
    EXPECT_EQ(planet.GetLand(4)->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(planet.GetUnlockEvent(1)->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(planet.GetUnlockEvent(10)->RendererObject->ActiveSelf());
    EXPECT_FALSE(planet.GetLand(2)->IsUnlocked);
}

// The camera flies over to the opened land while it rises in sparks, looks,
// and comes back to the hero; a touch of the joystick brings it back at once.
TEST(UnlockEventTest, AnOpenedLandIsRevealedByTheCameraAndTheRevealCanBeCutShort) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.game.Step(2.0);  // past the fly-in
    CameraController& camera = *GameController::Instance->CameraController();
    Land& land = *world.Planet().GetLand(4);
    const glm::vec3 middle = land.GetComponent<LandSurface>()->CenterPoint();
    // The camera's distance before the visit, so the later check proves it moved closer and did
    // not merely start nearby.
    const float before = glm::distance(camera.GetTransform().Position(), middle);

    // The whole price in one step, which opens the land and sends the camera off within the same
    // call.
    PayWood(*world.Planet().GetUnlockEvent(1), 30);
    EXPECT_TRUE(camera.IsShowingPlace());
    world.game.Step(CameraController::kShowPlaceTravel + 0.1);
    const glm::vec3 eye = camera.GetTransform().Position();
    EXPECT_LT(glm::distance(eye, middle), std::min(before, 15.0f));
    // 0.95 allows the view to be about 18 degrees off the land's middle.
    EXPECT_GT(glm::dot(camera.GetTransform().Forward(), glm::normalize(middle - eye)), 0.95f) << "looking at it";
    EXPECT_GT(land.GetTransform().LocalScale().x, 0.93f) << "rising";
    int sparks = 0;
    // Looks at root objects alone, so a burst placed under a parent would not be counted.
    for (GameObject* root : SceneManager::GetActiveScene()->RootObjects())
        if (const ParticleBurst* burst = root->GetComponent<ParticleBurst>())
            sparks += static_cast<int>(burst->AliveCount());
    EXPECT_GT(sparks, 20);
    // Covers the rest of the visit: the look itself, then the way back.
    world.game.Step(CameraController::kShowPlaceHold + CameraController::kShowPlaceTravel + 0.1);
    EXPECT_FALSE(camera.IsShowingPlace());
    EXPECT_NEAR(land.GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // Starts a second visit directly, since the event is already paid and cannot trigger another.
    camera.ShowPlace(middle, glm::normalize(middle));
    world.game.Step(0.3);
    // The W key stands in for the joystick. The key goes down 0.3 s into the visit, and the camera
    // must be done within the shorter skip time.
    Input::Current().InjectKeyDown(Key::W);
    world.game.Step(CameraController::kShowPlaceSkipReturn + 0.1);
    EXPECT_FALSE(camera.IsShowingPlace()) << "the joystick cut the look short";
    // Released again so the input is not left with a held key.
    Input::Current().InjectKeyUp(Key::W);
}

TEST(UnlockEventTest, PartialPaymentIsRestoredAndTheLandsStayHiddenUntilPaid) {
    TempDataDir dir;
    {
        PlanetGame world(dir);
        // Closed with no step after the payment, so the 25 wood must be saved without the game
        // running on.
        PayWood(*world.Planet().GetUnlockEvent(2), 25);
    }
    PlanetGame reopened(dir);
    Episode& planet = reopened.Planet();
    EXPECT_EQ(planet.GetUnlockEvent(2)->PaidCost.Wood, 25);
    EXPECT_TRUE(planet.GetLand(1)->IsUnlocked) << "the start land is open";
    EXPECT_EQ(planet.GetLand(1)->GetTransform().LocalScale(), glm::vec3(1.0f));
    for (int landNo : {2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        EXPECT_FALSE(planet.GetLand(landNo)->IsUnlocked) << landNo;
        EXPECT_EQ(planet.GetLand(landNo)->GetTransform().LocalScale(), glm::vec3(0.0f)) << landNo;
    }
    EXPECT_FALSE(planet.IsRewardedEnabled());
}

TEST(UnlockEventTest, AKeyPriceBecomesGoldFromTheKeyTable) {
    TempDataDir dir;
    // Kept alive to the end of the test, because `price` below is a reference into its planet.
    PlanetGame world(dir);
    // Event 7 asks for 100 gold and a key; the scene's table prices that key at 150 gold.
    const Cost& price = world.Planet().GetUnlockEvent(7)->UnlockCost;
    EXPECT_EQ(price.Gold, 250);
    // Cleared by the conversion: 100 + 150 gives the 250 gold, and the key must not be asked for
    // as well. The stone part stays as it was.
    EXPECT_EQ(price.Key, 0);
    EXPECT_EQ(price.Stone, 220);
}

TEST(UnlockEventTest, PricesGrowAlongTheChainsAndEveryEventIsReachable) {
    TempDataDir dir;
    PlanetGame world(dir);
    Episode& planet = world.Planet();
    // Lower bounds, so the planet can gain events and lands without breaking the test.
    ASSERT_GE(planet.UnlockEvents.size(), 12u);
    ASSERT_GE(planet.Lands.size(), 8u);
    std::vector<UnlockEvent*> reached;
    std::vector<UnlockEvent*> open;
    for (const ObjectRef<UnlockEvent>& e : planet.UnlockEvents)
        if (e->ForceShowUnlockEvent) open.push_back(e.Get());
    // One number to compare prices by, with gold weighing ten times as much as stone or wood.
    // Event 7 comes to 250 * 10 + 220 = 2720 plus any wood. Keys are left out because they have
    // already become gold.
    auto total = [](const Cost& c) { return c.Gold * 10 + c.Stone + c.Wood; };
    // Walks from the events shown at the start along NextUnlockEvents, with `open` as a stack. An
    // event with two predecessors is reached twice, which does no harm to the search below. The
    // links must not loop back, since the walk ends when the stack is empty.
    while (!open.empty()) {
        UnlockEvent* e = open.back();
        open.pop_back();
        reached.push_back(e);
        for (const ObjectRef<UnlockEvent>& next : e->NextUnlockEvents) {
            // Strictly dearer at each link, so two linked events with equal totals fail.
            EXPECT_GT(total(next->UnlockCost), total(e->UnlockCost)) << e->Id << " -> " << next->Id;
            open.push_back(next.Get());
        }
    }
    // An event missing from `reached` has no chain leading to it from a starting event, so a
    // player could never get to it.
    for (const ObjectRef<UnlockEvent>& e : planet.UnlockEvents)
        EXPECT_NE(std::find(reached.begin(), reached.end(), e.Get()), reached.end())
            << "event " << e->Id << " never shows";
}

}  // namespace
