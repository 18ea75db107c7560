/*
 * Drives coroutines through engine steps and reads the marks they leave. The routines of Runner
 * push the clock, the frame number or a negative tag as they go, so the size and content of marks
 * tell how far each one ran. StartRoutine runs a routine up to its first wait at once; the later
 * stretches run while the engine steps.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace tavrill;

namespace {

struct Runner : Component {
    std::vector<double> marks;
    Routine Wait(float seconds) {
        marks.push_back(Time::Now());
        co_await WaitForSeconds(seconds);
        marks.push_back(Time::Now());
    }
    Routine Child() {
        co_await WaitForSeconds(0.1f);
        marks.push_back(-1.0);
    }
    Routine Parent() {
        co_await Child();
        marks.push_back(-2.0);
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(static_cast<double>(Time::FrameCount()));
            co_await NextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Must stand before runner: members are initialized in order of declaration, and
    // GameObject::Create is given no engine, so one has to exist already.
    Engine engine;
    Runner* runner = GameObject::Create("r")->AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitResumesOnFirstFrameAtOrPastItsTime) {
    engine.SetFrameTime(0.1);
    runner->StartRoutine(runner->Wait(0.3f));
    engine.Step(0.2);
    // The single mark is the one made inside StartRoutine; at 0.2 the wait for 0.3 is not over.
    EXPECT_EQ(runner->marks.size(), 1u);
    engine.Step(0.1);
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_NEAR(runner->marks[1], 0.3, 1e-6);
}

TEST_F(RoutineTest, WaitOnAnUnevenFrameGrid) {
    engine.SetFrameTime(0.07);
    runner->StartRoutine(runner->Wait(0.3f));
    // Four frames reach 0.28, short of 0.3, so the fifth resumes the routine and the mark shows
    // the frame's time, not the time asked for.
    engine.StepFrames(5);  // 0.35
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_NEAR(runner->marks[1], 0.35, 1e-6);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    runner->StartRoutine(runner->Frames(3));
    engine.StepFrames(3);
    // 0 is marked before any step; the third step just lets the loop end.
    EXPECT_EQ(runner->marks, (std::vector<double>{0, 1, 2}));
}

TEST_F(RoutineTest, ParentResumesAfterChild) {
    runner->StartRoutine(runner->Parent());
    engine.Step(0.2);
    EXPECT_EQ(runner->marks, (std::vector<double>{-1.0, -2.0}));
    EXPECT_EQ(engine.LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineDiesWithItsOwner) {
    runner->StartRoutine(runner->Wait(0.3f));
    Destroy(runner->GetGameObject());
    engine.Step(0.5);
    EXPECT_EQ(engine.LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopAndDeactivationStopRoutines) {
    RoutineId id = runner->StartRoutine(runner->Wait(0.3f));
    runner->StopRoutine(id);
    engine.Step(0.5);
    EXPECT_EQ(runner->marks.size(), 1u);

    runner->StartRoutine(runner->Wait(0.3f));
    runner->GetGameObject()->SetActive(false);
    runner->GetGameObject()->SetActive(true);
    // Reactivating does not revive the routine: the count is the earlier mark plus the one made on
    // starting.
    engine.Step(0.5);
    EXPECT_EQ(runner->marks.size(), 2u);  // the second routine never resumed

    // A routine whose first step starts a child: its id still names the parent.
    RoutineId parent = runner->StartRoutine(runner->Parent());
    // Stopping the parent must take its waiting child along, or -1 would still be pushed.
    runner->StopRoutine(parent);
    engine.Step(0.5);
    EXPECT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(engine.LiveRoutineCount(), 0u);
}

}  // namespace
