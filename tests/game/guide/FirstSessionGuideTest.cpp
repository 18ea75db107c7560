/*
 * Plays the first-session guide from its first step to its last through four worlds that share one
 * data folder, so each world starts from what the one before it stored. In each session the test
 * changes the hero's position, his wood or a paid cost directly, steps the game so that the guide
 * can react, and then checks the current step, the goal and the markers. The inner scopes close
 * one world before the next opens the same folder.
 */
#include <gtest/gtest.h>

#include "game/characters/PlayerController.h"
#include "game/economy/BuildingSkill.h"
#include "game/economy/Tree.h"
#include "game/guide/FirstSessionGuide.h"
#include "game/ui/SceneSearch.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

namespace {

using Step = FirstSessionGuide::Step;

// Searched for on each call, because every new world brings a guide of its own.
FirstSessionGuide& Guide() {
    std::vector<FirstSessionGuide*> found = EnabledInScene<FirstSessionGuide>();
    EXPECT_EQ(found.size(), 1u) << "the play scene has no guide";
    return *found.front();
}

PlayerController& Hero() { return *GameController::Instance->SpawnManager()->InstantiatedPlayer; }

// An empty reference counts as not shown, and so does an object whose parent is inactive.
bool Shown(const ObjectRef<GameObject>& object) { return object && object->ActiveInHierarchy(); }

// A point `metres` from p along the planet's surface, in some direction.
glm::vec3 Along(const glm::vec3& p, float metres) {
    // The cross product is at right angles to p, so the move starts out along the surface, and the
    // result is scaled back to p's distance from the centre. With p 10 long and 1.5 metres, the
    // sum is about 10.11 long and is brought back to 10.
    const glm::vec3 side = glm::normalize(glm::cross(p, glm::vec3(0.3f, 0.2f, 1.0f)));
    return glm::normalize(p + side * metres) * glm::length(p);
}

}  // namespace

TEST(FirstSessionGuideTest, StepsFromTheHandToTheTreeTheFirstUnlockAndTheSkillBuildingAndAreRemembered) {
    TempDataDir dir;
    {
        PlanetGame world(dir);
        world.game.Step(0.2);
        FirstSessionGuide& guide = Guide();
        EXPECT_EQ(guide.CurrentStep(), Step::Move);
        EXPECT_TRUE(Shown(guide.Hand)) << "no drag-to-move hand on a first run";
        EXPECT_FALSE(Shown(guide.GoalMarker));
        UnlockEvent& first = *world.Planet().GetUnlockEvent(1);
        EXPECT_TRUE(first.IsShowingUI()) << "the first price is not on screen from the start";

        Hero().GetTransform().SetPosition(Along(Hero().GetTransform().Position(), 1.5f));
        world.game.Step(0.2);
        EXPECT_EQ(guide.CurrentStep(), Step::Tree);
        EXPECT_FALSE(Shown(guide.Hand));
        ASSERT_NE(guide.Goal(), nullptr);
        EXPECT_NE(guide.Goal()->GetComponent<Tree>(), nullptr) << "the first goal is not a tree";
        EXPECT_TRUE(Shown(guide.GoalMarker));
        EXPECT_TRUE(Shown(guide.GroundArrow));
        EXPECT_GT(glm::distance(guide.Goal()->GetTransform().Position(), guide.GoalMarker->GetTransform().Position()),
                  2.0f)
            << "the marker hangs over its goal";
        // Three seconds without the hero coming near, so a price that hides after a delay would be
        // caught.
        world.game.Step(3.0);
        EXPECT_TRUE(first.IsShowingUI()) << "the first price went away while the hero is far from it";

        // Exactly the price in wood, with nothing to spare, must be enough to move the guide on.
        Hero().PlayerInfo.Wood = first.UnlockCost.Wood;  // now it can be paid
        world.game.Step(0.2);
        EXPECT_EQ(guide.CurrentStep(), Step::Unlock);
        EXPECT_EQ(guide.Goal(), first.GetGameObject());
    }
    {
        PlanetGame world(dir);  // a restart resumes the guide where it was
        world.game.Step(0.2);
        FirstSessionGuide& guide = Guide();
        EXPECT_EQ(guide.CurrentStep(), Step::Unlock);
        UnlockEvent& first = *world.Planet().GetUnlockEvent(1);
        // The cost is written straight into the event, so Refresh has to follow for the event to
        // act on it.
        first.PaidCost = first.UnlockCost;  // paid from afar, so the hero is not yet at a building
        first.Refresh();
        world.game.Step(0.5);
        ASSERT_TRUE(first.Unlocked);
        EXPECT_EQ(guide.CurrentStep(), Step::Skill);
        ASSERT_NE(guide.Goal(), nullptr);
        EXPECT_NE(guide.Goal()->GetComponent<BuildingSkill>(), nullptr) << "the third goal is not a skill building";

        EXPECT_TRUE(Shown(guide.GoalMarker));
        // Beside the building, 2.5 along the surface, rather than on its centre.
        Hero().GetTransform().SetPosition(Along(guide.Goal()->GetTransform().Position(), 2.5f));
        world.game.Step(1.5);  // the panel opens as the hero arrives
        EXPECT_EQ(guide.CurrentStep(), Step::Done);
        EXPECT_FALSE(Shown(guide.GoalMarker));
        EXPECT_FALSE(Shown(guide.GroundArrow));
        EXPECT_FALSE(first.KeepCostShown);
    }
    {
        PlanetGame world(dir);  // a finished guide stays finished...
        world.game.Step(0.2);
        EXPECT_EQ(Guide().CurrentStep(), Step::Done);
        EXPECT_FALSE(Shown(Guide().Hand));
        // The guide's progress must stay out of the user record.
        EXPECT_EQ(world.game.Store().GetString("current_user").find("guide"), std::string::npos);
        // Called while this world is still open, so that the next one starts from the reset state.
        FirstSessionGuide::ResetGuide();  // ...until the options reset it
    }
    PlanetGame world(dir);
    world.game.Step(0.2);
    EXPECT_EQ(Guide().CurrentStep(), Step::Move);
}
