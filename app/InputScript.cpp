/*
 * Reads a script of timed commands and plays it into Input. Parsing is all or nothing: the first
 * bad line empties the list and gives an error with its line number, while a good script comes
 * back sorted by time. InputScriptPlayer hooks two systems into the engine: ApplyDue, at the start
 * of a frame, injects what is due and queues screenshots, and WriteScreenshots saves those at the
 * frame's end. _next marks the first command not yet applied and only moves forward.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace tavrill {

namespace {

// Runs just before Input applies what was injected, so a command lands in the frame it is due.
constexpr int kScriptOrder = -1100;

// "\r" is stripped as well, so a script with Windows line ends parses the same.
std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// Finite numbers only: a stream refuses "inf", "nan" and overflows like 1e39 already.
bool ReadFloat(std::istringstream& in, float& out) { return static_cast<bool>(in >> out) && std::isfinite(out); }

// A word of the line quoted back in an error: one line, never long.
std::string Quoted(const std::string& word) {
    std::string quoted(1, '\'');
    quoted.append(Log::OneLine(word, 40)).push_back('\'');
    return quoted;
}

// Parses one non-empty line; returns an error text or "".
std::string ParseLine(const std::string& text, InputCommand& command) {
    std::istringstream in(text);
    std::string at, verb;
    if (!(in >> at) || at != "AT") return "a line starts with AT";
    if (!(in >> command.at) || !std::isfinite(command.at) || command.at < 0.0)
        return "AT needs a time in seconds, 0 or more";
    if (!(in >> verb)) return "a command (joystick, key, click, screenshot) follows the time";
    if (verb == "joystick") {
        command.kind = InputCommand::Kind::Joystick;
        if (!ReadFloat(in, command.value.x) || !ReadFloat(in, command.value.y)) return "joystick needs X and Y";
        if (std::abs(command.value.x) > 1.0f || std::abs(command.value.y) > 1.0f)
            return "joystick X and Y lie in -1..1";
    } else if (verb == "key") {
        command.kind = InputCommand::Kind::Key;
        std::string name;
        if (!(in >> name)) return "key needs a NAME";
        command.key = KeyFromName(name);
        if (command.key == Key::None) return "unknown key " + Quoted(name);
    } else if (verb == "click") {
        command.kind = InputCommand::Kind::Click;
        if (!ReadFloat(in, command.value.x) || !ReadFloat(in, command.value.y)) return "click needs X and Y in pixels";
    } else if (verb == "screenshot") {
        command.kind = InputCommand::Kind::Screenshot;
        // Read as one word, so a file name with a space in it ends up refused as extra text.
        if (!(in >> command.file)) return "screenshot needs a FILE";
    } else {
        return "unknown command " + Quoted(verb);
    }
    std::string extra;
    // Catches surplus words, such as the 30 in "AT 1 click 10 20 30".
    if (in >> extra) return "unexpected " + Quoted(extra) + " at the end";
    return {};
}

InputScriptParse ParseInputScript(std::istream& lines, const std::string& name) {
    InputScriptParse result;
    std::string raw;
    // Skipped lines are counted too, so the number in an error matches the one an editor shows.
    for (int number = 1; std::getline(lines, raw); ++number) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        InputCommand command;
        command.line = number;
        if (std::string error = ParseLine(line, command); !error.empty()) {
            result.error = name + ":" + std::to_string(number) + ": " + error;
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    // Stable, so commands with the same time run in the order they were written.
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.at < b.at; });
    return result;
}

}  // namespace

InputScriptParse ParseInputScript(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    return ParseInputScript(lines, name);
}

InputScriptParse LoadInputScript(const std::string& path) {
    std::error_code ec;
    // On Linux a folder can be opened like a file and would then pass as an empty script. With ec
    // nothing is thrown: a missing path gives false here and fails at the open below.
    if (std::filesystem::is_directory(path, ec)) return {{}, path + ": is a folder, not a script"};
    std::ifstream in(path);
    if (!in) return {{}, path + ": cannot be read"};
    return ParseInputScript(in, path);
}

// The commands must already be in time order, as the parser leaves them: ApplyDue stops at the
// first one not yet due, so an earlier time behind it would be held back.
InputScriptPlayer::InputScriptPlayer(Engine& engine, std::vector<InputCommand> commands)
    : _engine(engine), _commands(std::move(commands)) {
    _inputSystem = engine.AddSystem(
        Stage::FrameStart, [this] { ApplyDue(); }, kScriptOrder);
    _endSystem = engine.AddSystem(Stage::FrameEnd, [this] { WriteScreenshots(); });
}

// Both systems capture this, so they have to be gone before the player is.
InputScriptPlayer::~InputScriptPlayer() {
    _engine.RemoveSystem(_inputSystem);
    _engine.RemoveSystem(_endSystem);
}

void InputScriptPlayer::ApplyDue() {
    Input& input = Input::Current();
    // Keys pressed in the last frame go up before new commands are applied. A key is thus held for
    // one frame, and the same key due again now gets its release before its next press.
    for (Key key : _releaseNextFrame) input.InjectKeyUp(key);
    _releaseNextFrame.clear();
    // The small margin forgives rounding in the clock: at 0.9999999999 a command for second 1 is
    // already due, not a frame late.
    const double now = _engine.Now() + 1e-9;
    // A loop, not a single step: after a long frame, everything that has come due is applied at
    // once, in order.
    for (; _next < _commands.size() && _commands[_next].at <= now; ++_next) {
        const InputCommand& c = _commands[_next];
        switch (c.kind) {
            case InputCommand::Kind::Joystick:
                // Pads report y down; the script's y points up the screen.
                input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftX, c.value.x);
                input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftY, -c.value.y);
                break;
            case InputCommand::Kind::Key:
                // Only the press goes in now; the release waits for the next ApplyDue, so the game
                // sees the key down for a frame.
                input.InjectKeyDown(c.key);
                _releaseNextFrame.push_back(c.key);
                break;
            case InputCommand::Kind::Click:
                // The move comes first, so the pointer is already in place when it is pressed.
                input.InjectPointerMove(c.value);
                input.InjectPointerDown(c.value);
                input.InjectPointerUp(c.value);
                break;
            case InputCommand::Kind::Screenshot:
                _screenshots.push_back(c.file);
                Renderer::Current().RequestFrame();  // headless, this frame is drawn for it
                break;
        }
    }
}

void InputScriptPlayer::WriteScreenshots() {
    // A failed write is counted and reported but not tried again. The list is emptied either way,
    // since Finished() stays false while a screenshot is queued.
    for (const std::string& file : _screenshots)
        if (!Renderer::Current().SaveScreenshot(file)) {
            ++_failedScreenshots;
            std::fprintf(stderr, "tavrill: the screenshot could not be written to %s\n", file.c_str());
        }
    _screenshots.clear();
}

}  // namespace tavrill
