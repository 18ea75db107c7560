/*
 * Checks how the camera flies in towards an anchor carried by the hero and then follows it.
 * GameStarted begins the fly-in, which lasts 1.5 s, and the follow takes over when it ends. The
 * tests step the engine past that point, then either raise game state events or move the hero and
 * watch the camera react. IsStartAnimationPlaying marks the fly-in and IsPlaying the follow, and
 * the two are not true together in any state checked here.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "game/characters/CameraController.h"
#include "game/flow/GameController.h"

using namespace tavrill;

namespace {

// A camera and a still anchor on a hero standing on the planet's top.
struct CameraFixture {
    // Declared first so that it exists before the objects below are created.
    Engine engine;
    GameObject* hero = GameObject::Create("Player-Me");
    GameObject* anchor = GameObject::Create("CameraRef", &hero->GetTransform());
    CameraController* controller = nullptr;

    CameraFixture() {
        hero->GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        // The anchor is a child of the hero, who stands unrotated at height 20, so its world
        // position is (0, 32, -10). Moving or turning the hero carries it along.
        anchor->GetTransform().SetLocalPosition({0.0f, 12.0f, -10.0f});
        anchor->GetTransform().SetLocalRotation(Math::Euler({45.0f, 0.0f, 0.0f}));
        GameObject* camera = GameObject::Create("Main Camera");
        camera->AddComponent<Camera>();
        controller = camera->AddComponent<CameraController>();
        // The anchor and hero must be set before GameStarted, since the fly-in's start and end are
        // both worked out from them.
        controller->SetCameraReferance(anchor, hero);
    }
    // How far the camera has come from the fly-in's start toward the anchor (0..1).
    float Progress() const {
        // This compares straight distances from the start, so it gives the share of the way
        // covered as long as the camera moves along a line to a still anchor.
        const glm::vec3 start = controller->SpawnPosition();
        const glm::vec3 end = anchor->GetTransform().Position();
        return glm::distance(start, controller->GetTransform().Position()) / glm::distance(start, end);
    }
};

}  // namespace

TEST(CameraControllerTest, FlyInIsHalfWayAtThreeQuartersOfASecond) {
    EXPECT_FLOAT_EQ(CameraController::StartAnimationProgress(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(CameraController::StartAnimationProgress(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CameraController::StartAnimationProgress(1.5f), 1.0f);

    CameraFixture f;
    f.controller->GameStarted();
    const Transform& anchor = f.anchor->GetTransform();
    // Starts 100 units behind the hero along the anchor's forward axis, turned like the anchor.
    EXPECT_NEAR(
        glm::distance(f.controller->SpawnPosition(), f.hero->GetTransform().Position() - 100.0f * anchor.Forward()),
        0.0f, 1e-3f);
    EXPECT_TRUE(f.controller->IsStartAnimationPlaying());
    f.engine.Step(0.75);  // fixed steps of 0.02 s: the fly-in's clock stands within one step of 0.75 s
    // At an even speed, one 0.02 s step is about 0.013 of a 1.5 s fly-in. The tolerance of 0.025
    // leaves room for a curve that is steeper in the middle.
    EXPECT_NEAR(f.Progress(), 0.5f, 0.025f);
    EXPECT_FALSE(f.controller->IsPlaying());
    // Brings the total to 1.55 s, just past the end of the fly-in, so the follow has had only a
    // few steps.
    f.engine.Step(0.8);
    EXPECT_FALSE(f.controller->IsStartAnimationPlaying());
    EXPECT_TRUE(f.controller->IsPlaying());
    EXPECT_NEAR(glm::distance(f.controller->GetTransform().Position(), anchor.Position()), 0.0f, 0.05f);
    EXPECT_LT(Math::Angle(f.controller->GetTransform().Rotation(), anchor.Rotation()), 0.5f);
}

TEST(CameraControllerTest, PauseResumesTheFollowButAFailFliesInAgain) {
    CameraFixture f;
    f.controller->GameStarted();
    // Runs past the 1.5 s fly-in, so the events below meet a camera that is already following.
    f.engine.Step(1.6);
    ASSERT_TRUE(f.controller->IsPlaying());

    // The event is raised directly, so the camera is tested on its own reaction and the game
    // controller does not have to change state.
    GameController::StateChanged.Raise(GameState::Paused, 1);
    EXPECT_FALSE(f.controller->IsPlaying());
    GameController::StateChanged.Raise(GameState::Playing, 1);
    EXPECT_TRUE(f.controller->IsPlaying());
    EXPECT_FALSE(f.controller->IsStartAnimationPlaying());

    // Win keeps following.
    GameController::StateChanged.Raise(GameState::Win, 1);
    EXPECT_TRUE(f.controller->IsPlaying());

    GameController::StateChanged.Raise(GameState::Fail, 1);
    EXPECT_FALSE(f.controller->IsPlaying());
    // The same Playing event that resumed the follow after a pause starts a new fly-in after a
    // fail: what it does depends on the state before it.
    GameController::StateChanged.Raise(GameState::Playing, 1);
    EXPECT_TRUE(f.controller->IsStartAnimationPlaying());
}

TEST(CameraControllerTest, FollowSmoothsThePositionAndMatchesTheRotationAtOnce) {
    CameraFixture f;
    f.controller->GameStarted();
    f.engine.Step(1.6);
    // Together with the 30 degree turn below, this moves the anchor about 7.3 units at once: 5
    // sideways and 5.3 forwards. That is far enough for the camera to be more than 1 unit behind a
    // moment later.
    f.hero->GetTransform().SetPosition({0.0f, 20.0f, 4.0f});
    f.hero->GetTransform().SetRotation(Math::Euler({0.0f, 30.0f, 0.0f}));
    f.engine.Step(0.05);  // two or three fixed steps
    const Transform& anchor = f.anchor->GetTransform();
    // 100 x 0.02 s saturates the slerp; the smooth-damp lags behind a jump.
    EXPECT_LT(Math::Angle(f.controller->GetTransform().Rotation(), anchor.Rotation()), 0.01f);
    EXPECT_GT(glm::distance(f.controller->GetTransform().Position(), anchor.Position()), 1.0f);
    // Time for the smoothing to settle: the lag must fade away and not remain as a fixed offset.
    f.engine.Step(3.0);
    EXPECT_NEAR(glm::distance(f.controller->GetTransform().Position(), anchor.Position()), 0.0f, 0.05f);
}
