/*
 * Checks the input script from text to effect. ParseInputScript turns the text into commands
 * sorted by time, or into an error with no commands, and InputScriptPlayer then applies those
 * commands to an engine as its game time advances. The parser tests need no engine; the last test
 * steps one by hand and reads the joystick and keys between steps.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"

using namespace tavrill;

TEST(InputScriptTest, ReadsEveryCommandInTimeOrder) {
    auto parsed = ParseInputScript(
        "# walk, then look\n"
        "AT 2 screenshot out.png\n"
        "\n"
        "AT 0.5 joystick 0.3 -1\n"
        "AT 1 key W\n"
        "AT 1.5 click 500 40\n",
        "s.txt");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    ASSERT_EQ(parsed.commands.size(), 4u);
    EXPECT_EQ(parsed.commands[0].kind, InputCommand::Kind::Joystick);
    EXPECT_EQ(parsed.commands[0].value, glm::vec2(0.3f, -1.0f));
    EXPECT_EQ(parsed.commands[1].key, Key::W);
    EXPECT_EQ(parsed.commands[2].value, glm::vec2(500.0f, 40.0f));
    EXPECT_EQ(parsed.commands[3].file, "out.png");
    // Sorting moves the screenshot from first to last, yet it keeps its source line: 2, because
    // the comment line counts as 1.
    EXPECT_EQ(parsed.commands[3].line, 2);
}

TEST(InputScriptTest, ABadLineIsReportedWithItsNumber) {
    for (const char* bad :
         {"at 1 key W", "AT -1 key W", "AT x key W", "AT 1", "AT 1 jump", "AT 1 joystick 0.5", "AT 1 joystick 2 0",
          "AT 1 key NoSuchKey", "AT 1 click 3", "AT 1 screenshot", "AT 1 key W extra", "AT inf key W", "AT 1e309 key W",
          "AT nan key W", "AT 1 click 1e39 3", "AT 1 joystick nan 0"}) {
        // A good line and a blank one come first, so the bad line is number 3, and the good
        // command must be dropped with it.
        auto parsed = ParseInputScript(std::string("AT 0 key A\n\n") + bad + "\n", "s.txt");
        EXPECT_EQ(parsed.error.rfind("s.txt:3: ", 0), 0u) << bad << " -> " << parsed.error;
        EXPECT_TRUE(parsed.commands.empty());
    }
    EXPECT_FALSE(LoadInputScript("/nonexistent/script.txt").error.empty());
    EXPECT_NE(LoadInputScript("/tmp").error.find("is a folder"), std::string::npos);
}

TEST(InputScriptTest, AHugeBadLineIsQuotedShort) {
    // A word of 1 MiB, tried as command, key name and trailing extra, must not be copied whole
    // into the message.
    const std::string word(1u << 20, 'z');
    for (const std::string& line : {"AT 1 " + word, "AT 1 key " + word, "AT 1 key W " + word}) {
        auto parsed = ParseInputScript(line + "\n", "s.txt");
        EXPECT_EQ(parsed.error.rfind("s.txt:1: ", 0), 0u);
        EXPECT_LT(parsed.error.size(), 100u);
    }
}

TEST(InputScriptTest, CommandsLandOnGameTime) {
    Engine engine;
    auto* joystick = GameObject::Create("Joystick")->AddComponent<VirtualJoystick>();
    auto parsed = ParseInputScript("AT 0.5 joystick 0 1\nAT 1 joystick 0 0\nAT 0.75 key Space\n", "s.txt");
    ASSERT_TRUE(parsed.error.empty());
    InputScriptPlayer player(engine, parsed.commands);
    // Stops at 0.45 s, just short of the 0.5 s command; the next step reaches 0.55 s and passes
    // it.
    engine.Step(0.45);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
    engine.Step(0.1);
    EXPECT_NEAR(joystick->Direction().y, 1.0f, 1e-3f);  // up on the script is up on the stick
    bool spaceSeen = false;
    // The key is polled after each frame, since a tap may be over before the loop ends.
    for (int i = 0; i < 30; ++i) {
        engine.StepFrames(1);
        spaceSeen |= Input::Current().IsKeyHeld(Key::Space);
    }
    EXPECT_TRUE(spaceSeen);
    EXPECT_FALSE(Input::Current().IsKeyHeld(Key::Space));  // a key line is a tap
    engine.Step(0.3);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
    EXPECT_TRUE(player.Finished());
}
