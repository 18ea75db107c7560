/*
 * Drives tweens through a live engine and checks values, callbacks and the manager's count after
 * chosen steps. Exact mid-way values are checked on linear tweens, where they follow from elapsed
 * time; tweens left on the default ease are checked at their ends, against a captured value or
 * with a loose bound. Several tests kill tweens, by handle, by target or all at once, also from
 * inside callbacks.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace tavrill;

namespace {

// Members are built in declaration order, so the engine exists before the target is created, and
// go is set before t refers to its transform.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() { engine.SetFrameTime(0.1); }
    Engine engine;
    GameObject* go = GameObject::Create("target");
    Transform& t = go->GetTransform();
};

TEST_F(TweenTest, MoveReachesItsEndAndCompletesOnce) {
    int completions = 0;
    Tween tween = Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    engine.Step(0.5);
    EXPECT_NEAR(t.Position().x, 5.0f, 1e-4f);
    // Steps well past the end, to 1.5 s of a 1 s move, so overshoot or a second completion would
    // show.
    engine.Step(1.0);
    EXPECT_NEAR(t.Position().x, 10.0f, 1e-5f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayAndStartValueTakenAfterTheDelay) {
    Tween::LocalMove(t, {0, 4, 0}, 0.4f).SetDelay(0.3f).SetEase(Ease::Linear);
    engine.Step(0.2);
    t.SetLocalPosition({0, 2, 0});  // moved before the tween starts: it starts from here
    engine.Step(0.3);               // 0.2 s into the move
    // The move runs from 2 to 4 and is half done, hence 3. Had the start been read when the tween
    // was made, it would be 2.
    EXPECT_NEAR(t.LocalPosition().y, 3.0f, 1e-4f);
}

TEST_F(TweenTest, YoyoLoopsReturnAndRestartLoopsJump) {
    float yoyo = 0.0f, restart = 0.0f;
    Tween::To<float>(
        nullptr, [&] { return yoyo; }, [&](const float& v) { yoyo = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    Tween::To<float>(
        nullptr, [&] { return restart; }, [&](const float& v) { restart = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart);
    // Both are halfway through their second loop, yoyo on its way back and restart on its way up
    // again, so they agree at 0.5.
    engine.Step(1.5);
    EXPECT_NEAR(yoyo, 0.5f, 1e-4f);
    EXPECT_NEAR(restart, 0.5f, 1e-4f);
    engine.Step(0.4);
    EXPECT_NEAR(yoyo, 0.1f, 1e-4f);
    // At 2.9 s yoyo has finished its two loops, while restart is 0.9 into its third.
    engine.Step(1.0);
    EXPECT_NEAR(yoyo, 0.0f, 1e-5f);  // done, at its start
    EXPECT_NEAR(restart, 0.9f, 1e-4f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    int completed = 0;
    Tween a = Tween::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    engine.Step(0.3);
    a.Kill();
    // Read after the kill, since the default ease gives no simple expected value for 0.3 s.
    float x = t.Position().x;
    engine.Step(1.0);
    EXPECT_FLOAT_EQ(t.Position().x, x);
    EXPECT_EQ(completed, 0);

    Tween b = Tween::Scale(t, 3.0f, 1.0f).OnComplete([&] { ++completed; });
    engine.Step(0.2);
    // Passing true jumps to the end value and fires OnComplete at once, without another step.
    b.Kill(true);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, KillAllFromACallbackDuringTheUpdate) {
    // A finished tween's OnComplete clears every tween (a level ending), while
    // others after it in the list are still to be advanced this frame. No
    // handles are kept: the manager alone owns them.
    int killed = 0;
    // Made before the moves, so it comes ahead of them in the list and its KillAll hits while they
    // still wait for this frame's update.
    Tween::DelayedCall(0.1f, [] { Tween::KillAll(); });
    for (int i = 0; i < 4; ++i)
        Tween::Move(t, {10, 0, 0}, 1.0f).OnKill([&] {
            ++killed;
            Tween::DelayedCall(0.1f, [] {});  // an OnKill may start another tween
        });
    engine.Step(0.3);
    EXPECT_EQ(killed, 4);
    EXPECT_LT(t.Position().x, 1.5f);  // the moves stopped in the frame of the KillAll
    engine.Step(0.3);
    // The calls started from OnKill have run out by now as well, so nothing may be left.
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    Tween tween = Tween::Move(t, {10, 0, 0}, 1.0f);
    engine.Step(0.2);
    Destroy(go);
    engine.Step(0.2);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndRelativeAndBlendableMoves) {
    Transform& other = GameObject::Create("other")->GetTransform();
    other.SetLocalPosition({0, 0, 5});
    // Relative makes the end 5 + 2 = 7, so halfway is 6; as an absolute end it would be 3.5.
    Tween::LocalMove(other, {0, 0, 2}, 1.0f).SetRelative().SetEase(Ease::Linear);
    // Three tweens share one transform, and each adds only its own change. Were they to write
    // whole positions, the last would wipe out the others.
    Tween::BlendableLocalMoveBy(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::BlendableLocalMoveBy(t, {0, 0, 2}, 1.0f).SetEase(Ease::Linear);
    Tween::BlendableLocalMoveBy(t, {0, 1, 0}, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.5);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().z, 1.0f, 1e-4f);
    EXPECT_NEAR(other.LocalPosition().z, 6.0f, 1e-4f);
    // Only the three blendable moves count; the move on the other object has a different target.
    EXPECT_EQ(Tween::Kill(go), 3);
    EXPECT_FALSE(Tween::IsTweening(go));
}

TEST_F(TweenTest, KillByTargetFollowsRetargetsInTheOrderTweensWereMade) {
    GameObject* other = GameObject::Create("other");
    std::vector<int> killed;
    auto make = [&](const Object* target, int id) {
        return Tween::Custom(
                   target, [](float) {}, 1.0f)
            .OnKill([&killed, id] { killed.push_back(id); });
    };
    // Its completion starts tween 5 on the same target in the middle of Kill(go, true), which must
    // pick it up too.
    Tween first = make(go, 1).OnComplete([&] { make(go, 5); });  // made while the kill walks: killed as well
    Tween second = make(other, 2);
    make(go, 3);
    Tween fourth = make(go, 4);
    // After the swap go holds 1, 2 and 3, and other holds 4. Tween 2 joined go last but must still
    // be killed between 1 and 3, by its creation order.
    second.SetTarget(go);
    fourth.SetTarget(other);
    engine.Step(0.2);

    EXPECT_EQ(Tween::Kill(go, true), 4);
    EXPECT_EQ(killed, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_TRUE(Tween::IsTweening(other));

    engine.Step(0.2);
    // Tween 1 is dead, so giving it a target must not add it to other's tweens: the later
    // Kill(other) finds just tween 4.
    first.SetTarget(other);  // a finished tween's handle: nothing comes back to life
    EXPECT_EQ(Tween::Kill(go), 0);
    EXPECT_EQ(Tween::Kill(other), 1);
    EXPECT_EQ(killed.back(), 4);
}

TEST_F(TweenTest, ShakeAndPunchReturnToTheStart) {
    glm::quat start = t.LocalRotation();
    Tween shake = Tween::ShakeRotation(t, 0.5f, {0, 0, 20});
    Tween punch = Tween::PunchScale(t, glm::vec3(0.3f), 0.5f);
    engine.Step(0.25);
    // Adds the scale offset and the rotation angles, so this only shows that at least one of the
    // two effects is moving.
    EXPECT_GT(std::abs(t.LocalScale().x - 1.0f) + glm::length(glm::eulerAngles(t.LocalRotation())), 1e-3f);
    engine.Step(0.3);
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(t.LocalRotation(), start), 1.0f, 1e-5f);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, IntegerTweenRounds) {
    int coins = 0;
    Tween::To<int>(
        nullptr, [&] { return coins; }, [&](const int& v) { coins = v; }, 100, 1.0f)
        .SetEase(Ease::Linear);
    engine.Step(0.3);
    EXPECT_EQ(coins, 30);
    engine.Step(1.0);
    EXPECT_EQ(coins, 100);
}

}  // namespace
