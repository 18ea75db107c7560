/*
 * Spawns each enemy kind's template from the pool in front of a near-immortal hero and lets the
 * two fight for 20 simulated seconds, one test case per kind. While the frames run, the case
 * gathers the state names the enemy passes through and the warnings logged. Afterwards it demands
 * a change of state, an attack, an empty log and an answer for the events named in the clips.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/PlayerController.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameEnums.h"
#include "game/flow/PrefabManager.h"
#include "game/world/GravityAttractor.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The loop needs the enumerators from Burrow to SunfloraPixie to have consecutive values: one
// added between them joins by itself, one outside the span has to be pushed by hand like the two
// below. gtest refuses duplicate test names, so no kind may appear twice.
std::vector<MobName> EveryMobName() {
    std::vector<MobName> names;
    for (int value = static_cast<int>(MobName::Burrow); value <= static_cast<int>(MobName::SunfloraPixie); ++value)
        names.push_back(static_cast<MobName>(value));
    names.push_back(MobName::StickmanOne);
    names.push_back(MobName::StickmanTwo);
    return names;
}

// Every named event of the kind's clips that no state of the kind answers.
std::vector<std::string> UnansweredEvents(BaseMobController& mob) {
    std::vector<std::string> unanswered;
    const AnimatorController* controller = mob.Animator ? mob.Animator->GetController() : nullptr;
    // A missing controller yields a non-empty list, so the caller's comparison fails instead of
    // passing with nothing checked.
    if (!controller) return {"(no animator controller)"};
    for (const AnimatorController::Layer& layer : controller->Layers())
        for (const AnimatorController::State& state : layer.States) {
            if (!state.Clip) continue;
            for (const AnimEvent& event : state.Clip->Events) {
                // The melee event counts by its function name alone; OnAnimationEvent counts only
                // if the mob knows its text. Any other function is reported.
                const bool answered =
                    event.Function == "OnMeleeAttackAnimationFinished" ||
                    (event.Function == "OnAnimationEvent" && mob.HandlesAnimationEvent(event.TextParameter));
                if (!answered) unanswered.push_back(state.Name + ": " + event.Function + " " + event.TextParameter);
            }
        }
    return unanswered;
}

// Each enemy of the template table fights the hero on open ground for 20 s:
// it must wait or chase and attack, log nothing amiss, and its clips must
// name only events its states answer. One case per kind, so they run apart.
class EnemyTemplates : public ::testing::TestWithParam<MobName> {};

TEST_P(EnemyTemplates, FightsTheHeroForTwentySecondsWithoutAFault) {
    const MobName name = GetParam();
    EnemyFixture fixture;
    fixture.AddNavPatch(fixture.FromHero(0.0f), 40.0f);
    PlayerController& hero = fixture.Hero();
    hero.PlayerInfo.MaxHealth = hero.PlayerInfo.Health = 1e9f;
    const PrefabManager* table = PrefabManager::Instance.Get();
    ASSERT_NE(table, nullptr);
    GameObject* prefab = table->GetMobPrefab(name);
    ASSERT_NE(prefab, nullptr) << "every kind has a template in the table";

    test::LogCapture log(LogLevel::Warning);
    const glm::vec3 at = fixture.FromHero(7.0f);
    // The world is round about the origin, so turning the up axis towards the position stands the
    // enemy upright on the ground.
    GameObject* object = ObjectPool::Current().Spawn(*prefab, at, Math::FromToRotation({0, 1, 0}, at));
    BaseMobController* mob = object->GetComponent<BaseMobController>();
    ASSERT_NE(mob, nullptr) << "the template holds an enemy controller";
    EXPECT_EQ(PrefabManager::KeyOf(prefab->Name()), ToString(name));
    mob->SetDungeon(nullptr);
    mob->PlayerInfo.SpawnPoint = at;
    mob->SetPlayerColor(CharacterType::Enemy, GravityAttractor::Instance.Get());
    mob->TargetInfo.SetTarget(hero.GetGameObject());
    mob->MePlayerController = &hero;
    mob->PlayerSpawned();
    // Set after PlayerSpawned, so nothing the spawn does to health can replace it.
    mob->PlayerInfo.MaxHealth = mob->PlayerInfo.Health = 1e9f;  // the hero's arrows do not end the fight

    // Seeding with the first state means a size of 2 needs just one change.
    std::set<std::string> states{mob->StateName};
    bool attacked = false;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        fixture.Step(kFrame);
        states.insert(mob->StateName);
        attacked = attacked || mob->StateName.find("Attack") != std::string::npos;
    }
    EXPECT_GE(states.size(), 2u) << "it changed its state";
    EXPECT_TRUE(attacked) << "it attacked";
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_EQ(UnansweredEvents(*mob), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EnemyTemplates, ::testing::ValuesIn(EveryMobName()),
                         [](const ::testing::TestParamInfo<MobName>& info) {
                             return std::string(ToString(info.param));
                         });

}  // namespace
}  // namespace tavrill
