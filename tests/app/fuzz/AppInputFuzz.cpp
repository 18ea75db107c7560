/*
 * Fuzz bodies for the two kinds of text the app takes from outside: input scripts and command
 * lines. Both turn raw bytes into the parser's input and call abort when a result breaks a rule,
 * so the fuzzer sees a broken rule as a crash. Rejected input is a normal outcome and returns 0.
 */
#include "tests/app/fuzz/AppInputFuzz.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/VirtualJoystick.h"

namespace tavrill::test {
namespace {

constexpr const char* kScriptName = "fuzz.txt";

// A failed parse must carry no commands and name the script in its error; a good one must be in
// time order.
void CheckParse(const InputScriptParse& parsed) {
    if (!parsed.error.empty()) {
        if (!parsed.commands.empty() || parsed.error.rfind(std::string(kScriptName) + ":", 0) != 0) std::abort();
        return;
    }
    // Strictly less, so commands with equal times still count as sorted.
    const auto earlier = [](const InputCommand& a, const InputCommand& b) { return a.at < b.at; };
    if (!std::is_sorted(parsed.commands.begin(), parsed.commands.end(), earlier)) std::abort();
    // Written as a negated >= so that a NaN time fails too; a plain "at < 0.0" would let it
    // through.
    for (const InputCommand& command : parsed.commands)
        if (command.line < 1 || !(command.at >= 0.0)) std::abort();
}

}  // namespace

int FuzzInputScript(const std::uint8_t* data, std::size_t size) {
    Log::SetEnabled(false);
    Log::SetSink([](LogLevel, const std::string&) {});  // warnings reach stderr even with the log off
    InputScriptParse parsed = ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), kScriptName);
    CheckParse(parsed);
    std::erase_if(parsed.commands, [](const InputCommand& c) { return c.kind == InputCommand::Kind::Screenshot; });
    if (parsed.commands.empty()) return 0;
    Engine engine;
    GameObject::Create("Joystick")->AddComponent<VirtualJoystick>();
    InputScriptPlayer player(engine, std::move(parsed.commands));
    engine.Step(0.5);
    return 0;
}

int FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
    // Starts with one empty argument so that back() is valid from the first byte. "a", NUL, "b"
    // gives two arguments, and a trailing NUL adds an empty one.
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0')
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    const CommandLineResult result = ParseCommandLine(args);
    if (result.error.empty() && result.options.dataDir.empty()) std::abort();  // a good line always has a data folder
    return 0;
}

}  // namespace tavrill::test
