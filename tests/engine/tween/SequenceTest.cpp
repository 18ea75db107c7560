/*
 * Builds sequences from linear tweens on plain floats, steps the engine to chosen times and
 * compares the values with positions worked out on the timeline. Linear easing keeps those sums
 * simple: a value is the elapsed share of its tween.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"

using namespace tavrill;

namespace {

// The tweens capture this, so a Value must stay where it is for as long as its tween may run.
struct Value {
    float v = 0.0f;
    Tween To(float end, float duration) {
        return Tween::To<float>(
                   nullptr, [this] { return v; }, [this](const float& x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() { engine.SetFrameTime(0.1); }
    Engine engine;
};

TEST_F(SequenceTest, AppendInsertAndJoinPlaceTweensOnTheTimeline) {
    Value a, b, c;
    std::vector<std::string> events;
    Sequence seq = Sequence::Create();
    seq.Append(a.To(1, 0.6f))
        .Append(b.To(1, 0.6f))  // 0.6 .. 1.2
        .Insert(0.6f, c.To(1, 0.3f))
        .AppendCallback([&] { events.push_back("end"); })
        .OnComplete([&] { events.push_back("complete"); });
    engine.Step(0.3);
    EXPECT_NEAR(a.v, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b.v, 0.0f);
    EXPECT_FLOAT_EQ(c.v, 0.0f);
    engine.Step(0.5);  // 0.8
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    // At 0.8 s both tweens that start at 0.6 have run 0.2 s: 0.2 / 0.6 for b and 0.2 / 0.3 for c.
    EXPECT_NEAR(b.v, 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(c.v, 2.0f / 3.0f, 1e-4f);
    EXPECT_TRUE(events.empty());
    // Reaches 1.3 s, past the end at 1.2, so the appended callback runs and then OnComplete.
    engine.Step(0.5);
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"end", "complete"}));
}

TEST_F(SequenceTest, JoinStartsWithThePreviousTween) {
    Value a, b;
    // Both start at 0.2 s. At 0.4 s, a is at 0.2 / 0.4 = 0.5 and b at 2 * 0.2 / 0.8 = 0.5.
    Sequence::Create().AppendInterval(0.2f).Append(a.To(1, 0.4f)).Join(b.To(2, 0.8f));
    engine.Step(0.4);
    EXPECT_NEAR(a.v, 0.5f, 1e-4f);
    EXPECT_NEAR(b.v, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
    Value a, b;
    int callbacks = 0;
    Sequence seq = Sequence::Create();
    seq.Append(a.To(1, 0.5f)).AppendCallback([&] { ++callbacks; }).Append(b.To(1, 0.5f));
    seq.SetLoops(2, LoopType::Yoyo);
    engine.Step(1.0);
    EXPECT_FLOAT_EQ(b.v, 1.0f);
    engine.Step(0.7);  // back to 0.3 on the timeline
    EXPECT_FLOAT_EQ(b.v, 0.0f);
    // At 0.3 on the timeline a has covered 0.3 / 0.5 of its way.
    EXPECT_NEAR(a.v, 0.6f, 1e-4f);
    engine.Step(0.5);
    EXPECT_FLOAT_EQ(a.v, 0.0f);
    EXPECT_EQ(callbacks, 1);  // callbacks fire when crossed forward
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillStopsChildren) {
    Value a;
    Sequence seq = Sequence::Create();
    seq.Append(a.To(1, 1.0f));
    engine.Step(0.3);
    seq.Kill();
    engine.Step(1.0);
    EXPECT_NEAR(a.v, 0.3f, 1e-4f);
}

}  // namespace
