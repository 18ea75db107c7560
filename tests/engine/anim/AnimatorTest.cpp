/*
 * Drives an Animator frame by frame and checks which events fire, on which frame, and what the
 * channels read. The fixture writes clips and a two-layer controller as JSON, then subscribes
 * handlers that log each event as text with the engine's frame number. Tests play a state, run
 * whole frames and compare that log, so the expected values follow from clip length, speed and
 * frame time. The last test feeds in faulty data and checks the fallback values and the logged
 * messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "tests/engine/assets/DataFolderFixture.h"

using namespace tavrill;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Frames of 1/8 s, exact in binary, so event times land on frame ends exactly.
constexpr double kFrame = 0.125;

// Holds one archer whose Base layer starts in Walk without any Play call. Upper names no default,
// so it adds nothing until a test plays Wave. Frame numbers in the log run from the start of the
// test, not from the latest Play.
class AnimatorTest : public test::DataFolderFixture {
protected:
    AnimatorTest() {
        RegisterAnimComponents();
        // The events are listed out of time order on purpose: C at 0.9 comes first here but must
        // fire after A and B.
        Write("animations/test/Shoot", R"({"length": 1, "events": [
            {"time": 0.9, "function": "Mark", "text": "C"}, {"time": 0.3, "function": "Mark", "text": "A"},
            {"time": 0.5, "function": "Mark", "text": "B"}, {"time": 1, "function": "AnimationEnd", "int": 7}]})");
        // Event times and channel keys are fractions of the clip, not seconds: time 1 is reached
        // after 0.5 s. Events at both 0 and 1 make the seam between two passes visible.
        Write("animations/test/Walk", R"({"length": 0.5, "loop": true,
            "events": [{"time": 0, "function": "Step", "text": "left"}, {"time": 1, "function": "Step", "text": "right"}],
            "channels": {"armSwing": [[0, 0], [0.5, 1], [1, 0]], "bob": [[0, 2]]}})");
        Write("animations/test/Draw", R"({"length": 0.5, "next": "Aim",
            "events": [{"time": 0, "function": "Mark", "text": "draw"}], "channels": {"bowDraw": [[0, 0], [1, 1]]}})");
        // Aim holds its clip inline while the other Base states name clip files, so both forms are
        // loaded.
        Write("animations/test/Archer", R"({"layers": [
            {"name": "Base", "default": "Walk", "states": {
               "Walk": {"clip": "animations/test/Walk"},
               "Shoot": {"clip": "animations/test/Shoot"},
               "Draw": {"clip": "animations/test/Draw"},
               "Aim": {"clip": {"length": 1, "loop": true, "events": [{"time": 0, "function": "Mark", "text": "aim"}],
                                "channels": {"bowDraw": [[0, 1]]}}}}},
            {"name": "Upper", "weight": 0.5, "states": {"Wave": {"clip": {"length": 1, "loop": true,
               "channels": {"armSwing": [[0, 4]]}}}}}]})");
        object = GameObject::Create("archer");
        animator = object->AddComponent<Animator>();
        animator->Controller = "animations/test/Archer";
        marks = animator->On("Mark", [this](const AnimEvent& e) { Record(e.TextParameter); });
        ends = animator->On("AnimationEnd",
                            [this](const AnimEvent& e) { Record("end" + std::to_string(e.IntParameter)); });
        steps = animator->On("Step", [this](const AnimEvent& e) { Record(e.TextParameter); });
        engine.SetFrameTime(kFrame);
    }
    void Record(const std::string& what) { fired.push_back(what + "@" + std::to_string(engine.FrameCount())); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }

    GameObject* object = nullptr;
    Animator* animator = nullptr;
    // These keep the handlers alive: resetting one ends its handler, so a dropped return value of
    // On would leave the log without those events.
    Subscription marks, ends, steps;
    std::vector<std::string> fired;  // "what@frame"
};

}  // namespace

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimesScaledBySpeed) {
    struct Case {
        float speed;
        std::vector<std::string> expected;
    };
    // At speed 1 a frame moves 0.125 through the one-second clip, so A at 0.3 is crossed on frame
    // 3 (0.375) and C at 0.9 on frame 8. At speed 2 frame 2 goes from 0.25 to 0.5 and crosses both
    // A and B.
    const std::vector<Case> cases = {
        {1.0f, {"A@3", "B@4", "C@8", "end7@8"}},
        {2.0f, {"A@2", "B@2", "C@4", "end7@4"}},  // a frame that jumps over two events fires both, in order
        {0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        fired.clear();
        animator->Speed = c.speed;
        animator->Play("Shoot");
        const auto start = engine.FrameCount();
        Frames(10);
        // The engine's count carries on from case to case: in the second case start is 10, so
        // "A@12" becomes "A@2".
        for (auto& f : fired) {  // frames counted from the Play
            auto at = f.find('@');
            f = f.substr(0, at + 1) + std::to_string(std::stoull(f.substr(at + 1)) - start);
        }
        EXPECT_EQ(fired, c.expected);
        AnimStateInfo state = animator->GetCurrentState(0);
        EXPECT_EQ(state.Name, "Shoot");
        EXPECT_EQ(state.NormalizedTime, c.speed == 0.0f ? 0.0 : 1.0);  // held on its last frame
    }

    fired.clear();
    // Changes speed in mid-clip. Thirty frames have run, so the 0.25 step is frame 31, the four
    // frozen frames are 32 to 35, and A falls on 36. Clip time must add up step by step; working
    // it out from elapsed time and the current speed would misplace A.
    animator->Play("Shoot");
    animator->Speed = 2.0f;
    Frames(1);  // 0.25
    animator->Speed = 0.0f;
    Frames(4);
    animator->Speed = 1.0f;
    Frames(1);  // 0.375: crosses A once
    Frames(1);  // 0.5: B
    EXPECT_THAT(fired, ElementsAre("A@36", "B@37"));
}

TEST_F(AnimatorTest, PlayingAnotherStateDropsTheRestOfTheOldOne) {
    animator->Play("Shoot");
    Frames(3);  // A fired at 0.375
    animator->Play("Draw");
    Frames(4);  // Draw lasts 0.5 s, then Aim loops
    // Play itself fires nothing: Draw's event at time 0 waits for the next frame, 4. Draw fills
    // frames 4 to 7, and Aim's first event fires on the same frame that ends Draw.
    EXPECT_THAT(fired, ElementsAre("A@3", "draw@4", "aim@7"));
    EXPECT_EQ(animator->GetCurrentState().Name, "Aim");

    // A handler that plays another state mid-frame stops the old state's later events of that frame.
    fired.clear();
    auto sub = animator->On("Mark", [this](const AnimEvent& e) {
        if (e.TextParameter == "A") animator->Play("Walk");
    });
    animator->Speed = 8.0f;  // one frame covers the whole Shoot clip
    animator->Play("Shoot");
    Frames(1);
    EXPECT_THAT(fired, ElementsAre("A@8"));
    EXPECT_EQ(animator->GetCurrentState().Name, "Walk");
    // Walk has not moved yet and its "left" event has not fired: the rest of the frame is not
    // spent on the newly played state.
    EXPECT_EQ(animator->GetCurrentState().NormalizedTime, 0.0);
}

TEST_F(AnimatorTest, LoopingClipsFireOnEveryPassAndRestartOnPlay) {
    Frames(4);  // Walk: 0.5 s a pass, both ends of a pass are events
    // Frame 4 ends the pass exactly, so the event at 1 fires and then the next pass's event at 0,
    // both on that frame.
    EXPECT_THAT(fired, ElementsAre("left@1", "right@4", "left@4"));
    EXPECT_DOUBLE_EQ(animator->GetCurrentState().NormalizedTime, 1.0);
    fired.clear();
    animator->Play("Walk");  // already playing: starts over
    Frames(1);
    // "left" had already fired for the second pass on frame 4, so hearing it again proves that
    // Play went back to the start.
    EXPECT_THAT(fired, ElementsAre("left@5"));
    fired.clear();
    animator->Speed = 2.0f;
    // 0.25 s at speed 2 is 0.5 s of clip, a whole pass. It runs from 0.25 to 1.25, so the seam at
    // 1 is crossed once and each end event fires once.
    engine.RunFrame(0.25);  // a full pass in one frame crosses its end
    EXPECT_THAT(fired, ElementsAre("right@6", "left@6"));
}

TEST_F(AnimatorTest, ChannelsFollowTheClipAndBlendOverLayersByWeight) {
    Frames(1);  // Walk at 0.25 of its pass
    // A quarter of the way through, armSwing is halfway between its keys 0 at 0 and 1 at 0.5.
    EXPECT_FLOAT_EQ(animator->GetChannel("armSwing"), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetChannel("bob"), 2.0f);
    // Walk has no bowDraw channel, so the caller's fallback comes back.
    EXPECT_FLOAT_EQ(animator->GetChannel("bowDraw", -1.0f), -1.0f);
    animator->Play("Wave", 1);
    // The upper layer moves the base value towards its own by its weight: 0.5 + 3.5 * 0.5 = 2.25.
    // No frame is needed for the new state or weight to show.
    EXPECT_FLOAT_EQ(animator->GetChannel("armSwing"), 0.5f + (4.0f - 0.5f) * 0.5f);
    animator->SetLayerWeight(animator->LayerIndex("Upper"), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetChannel("armSwing"), 4.0f);
    animator->Play("Draw");
    Frames(2);
    // Two frames are 0.25 s, half of Draw. Wave has no bowDraw, so even at full weight the upper
    // layer leaves this value alone.
    EXPECT_FLOAT_EQ(animator->GetChannel("bowDraw"), 0.5f);
    Frames(2);  // Draw ends and goes on to Aim
    EXPECT_EQ(animator->GetCurrentState().Name, "Aim");
    EXPECT_FLOAT_EQ(animator->GetChannel("bowDraw"), 1.0f);
}

TEST_F(AnimatorTest, TimeStopsWhileTheAnimatorIsDisabledAndHandlersDieWithTheirSubscription) {
    animator->Play("Shoot");
    animator->SetEnabled(false);
    Frames(8);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(animator->GetCurrentState().NormalizedTime, 0.0);
    animator->SetEnabled(true);
    marks.Reset();
    Frames(8);
    // The eight disabled frames count for the engine but not for the clip, so its end falls on 8 +
    // 8 = 16. The Mark events are crossed as well, but their handler is gone.
    EXPECT_THAT(fired, ElementsAre("end7@16"));
}

TEST_F(AnimatorTest, TemplatesCarryTheAnimatorAndCopiesPlayFromTheStart) {
    Write("prefabs/Archer",
          R"({"components": [{"type": "Animator", "controller": "animations/test/Archer", "speed": 2}]})");
    GameObject* archer = Resources::Get().Instantiate("prefabs/Archer");
    ASSERT_NE(archer, nullptr);
    auto* copy = archer->GetComponent<Animator>();
    EXPECT_EQ(copy->Speed, 2.0f);
    EXPECT_EQ(copy->GetCurrentState().Name, "Walk");
    std::vector<std::string> steps;
    auto sub = copy->On("Step", [&](const AnimEvent& e) { steps.push_back(e.TextParameter + "/" + e.State); });
    Frames(1);
    // The fixture's own archer also steps on this frame; only the copy's event arrives, because
    // handlers belong to one animator.
    EXPECT_THAT(steps, ElementsAre("left/Walk"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(AnimatorTest, BadClipDataIsReportedWithItsPlace) {
    Write("animations/test/Bad", R"({"length": -1, "loop": "yes",
        "events": [{"time": 0.5}, {"time": 2, "function": "Late"}], "channels": {"bob": [[0]]}})");
    auto clip = AnimLibrary::Get().Clip("animations/test/Bad");
    ASSERT_NE(clip, nullptr);
    // Each faulty field falls back by itself and the clip still loads: length to 1, loop to false.
    // The event without a function is dropped, the one at time 2 is pulled back to 1, and the
    // channel with a short key is left out.
    EXPECT_EQ(clip->Length, 1.0f);
    EXPECT_FALSE(clip->Loop);
    ASSERT_EQ(clip->Events.size(), 1u);
    EXPECT_EQ(clip->Events[0].NormalizedTime, 1.0f);
    EXPECT_TRUE(clip->Channels.empty());
    // The messages come in alphabetical order of their paths, not in the order of the file.
    EXPECT_THAT(logged, ElementsAre(HasSubstr("Bad.json: /channels/bob: expected keys"),
                                    HasSubstr("Bad.json: /events/0: expected {\"time\""),
                                    HasSubstr("Bad.json: /events/1/time: expected a normalised time"),
                                    HasSubstr("Bad.json: /length: expected a length"),
                                    HasSubstr("Bad.json: /loop: expected true or false")));

    logged.clear();
    EXPECT_EQ(AnimLibrary::Get().Clip("animations/test/None"), nullptr);
    EXPECT_EQ(AnimLibrary::Get().Clip("animations/test/None"), nullptr);
    Write("animations/test/Broken",
          R"({"layers": [{"default": "Missing", "states": {"Idle": {"clip": "animations/test/None"}}}]})");
    auto* other = GameObject::Create("other")->AddComponent<Animator>();
    other->Controller = "animations/test/Broken";
    other->Play("Idle");
    // A state whose clip cannot be loaded is not playable, so the layer stays without a current
    // state.
    EXPECT_EQ(other->GetCurrentState().Name, "");
    // The missing clip was told once already; its second user adds no line.
    EXPECT_THAT(logged, ElementsAre(HasSubstr("None.json: file not found"),
                                    HasSubstr("Broken.json: /layers/0/default: no state named 'Missing'"),
                                    HasSubstr("no state 'Idle' on layer 0")));

    logged.clear();
    Write("animations/test/Twice", R"({"layers": [{"states": {"A": {"clip": "animations/test/Gone"},
                                                              "B": {"clip": "animations/test/Gone"}}}]})");
    auto* third = GameObject::Create("third")->AddComponent<Animator>();
    third->Controller = "animations/test/Twice";
    third->Play("A");
    third->Play("A");
    // States A and B share the missing clip, yet only A's path is reported, and the second failed
    // Play adds no line either.
    EXPECT_THAT(logged, ElementsAre(HasSubstr("Twice.json: /layers/0/states/A/clip: cannot load clip: "
                                              "animations/test/Gone.json: file not found"),
                                    HasSubstr("no state 'A' on layer 0")));
}
