#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Key.h"

namespace tavrill {

// One line of an input script: "AT SECONDS joystick X Y", "AT SECONDS key NAME",
// "AT SECONDS click X Y" (screen pixels) or "AT SECONDS screenshot FILE".
// Blank lines and lines starting with '#' are skipped.
struct InputCommand {
    enum class Kind { Joystick, Key, Click, Screenshot };
    double at = 0.0;  // game seconds
    Kind kind = Kind::Joystick;
    glm::vec2 value{0.0f};  // joystick: x right, y up, -1..1; click: pixels
    tavrill::Key key = tavrill::Key::None;
    std::string file;
    int line = 0;
};

struct InputScriptParse {
    std::vector<InputCommand> commands;  // in time order (stable for equal times)
    std::string error;                   // "FILE:LINE: what is wrong"; empty when good
};

[[nodiscard]] InputScriptParse ParseInputScript(const std::string& text, const std::string& name);
[[nodiscard]] InputScriptParse LoadInputScript(const std::string& path);

// Plays a script on game time: each command is applied at the first frame
// whose clock has reached it. The joystick is steered through a virtual
// gamepad stick, keys and clicks go through Input like real ones (a click is
// a press and release in one frame, so the interface gets it first), and a
// screenshot is written at the end of its frame.
class InputScriptPlayer {
public:
    static constexpr int kVirtualPad = 900;

    InputScriptPlayer(Engine& engine, std::vector<InputCommand> commands);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    bool Finished() const { return _next >= _commands.size() && _screenshots.empty(); }
    int FailedScreenshots() const { return _failedScreenshots; }

private:
    void ApplyDue();
    void WriteScreenshots();

    Engine& _engine;
    std::vector<InputCommand> _commands;
    std::size_t _next = 0;
    std::vector<std::string> _screenshots;
    std::vector<Key> _releaseNextFrame;
    int _failedScreenshots = 0;
    Engine::SystemId _inputSystem = 0;
    Engine::SystemId _endSystem = 0;
};

}  // namespace tavrill
