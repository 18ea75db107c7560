/*
 * Checks how injected keys, pointer, touches and gamepads turn into per-frame state. The tests
 * follow one cycle: inject events, step the engine by a frame, then query. Injected events wait
 * until the next frame begins, so a query made before the step still sees the old state. Held
 * state and axis values carry over from frame to frame, while pressed and released edges last for
 * a single one. The last test needs no engine and covers key names alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

// Members are initialised in declaration order, so the engine already exists when Input::Current()
// is bound to the reference.
class InputTest : public ::testing::Test {
protected:
    void Frame() { engine.StepFrames(1); }
    Engine engine;
    Input& input = Input::Current();
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    input.InjectKeyDown(Key::W);
    EXPECT_FALSE(input.IsKeyHeld(Key::W));  // seen from the next frame on
    Frame();
    EXPECT_TRUE(input.IsKeyHeld(Key::W));
    EXPECT_TRUE(input.WasKeyPressed(Key::W));
    EXPECT_FALSE(input.WasKeyReleased(Key::W));

    input.InjectKeyDown(Key::W);  // key repeat: no second press
    Frame();
    EXPECT_TRUE(input.IsKeyHeld(Key::W));
    EXPECT_FALSE(input.WasKeyPressed(Key::W));

    input.InjectKeyUp(Key::W);
    Frame();
    EXPECT_FALSE(input.IsKeyHeld(Key::W));
    EXPECT_TRUE(input.WasKeyReleased(Key::W));
    // No event arrives before this step; the release edge expires by itself.
    Frame();
    EXPECT_FALSE(input.WasKeyReleased(Key::W));
    EXPECT_FALSE(input.IsKeyHeld(Key::A));
}

// Down and up fall into the same frame, so both edges are reported although the held state ends up
// false. Comparing only the held state of two frames would lose the tap. The pointer rests where
// the up event put it.
TEST_F(InputTest, TapBetweenFramesStillCountsAsPressed) {
    input.InjectKeyDown(Key::Space);
    input.InjectKeyUp(Key::Space);
    input.InjectPointerDown({5, 6});
    input.InjectPointerUp({7, 8});
    Frame();
    EXPECT_TRUE(input.WasKeyPressed(Key::Space));
    EXPECT_TRUE(input.WasKeyReleased(Key::Space));
    EXPECT_FALSE(input.IsKeyHeld(Key::Space));
    EXPECT_TRUE(input.WasPointerPressed());
    EXPECT_TRUE(input.WasPointerReleased());
    EXPECT_FALSE(input.IsPointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(7, 8));
}

// Input injected by a component during the frame belongs to the next one.
struct Presser : Component {
    void Update() override {
        // Read before injecting and overwritten on every update, so the flag tells about the
        // current frame only.
        seenPressed = Input::Current().WasKeyPressed(Key::E);
        if (!pressedOnce) Input::Current().InjectKeyDown(Key::E), pressedOnce = true;
    }
    bool pressedOnce = false;
    bool seenPressed = false;
};

// Frame one injects after reading, frame two sees the edge, and frame three does not: E is still
// down, as no key-up is ever sent, but its press is over.
TEST_F(InputTest, InjectionDuringAFrameShowsNextFrame) {
    auto* presser = GameObject::Create("Presser")->AddComponent<Presser>();
    Frame();
    EXPECT_FALSE(presser->seenPressed);
    Frame();
    EXPECT_TRUE(presser->seenPressed);
    Frame();
    EXPECT_FALSE(presser->seenPressed);
}

TEST_F(InputTest, PointerButtonsAreSeparate) {
    input.InjectPointerMove({10, 20});
    input.InjectPointerDown({11, 21}, PointerButton::Right);
    Frame();
    // A button press carries its own position, which replaces the earlier move to (10, 20).
    EXPECT_EQ(input.PointerPosition(), glm::vec2(11, 21));
    EXPECT_TRUE(input.IsPointerHeld(PointerButton::Right));
    EXPECT_FALSE(input.IsPointerHeld(PointerButton::Left));
    EXPECT_FALSE(input.WasPointerPressed(PointerButton::Left));
}

TEST_F(InputTest, TouchPhasesFollowEachFinger) {
    input.InjectTouchBegin(1, {100, 100});
    input.InjectTouchMove(1, {110, 100});  // moved within its first frame: still Began
    input.InjectTouchBegin(2, {300, 300});
    input.InjectTouchMove(9, {0, 0});  // an unknown finger is ignored
    Frame();
    ASSERT_EQ(input.Touches().size(), 2u);
    const Touch* one = input.FindTouch(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->phase, TouchPhase::Began);
    EXPECT_EQ(one->position, glm::vec2(110, 100));
    EXPECT_EQ(one->startPosition, glm::vec2(100, 100));

    input.InjectTouchMove(1, {120, 100});
    Frame();
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Moved);
    // Finger 2 is still down but sent nothing this frame, which makes it Stationary rather than
    // absent.
    EXPECT_EQ(input.FindTouch(2)->phase, TouchPhase::Stationary);

    // An ended touch stays listed for one frame with its final position, so that readers can see
    // the release; the next frame drops it.
    input.InjectTouchEnd(2, {305, 300});
    Frame();
    EXPECT_EQ(input.FindTouch(2)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(2)->position, glm::vec2(305, 300));
    Frame();
    EXPECT_EQ(input.FindTouch(2), nullptr);
    EXPECT_EQ(input.Touches().size(), 1u);
}

TEST_F(InputTest, GamepadsPlugInAndOut) {
    input.InjectGamepadAdded(3);
    input.InjectGamepadAxis(3, GamepadAxis::LeftX, 0.3f);
    input.InjectGamepadAxis(7, GamepadAxis::LeftY, -2.0f);  // unknown pad: added; value clamped
    input.InjectGamepadButton(7, GamepadButton::South, true);
    Frame();
    EXPECT_EQ(input.Gamepads(), (std::vector<int>{3, 7}));
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(7, GamepadAxis::LeftY), -1.0f);
    // Pad 7 is deflected by 1.0 and pad 3 by 0.3, so pad 7 supplies the whole vector; the sticks
    // are not added up.
    EXPECT_EQ(input.StrongestLeftStick(), glm::vec2(0.0f, -1.0f));
    EXPECT_TRUE(input.WasGamepadButtonPressed(7, GamepadButton::South));
    Frame();
    EXPECT_TRUE(input.IsGamepadButtonHeld(7, GamepadButton::South));
    EXPECT_FALSE(input.WasGamepadButtonPressed(7, GamepadButton::South));

    input.InjectGamepadButton(7, GamepadButton::South, false);
    Frame();
    EXPECT_TRUE(input.WasGamepadButtonReleased(7, GamepadButton::South));
    EXPECT_FALSE(input.IsGamepadButtonHeld(7, GamepadButton::South));

    // The press and the unplugging share a frame, and the removal wins: no button of a missing pad
    // stays held.
    input.InjectGamepadButton(7, GamepadButton::South, true);
    input.InjectGamepadRemoved(7);
    Frame();
    EXPECT_FALSE(input.IsGamepadConnected(7));
    EXPECT_FALSE(input.IsGamepadButtonHeld(7, GamepadButton::South));
    // With pad 7 gone, pad 3 is the strongest again, its 0.3 kept from the first frame without any
    // new event.
    EXPECT_EQ(input.StrongestLeftStick(), glm::vec2(0.3f, 0.0f));
}

TEST_F(InputTest, FocusLossLetsGoOfEverything) {
    input.InjectKeyDown(Key::D);
    input.InjectPointerDown({1, 1});
    input.InjectTouchBegin(4, {2, 2});
    input.InjectGamepadAxis(0, GamepadAxis::LeftX, 1.0f);
    Frame();
    // Releasing everything goes through the normal release path: D gets its released edge and the
    // touch an Ended phase, so code waiting for either still hears of it. Stick axes return to
    // zero.
    input.InjectReleaseAll();
    Frame();
    EXPECT_FALSE(input.IsKeyHeld(Key::D));
    EXPECT_TRUE(input.WasKeyReleased(Key::D));
    EXPECT_FALSE(input.IsPointerHeld());
    EXPECT_EQ(input.FindTouch(4)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.StrongestLeftStick(), glm::vec2(0.0f));
}

TEST_F(InputTest, RumbleNeedsAPadAndAHandler) {
    std::vector<std::pair<float, int>> asked;
    EXPECT_FALSE(input.Rumble(0.5f, 100));
    input.SetRumbleHandler([&](float s, int ms) {
        asked.emplace_back(s, ms);
        return true;
    });
    EXPECT_FALSE(input.Rumble(0.5f, 100));  // no pad connected
    input.InjectGamepadAdded(0);
    Frame();
    EXPECT_TRUE(input.Rumble(3.0f, 250));
    // A zero duration is refused before the handler is asked, which is why only one call is
    // recorded below.
    EXPECT_FALSE(input.Rumble(0.5f, 0));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FLOAT_EQ(asked[0].first, 1.0f);  // strength clamped to 0..1
    EXPECT_EQ(asked[0].second, 250);
}

// Each enum value from 1 up to Count must map to a name that maps back, so a new key without a
// usable name fails here. The aliases show that lookup ignores letter case and accepts short
// forms.
TEST(Key, NamesRoundTrip) {
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        auto key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    struct Case {
        const char* name;
        Key key;
    } aliases[] = {{"w", Key::W},          {"7", Key::Digit7}, {"esc", Key::Escape}, {"Return", Key::Enter},
                   {"ctrl", Key::Control}, {"f12", Key::F12},  {"SPACE", Key::Space}};
    for (const Case& c : aliases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;

    // Capturing starts just before the failing lookups: each unknown name, the empty one included,
    // returns None and logs one line.
    test::LogCapture log;
    EXPECT_EQ(KeyFromName("F13"), Key::None);
    EXPECT_EQ(KeyFromName(""), Key::None);
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace tavrill
