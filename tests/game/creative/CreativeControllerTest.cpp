/*
 * Checks that the creative configuration leaves normal play alone until its switches are on. The
 * value queries return whether something was configured and hand the value back through a
 * reference, so the tests fill the variables beforehand and look at both results.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/creative/CreativeController.h"

using namespace tavrill;

TEST(CreativeControllerTest, AsCreatedEveryQueryGivesTheNormalAnswer) {
    Engine engine;
    auto* creative = GameObject::Create("creative")->AddComponent<CreativeController>();
    EXPECT_FALSE(creative->IsActive);
    EXPECT_TRUE(creative->ShowJoystick() && creative->ShowPowerupPopup() && creative->ShowResources() &&
                creative->ShowMobHealthBars() && creative->ShowSkillGainUI() && creative->ShowSettingsButton());
    EXPECT_FALSE(creative->ShowSinglePowerupPopup());
    // Starting values that differ from the defaults show which queries write even when they return
    // false: the multiplier goes from 7 to 1 and the resources from 5 to 0, while hit count and
    // speed keep what they had.
    int multiplyer = 7, gold = 5, wood = 5, stone = 5, hits = 4;
    float speed = 3.0f, scale = 2.0f;
    GameObject* episode = nullptr;
    EXPECT_FALSE(creative->GetGoldMultiplyer(multiplyer));
    EXPECT_EQ(multiplyer, 1);
    EXPECT_FALSE(creative->GetStartResource(gold, wood, stone));
    EXPECT_EQ(gold + wood + stone, 0);
    EXPECT_FALSE(creative->SetTreeHitCount(hits));
    EXPECT_EQ(hits, 4);
    EXPECT_FALSE(creative->SetPlayerArrowSpeed(speed));
    EXPECT_FLOAT_EQ(speed, 3.0f);
    EXPECT_FALSE(creative->GetCustomEpisode(episode));
    creative->MultipyPlayerScale(scale);
    EXPECT_FLOAT_EQ(scale, 2.0f);
}

TEST(CreativeControllerTest, OnlyTheMasterAndItsOwnSwitchConfigureAValue) {
    Engine engine;
    auto* creative = GameObject::Create("creative")->AddComponent<CreativeController>();
    creative->IsActive = true;
    creative->EnableCustomHitCount = true;
    creative->TreeHitCount = 3;
    creative->StoneHitCount = 6;
    creative->GoldHitCount = 9;
    int tree = 0, stone = 0, gold = 0;
    EXPECT_TRUE(creative->SetTreeHitCount(tree) && creative->SetStoneHitCount(stone) &&
                creative->SetGoldHitCount(gold));
    // Each count gets its own decimal place, 963 in total, so mixed-up values show: swapping stone
    // and gold would give 3 + 90 + 600 = 693.
    EXPECT_EQ(tree + stone * 10 + gold * 100, 3 + 60 + 900);
    float speed = 1.0f;
    EXPECT_FALSE(creative->SetPlayerArrowSpeed(speed));  // its own switch is off
    creative->EnableCustomPlayerPrefab = true;
    creative->CustomPlayerIndex = 2;  // outside the list: not configured rather than out of range
    GameObject* prefab = nullptr;
    EXPECT_FALSE(creative->GetCustomPlayerPrefab(prefab));
    // The test selected no power-up, yet after Validate the list holds Ricochet, so it is not left
    // empty.
    creative->Validate();
    EXPECT_EQ(creative->SelectedPowerups, std::vector<PowerUpType>{PowerUpType::Ricochet});
}
