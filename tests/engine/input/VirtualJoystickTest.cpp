#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"

namespace tavrill {
namespace {

// A portrait screen whose lower half steers; the idle base sits at (270, 800).
class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        joystick = GameObject::Create("Joystick")->AddComponent<VirtualJoystick>();
        joystick->DragArea = {0, 480, 540, 480};
        joystick->RestCentre = {270, 800};
        joystick->Radius = 50;
    }
    void Frame() { engine.StepFrames(1); }
    void ExpectDirection(glm::vec2 expected) {
        EXPECT_NEAR(joystick->Direction().x, expected.x, 1e-4f);
        EXPECT_NEAR(joystick->Direction().y, expected.y, 1e-4f);
    }
    void ExpectIdle() {
        EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
        EXPECT_EQ(joystick->HandlePosition(), joystick->RestCentre);
        EXPECT_EQ(joystick->BaseCentre(), joystick->RestCentre);
        EXPECT_FALSE(joystick->IsDragging());
        EXPECT_EQ(joystick->ActiveSource(), JoystickSource::None);
    }

    Engine engine;
    Input& input = Input::Current();
    VirtualJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, PointerDragClampsToTheRadius) {
    input.InjectPointerDown({100, 700});
    Frame();
    EXPECT_TRUE(joystick->IsDragging());
    EXPECT_EQ(joystick->BaseCentre(), glm::vec2(100, 700));  // the base jumps under the press
    ExpectDirection({0, 0});

    input.InjectPointerMove({100, 675});  // half the radius up the screen
    Frame();
    ExpectDirection({0, 0.5f});
    EXPECT_EQ(joystick->HandlePosition(), glm::vec2(100, 675));

    input.InjectPointerMove({400, 700});  // far to the right, outside the radius
    Frame();
    ExpectDirection({1, 0});
    EXPECT_EQ(joystick->HandlePosition(), glm::vec2(150, 700));
    EXPECT_EQ(joystick->ActiveSource(), JoystickSource::Pointer);

    input.InjectPointerMove({100 - 300, 700 + 300});  // down-left, far: length exactly 1
    Frame();
    ExpectDirection({-0.70711f, -0.70711f});
    EXPECT_LE(glm::length(joystick->Direction()), 1.0f + 1e-6f);

    input.InjectPointerUp({-200, 1000});
    Frame();
    ExpectIdle();
}

TEST_F(JoystickTest, DeadZoneAndFixedBase) {
    joystick->FollowPress = false;
    input.InjectPointerDown({272, 801});  // 2 px of travel: inside the dead zone
    Frame();
    EXPECT_EQ(joystick->BaseCentre(), glm::vec2(270, 800));
    ExpectDirection({0, 0});
    EXPECT_EQ(joystick->HandlePosition(), glm::vec2(272, 801));  // the handle still follows the finger
    input.InjectPointerMove({300, 800});
    Frame();
    ExpectDirection({0.6f, 0});
}

TEST_F(JoystickTest, PressesOutsideTheAreaDoNotGrab) {
    input.InjectPointerDown({270, 100});  // upper half: the rest of the UI
    input.InjectTouchBegin(1, {270, 200});
    Frame();
    input.InjectPointerMove({270, 800});  // dragging into the area later does not grab either
    input.InjectTouchMove(1, {270, 800});
    Frame();
    ExpectIdle();
}

TEST_F(JoystickTest, PressesTheInterfaceClaimsAreNotSteering) {
    std::vector<std::string> routed;
    input.SetPointerRouter([&](const PointerAction& a) {
        const char* type[] = {"down", "move", "up"};
        routed.push_back(std::string(type[int(a.type)]) + " " + std::to_string(a.pointerId));
        return a.position.x > 500;  // a button at the right edge
    });
    input.InjectPointerDown({520, 700});
    input.InjectTouchBegin(3, {530, 700});
    Frame();
    input.InjectPointerMove({300, 700});
    input.InjectTouchMove(3, {300, 700});
    Frame();
    ExpectIdle();
    EXPECT_TRUE(input.IsPointerClaimed());
    EXPECT_TRUE(input.FindTouch(3)->claimed);

    input.InjectPointerUp({300, 700});
    input.InjectTouchEnd(3, {300, 700});
    input.InjectPointerMove({0, 0});        // hovering is not routed
    input.InjectTouchBegin(4, {100, 700});  // away from the button: steers
    Frame();
    EXPECT_FALSE(input.IsPointerClaimed());
    EXPECT_EQ(joystick->ActiveSource(), JoystickSource::Touch);
    std::vector<std::string> expected = {"down -1", "down 3", "move -1", "move 3", "up -1", "up 3", "down 4"};
    EXPECT_EQ(routed, expected);
}

TEST_F(JoystickTest, FirstFingerInTheAreaSteersOthersDoNot) {
    input.InjectTouchBegin(5, {200, 700});
    Frame();
    input.InjectTouchBegin(6, {400, 600});  // a second finger, also in the area
    input.InjectTouchMove(5, {200, 500});   // the first one pushes up past the radius
    Frame();
    ExpectDirection({0, 1});
    EXPECT_EQ(joystick->BaseCentre(), glm::vec2(200, 700));
    EXPECT_EQ(joystick->HandlePosition(), glm::vec2(200, 650));
    EXPECT_EQ(joystick->ActiveSource(), JoystickSource::Touch);

    input.InjectTouchMove(6, {0, 0});  // moving the other finger changes nothing
    Frame();
    ExpectDirection({0, 1});

    input.InjectTouchEnd(5, {200, 500});
    Frame();
    ExpectIdle();  // the remaining finger does not take over mid-drag
}

TEST_F(JoystickTest, KeysGiveNormalisedDiagonals) {
    struct Case {
        std::vector<Key> keys;
        glm::vec2 direction;
    } cases[] = {
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::W, Key::D}, {0.70711f, 0.70711f}},
        {{Key::Left, Key::S}, {-0.70711f, -0.70711f}},
        {{Key::A, Key::D}, {0, 0}},                             // opposite keys cancel
        {{Key::Up, Key::W, Key::Right}, {0.70711f, 0.70711f}},  // arrow and letter for one way count once
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) input.InjectKeyDown(k);
        Frame();
        ExpectDirection(c.direction);
        glm::vec2 handle = joystick->RestCentre + glm::vec2(c.direction.x, -c.direction.y) * joystick->Radius;
        EXPECT_NEAR(joystick->HandlePosition().x, handle.x, 1e-3f);
        EXPECT_NEAR(joystick->HandlePosition().y, handle.y, 1e-3f);
        for (Key k : c.keys) input.InjectKeyUp(k);
        Frame();
        ExpectIdle();
    }
}

TEST_F(JoystickTest, GamepadStickSteersUpIsUp) {
    input.InjectGamepadAxis(0, GamepadAxis::LeftX, 0.1f);  // resting wobble
    input.InjectGamepadAxis(0, GamepadAxis::LeftY, 0.1f);
    Frame();
    ExpectIdle();

    input.InjectGamepadAxis(0, GamepadAxis::LeftX, 1.0f);
    input.InjectGamepadAxis(0, GamepadAxis::LeftY, -1.0f);  // pushed up-right to the corner
    Frame();
    ExpectDirection({0.70711f, 0.70711f});
    EXPECT_EQ(joystick->ActiveSource(), JoystickSource::Gamepad);

    input.InjectGamepadAxis(0, GamepadAxis::LeftX, 0.0f);
    input.InjectGamepadAxis(0, GamepadAxis::LeftY, 0.5f);
    Frame();
    ExpectDirection({0, -0.5f});

    input.InjectGamepadAxis(0, GamepadAxis::LeftY, 0.0f);
    Frame();
    ExpectIdle();
}

TEST_F(JoystickTest, DragWinsOverKeysAndStick) {
    input.InjectKeyDown(Key::A);
    input.InjectGamepadAxis(0, GamepadAxis::LeftY, 1.0f);
    Frame();
    EXPECT_EQ(joystick->ActiveSource(), JoystickSource::Gamepad);  // the stick beats keys
    input.InjectPointerDown({300, 700});
    input.InjectPointerMove({300, 650});
    Frame();
    ExpectDirection({0, 1});
    input.InjectPointerUp({300, 650});
    Frame();
    ExpectDirection({0, -1});  // back to the stick, still held down
}

TEST_F(JoystickTest, DisablingReleasesAndStopsUpdates) {
    input.InjectPointerDown({100, 700});
    input.InjectPointerMove({100, 600});
    Frame();
    joystick->SetEnabled(false);
    ExpectIdle();
    input.InjectKeyDown(Key::W);
    Frame();
    ExpectIdle();
    joystick->SetEnabled(true);
    Frame();
    ExpectDirection({0, 1});  // W is still held
    Destroy(joystick->GetGameObject());
    Frame();
    Frame();  // the destroyed joystick is no longer updated
}

}  // namespace
}  // namespace tavrill
