/*
 * Checks the translation from SDL events to engine input. Most tests build an SDL_Event by hand,
 * pass it to SdlInput::HandleEvent, step one frame and query Input, so they cover both the mapping
 * and the frame it becomes visible in. Mouse and finger coordinates are scaled by the window
 * metrics, which the fixture sets before each test. One test instead attaches a virtual pad and
 * pumps SDL's real event queue, which needs the game-controller subsystem.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace tavrill {
namespace {

// Events are built by hand: no window and no SDL initialisation needed.
class SdlInputTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the engine exists by then. Setting the
    // metrics for every test keeps a size from one test out of the next.
    SdlInputTest() { SdlInput::Current().SetWindowMetrics({540, 960}, {1080, 1920}); }  // a 2x screen

    static SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }
    // SDL_Event is a union, so the coordinates must go into the member that the event type
    // selects.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    // Finger positions are fractions of the window, from 0 to 1, unlike the mouse's window units.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.touchId = device;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        return e;
    }
    void Frame() { engine.StepFrames(1); }

    Engine engine;
    Input& input = Input::Current();
};

TEST_F(SdlInputTest, KeysByPlaceIgnoringRepeats) {
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    // SDL numbers its digit scancodes 1 to 9 and then 0, so 0 is the digit that simple counting
    // would get wrong.
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_0));
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F12));
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK));  // not a game key
    Frame();
    // Inside the fixture a plain Key finds the helper function, so the type needs its namespace.
    // Key::W still works, because lookup before :: ignores functions.
    for (tavrill::Key k : {Key::W, Key::Enter, Key::Digit0, Key::F12}) EXPECT_TRUE(input.WasKeyPressed(k));

    SdlInput::HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_W));
    // Taken as a fresh press, this event would leave W held with no key-up to follow.
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));  // an OS repeat after the release
    Frame();
    EXPECT_FALSE(input.IsKeyHeld(Key::W));
}

TEST_F(SdlInputTest, MouseAndFingersInPixels) {
    SdlInput::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
    Frame();
    EXPECT_TRUE(input.IsPointerHeld());
    // The mouse is scaled by 2 from (100, 200); the finger is 0.5 * 1080 and 0.25 * 1920 pixels.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(200, 400));
    ASSERT_NE(input.FindTouch(42), nullptr);
    EXPECT_EQ(input.FindTouch(42)->position, glm::vec2(540, 480));

    SdlInput::HandleEvent(Finger(SDL_FINGERUP, 42, 0.5f, 0.25f));
    SdlInput::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID));         // SDL's copy of the finger
    SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // the mouse's copy
    Frame();
    // Had the copied button-up counted, the real mouse button, still down since the first frame,
    // would read as released here.
    EXPECT_TRUE(input.IsPointerHeld());
    EXPECT_EQ(input.FindTouch(42)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(7), nullptr);
}

TEST_F(SdlInputTest, ControllerAxesAndFocusLoss) {
    // No device-added event comes first: the axis event alone makes pad 3 known.
    SdlInput::HandleEvent(Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // The signed 16-bit range is lopsided, yet both ends must give exactly 1 and -1. The trigger's
    // 16384 is about half of the positive range.
    SdlInput::HandleEvent(Axis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    SdlInput::HandleEvent(Axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384));
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 3;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    SdlInput::HandleEvent(button);
    Frame();
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(3, GamepadAxis::LeftX), 1.0f);
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(3, GamepadAxis::LeftY), -1.0f);
    EXPECT_NEAR(input.GamepadAxisValue(3, GamepadAxis::RightTrigger), 0.5f, 1e-3f);
    EXPECT_TRUE(input.IsGamepadButtonHeld(3, GamepadButton::DpadLeft));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // D goes down in the same frame as the focus loss and must not survive it, since its key-up
    // would go to another window.
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    SdlInput::HandleEvent(focus);
    Frame();
    EXPECT_FALSE(input.IsKeyHeld(Key::D));
    EXPECT_FALSE(input.IsGamepadButtonHeld(3, GamepadButton::DpadLeft));
    EXPECT_EQ(input.StrongestLeftStick(), glm::vec2(0.0f));

    EXPECT_FALSE(input.Rumble(1.0f, 100));  // a pad known only from its events has no motor to drive
}

TEST_F(SdlInputTest, TypedTextLastsOneFrame) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Ar", sizeof(text.text.text));
    SdlInput::HandleEvent(text);
    // The event is reused for a second piece of text; pieces arriving within one frame are joined
    // in order.
    SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof(text.text.text));  // é
    SdlInput::HandleEvent(text);
    Frame();
    EXPECT_EQ(input.TypedText(), "Ar\xC3\xA9");
    Frame();
    EXPECT_EQ(input.TypedText(), "");
}

// A virtual pad through SDL's real game-controller layer: plug, steer, rumble, unplug.
TEST_F(SdlInputTest, VirtualPadHotPlugsAndRumbles) {
    // Without the subsystem there is no pad to attach, so the test is skipped rather than failed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    struct Motor {
        Uint16 low = 0;
        int calls = 0;
    } motor;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = &motor;
    // SDL takes a plain function pointer, so the lambda captures nothing and reaches the motor
    // through userdata. Returning 0 reports success.
    desc.Rumble = [](void* user, Uint16 low, Uint16) {
        auto* m = static_cast<Motor*>(user);
        m->low = low;
        ++m->calls;
        return 0;
    };
    auto pump = [] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) SdlInput::HandleEvent(e);
    };
    int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Attaching only queues events; the pad reaches Input once they are pumped and a frame has
    // passed.
    pump();
    Frame();
    ASSERT_EQ(input.Gamepads().size(), 1u);
    int pad = input.Gamepads()[0];

    // SDL finds a joystick by instance ID only while it is open, so this relies on the pumped
    // events having opened it. It also shows that Input's pad number is SDL's instance ID, not the
    // device index.
    SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(pad), SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pump();
    Frame();
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(pad, GamepadAxis::LeftX), -1.0f);

    EXPECT_TRUE(input.Rumble(0.5f, 200));
    EXPECT_EQ(motor.calls, 1);
    // Half of 0xFFFF is 32767.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(motor.low, 0x7FFF, 1);

    SDL_JoystickDetachVirtual(device);
    pump();
    Frame();
    EXPECT_TRUE(input.Gamepads().empty());
    EXPECT_FALSE(input.Rumble(0.5f, 200));
    // Controllers are closed while the subsystem that owns them is still running.
    SdlInput::Current().CloseControllers();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(SdlInputTest, ResizeUpdatesTheScale) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 800;
    resize.window.data2 = 600;
    SdlInput::HandleEvent(resize);  // no real window: pixels equal window units
    SdlInput::HandleEvent(Mouse(SDL_MOUSEMOTION, 30, 40));
    // The new size gives 1.0 * 800 and 0.5 * 600. With the old 2x scale the mouse would have
    // landed at (60, 80).
    SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 1, 1.0f, 0.5f));
    Frame();
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));
    EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(800, 300));
}

}  // namespace
}  // namespace tavrill
