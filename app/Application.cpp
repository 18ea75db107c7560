/*
 * Takes the parsed options through one run of the game and turns the outcome into an exit status.
 * Run prepares logging, signals and the data folder, opens a window unless headless, boots the
 * game, loads a scene and hands over to one of two loops. Both loops ask LimitReached before a
 * frame and NextStep for its length, and collect wall times in _frameTimes. The quit broadcast,
 * the screenshot, the game's stop and the report then follow in that order, while the engine and
 * the bot still exist.
 */
#include "app/Application.h"
#include "app/StartInDungeon.h"

#include <cstdlib>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/ArenaScene.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/InterfaceWiring.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/testbed/ShowcaseScene.h"
#include "game/GameBoot.h"
#include "game/GameReport.h"
#include "game/flow/GameController.h"
#include "game/options/GameOptions.h"
#include "game/ui/PopupShowcase.h"

namespace tavrill {

namespace {

// A signal handler may interrupt the program anywhere, so it does no more than set this flag.
// LimitReached reads it between frames, which lets the current frame finish and the normal
// shutdown run.
volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int) { g_stopRequested = 1; }

constexpr double kFrameTime = 1.0 / 60.0;
constexpr const char* kFirstScene = "StarterScene";

}  // namespace

Application::Application(AppOptions options) : _options(std::move(options)) {}

// Returns 2 for a bad argument and 1 when something could not be opened, created or written;
// otherwise the engine's own exit status. The script is loaded before anything else, so a bad one
// stops the run before the data folder is created.
int Application::Run() {
    InputScriptParse script;
    if (!_options.inputScriptFile.empty()) {
        script = LoadInputScript(_options.inputScriptFile);
        if (!script.error.empty()) {
            const std::string line = Log::OneLine("tavrill: bad input script: " + script.error, Log::kLineLimit);
            std::fprintf(stderr, "%s\n", line.c_str());
            return 2;
        }
    }
    Log::ForceEnabled(_options.log);
    Log::SetEnabled(_options.log);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::error_code ec;
    std::filesystem::create_directories(_options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "tavrill: cannot create the data folder %s: %s\n", _options.dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Locked before the engine is built, so nothing that booting or the scenes draw can come ahead
    // of the seed.
    if (_options.seed) Random::LockSeed(*_options.seed);
    GameController::DevKeys = _options.dev;

    // The window (and its GL context) must outlive the engine that draws into it.
    Window window;
    // Headless runs skip Open altogether. From here on window.IsOpen() decides between the
    // windowed and the headless path.
    if (!_options.headless && !window.Open()) {
        std::fprintf(stderr, "tavrill: no window could be opened (no display?); run with --headless\n");
        return 1;
    }
    int status = 0;
    {
        // The inner scope destroys the engine before `window`. The wiring, the script player and
        // the bot are declared after the engine and so go before it; the bot's destructor still
        // calls into the engine.
        Engine engine;
        engine.SetFrameTime(kFrameTime);
        // The flag is the adScript setting given on the command line; it wins over the environment's.
        if (!_options.adScript.empty()) setenv("TAVRILL_AD_SCRIPT", _options.adScript.c_str(), 1);
        if (!GameBoot::Start(engine, {.dataDir = _options.dataDir, .headless = _options.headless})) return 1;
        RegisterTestbedScenes();
        // Registered ahead of the scene check below, because that check accepts a name only if it
        // is registered or has a scene file.
        if (_options.scene == "Popups" || !_options.popup.empty()) {
            if (!PopupShowcase::IsKnown(_options.popup)) {
                const std::string line =
                    Log::OneLine("tavrill: no popup named '" + _options.popup + "'", Log::kLineLimit);
                std::fprintf(stderr, "%s; known popups: %s\n", line.c_str(), PopupShowcase::NameList().c_str());
                return 2;
            }
            PopupShowcase::RegisterScene(_options.popup);
        }
        // The arena is exempt from the scene check: it is no scene of its own but a setup of the
        // first scene, which is loaded in its place.
        const bool arena = ArenaScene::IsRequested(_options);
        if (!_options.scene.empty() && !arena && !SceneManager::IsRegistered(_options.scene) &&
            !Resources::HasSceneFile(_options.scene)) {
            const std::string line = Log::OneLine("tavrill: no scene named '" + _options.scene + "'", Log::kLineLimit);
            std::fprintf(stderr, "%s; %s\n", line.c_str(), UsageLine());
            return 2;
        }
        if (window.IsOpen() && !AttachWindow(engine, window)) return 1;
        AddReportSection([](nlohmann::ordered_json& report) { AddGameReport(report); });
        InterfaceWiring wiring(engine);
        std::unique_ptr<InputScriptPlayer> player;
        // An empty script makes no player, which is why `player` is tested before its failed
        // screenshots are counted.
        if (!script.commands.empty()) player = std::make_unique<InputScriptPlayer>(engine, std::move(script.commands));
        std::unique_ptr<Autoplay> bot;
        if (_options.autoplay) {
            bot = std::make_unique<Autoplay>(engine);
            // The section holds a plain pointer to the bot, while _reportSections outlives this
            // scope. The report therefore has to be written before the scope ends.
            AddReportSection([bot = bot.get()](nlohmann::ordered_json& report) { report["bot"] = bot->Report(); });
        }
        std::unique_ptr<StartInDungeon> dungeonStart;
        if (_options.dungeon > 0) dungeonStart = std::make_unique<StartInDungeon>(_options.dungeon);
        SceneManager::LoadScene(_options.scene.empty() || arena ? kFirstScene : _options.scene);
        // Armed after the load call but before the first frame runs. An unknown mob kind is found
        // here and ends the run with status 2.
        if (arena)
            if (const std::string error = ArenaScene::Arm(_options); !error.empty()) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
        status = window.IsOpen() ? RunWindowed(engine, window) : RunHeadless(engine);
        // The loops return 0 themselves, so a non-zero status set in the engine is what marks a
        // run as failed.
        if (engine.ExitStatus() != 0) status = engine.ExitStatus();
        // The quit broadcast and the screenshot need the game still running, so this comes before
        // GameBoot::Stop.
        FinishRun(engine);
        GameBoot::Stop(engine);
        ArenaScene::Disarm();
        // A failed report or screenshot turns a success into 1 but leaves an earlier failure
        // status as it is. The report is attempted in either case, since its call stands before
        // the status test.
        if (!_options.reportFile.empty() && !WriteReport(engine) && status == 0) status = 1;
        if (player && player->FailedScreenshots() > 0 && status == 0) status = 1;
        if (window.IsOpen()) SdlInput::Current().CloseControllers();
    }
    return status;
}

// Returns false just for a missing OpenGL context, which ends the run. A missing sound device is
// logged and the game goes on without it.
bool Application::AttachWindow(Engine& engine, Window& window) {
    if (!Renderer::Current().UseGl(window)) {
        std::fprintf(stderr, "tavrill: the window has no usable OpenGL 3.3 context\n");
        return false;
    }
    // Any value other than these two leaves the renderer's shadow quality untouched.
    if (_options.shadows == "blobs") Renderer::Current().SetShadowQuality(ShadowQuality::Blobs);
    if (_options.shadows == "off") Renderer::Current().SetShadowQuality(ShadowQuality::Off);
    glm::ivec2 size = window.DrawableSize();
    Screen::Current().SetScreenSize(size.x, size.y);
    if (!AudioService::Current().OpenDevice()) Log::Warning("No sound device; the game plays silently");
    // The current Input is looked up at each rumble instead of being captured once, so the
    // callback follows whichever Input is current.
    engine.Service<Haptics>().SetRumble([](float strength, int ms) { return Input::Current().Rumble(strength, ms); });
    return true;
}

// Asked before each frame, so a limit of zero frames or seconds ends the loop without running one.
bool Application::LimitReached(const Engine& engine) const {
    if (g_stopRequested || engine.QuitRequested()) return true;
    if (_options.frames && static_cast<std::int64_t>(engine.FrameCount()) >= *_options.frames) return true;
    // The slack absorbs rounding: sixty steps of 1/60 may add up to a hair under 1.0, and without
    // it a one-second run would get an extra frame of almost no length.
    if (_options.seconds && engine.Now() + 1e-9 >= *_options.seconds) return true;
    return false;
}

double Application::FrameSeconds() {
    // The player's frame cap (30 or 60); the registry starts at 60.
    const int rate = Screen::Current().TargetFrameRate;
    // A rate of 30 gives 1/30 s. Rates outside 10 to 240 are pulled to the nearer end, so 5 counts
    // as 10; zero or less falls back to 1/60 s.
    return rate > 0 ? 1.0 / std::clamp(rate, 10, 240) : kFrameTime;
}

// Shortens the last step so that the run ends on the requested second. With a limit of 1.01 s and
// steps of 1/60 s, the clock stands at 1.0 after sixty frames and the last step is 0.01 s.
double Application::NextStep(const Engine& engine, double dt) const {
    return _options.seconds ? std::min(dt, *_options.seconds - engine.Now()) : dt;
}

int Application::RunHeadless(Engine& engine) {
    // With a limit the clock is stepped as fast as the machine allows; without
    // one the game runs in real time until it is stopped.
    const bool paced = !_options.frames && !_options.seconds;
    using Clock = std::chrono::steady_clock;
    // An absolute deadline that moves on by one frame each pass. Oversleeping once does not shift
    // the later frames, and after a slow frame the sleeps return at once until the loop has caught
    // up.
    auto next = Clock::now();
    while (!LimitReached(engine)) {
        const auto frameStart = Clock::now();
        const double frame = FrameSeconds();
        engine.RunFrame(NextStep(engine, frame));
        // Taken before the sleep, so the report shows the cost of the frame and not the pacing.
        _frameTimes.Add(engine.FrameCount(), std::chrono::duration<double>(Clock::now() - frameStart).count());
        if (paced) {
            next += std::chrono::microseconds(static_cast<int>(frame * 1e6));
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

int Application::RunWindowed(Engine& engine, Window& window) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // `start` is captured by value because the engine keeps this function after the loop has
    // returned and its locals are gone.
    engine.SetRealtimeClock([start] { return std::chrono::duration<double>(Clock::now() - start).count(); });
    auto last = Clock::now();
    bool focused = true;
    // Minimising can bring both a minimised and a focus-lost event. The comparison makes the pair
    // one broadcast, so the game hears of changes only.
    auto setFocused = [&](bool now) {
        if (now == focused) return;
        focused = now;
        engine.BroadcastApplicationFocus(focused);
    };
    while (!LimitReached(engine)) {
        const auto frameStart = Clock::now();
        bool open = window.PollEvents([&](const SDL_Event& e) {
            SdlInput::HandleEvent(e);
            // Holding F11 sends repeats; ignoring them makes one press one toggle. Only the option
            // changes here, and the SetFullScreen call after the events carries it to the window.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                GameOptions::Current().ToggleFullScreen();
            // A phone app sent to the background, or a minimised window, holds like an unfocused one.
            if (e.type == SDL_APP_DIDENTERBACKGROUND ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED))
                setFocused(false);
            if (e.type == SDL_APP_WILLENTERFOREGROUND ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED))
                setFocused(true);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                glm::ivec2 size = window.DrawableSize();
                Screen::Current().SetScreenSize(size.x, size.y);
            }
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
                setFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        });
        // Closing the window leaves before another frame is run or swapped. It is a normal end,
        // with status 0.
        if (!open) break;
        window.SetFullScreen(GameOptions::Current().Values().FullScreen);
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        // Moved on even while the clock is held, so the time spent unfocused is not handed to the
        // game as one huge step on return.
        last = now;
        // A game that does not run in the background holds its clock while unfocused.
        if (!focused && !Screen::Current().RunInBackground) dt = 0.0;
        // Tests drive windowed runs by game time too: a limit steps the clock evenly.
        const double frame = FrameSeconds();
        // This also overrides the hold for an unfocused window: a run with a limit must reach it
        // even if the window never has focus.
        if (_options.frames || _options.seconds) dt = frame;
        engine.RunFrame(NextStep(engine, dt));
        window.Swap();
        _frameTimes.Add(engine.FrameCount(), std::chrono::duration<double>(Clock::now() - frameStart).count());
        // Below the display's rate (the battery saver's 30) the loop waits out the rest of the frame.
        if (!_options.frames && !_options.seconds)
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(static_cast<int>(frame * 1e6)));
    }
    return 0;
}

// A screenshot that cannot be saved is reported on stderr but does not change the exit status.
void Application::FinishRun(Engine& engine) {
    engine.BroadcastApplicationQuit();
    if (!_options.screenshotFile.empty() && !Renderer::Current().SaveScreenshot(_options.screenshotFile))
        std::fprintf(stderr, "tavrill: the screenshot could not be written to %s\n", _options.screenshotFile.c_str());
}

// Writes the common fields first and then runs the sections in the order they were added. The JSON
// type keeps insertion order, so that order is also the order in the file.
bool Application::WriteReport(const Engine& engine) const {
    nlohmann::ordered_json report;
    report["frames"] = engine.FrameCount();
    report["gameTime"] = engine.Now();
    report["scene"] = SceneManager::GetActiveScene()->Name();
    // Wall time per frame; windowed, from the events to the swap.
    report["frameTimes"] = _frameTimes.ToJson();
    for (const auto& section : _reportSections) section(report);
    std::ofstream out(_options.reportFile, std::ios::trunc);
    out << report.dump(2) << '\n';
    // A stream that could not be opened ignores the output and stays failed, so this one test also
    // catches a path that cannot be created.
    if (!out) {
        std::fprintf(stderr, "tavrill: cannot write the report to %s\n", _options.reportFile.c_str());
        return false;
    }
    return true;
}

}  // namespace tavrill
