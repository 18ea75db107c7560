#include "app/Application.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace tavrill {

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
void OnStopSignal(int) { g_stopRequested = 1; }

constexpr double kFrameTime = 1.0 / 60.0;

}  // namespace

Application::Application(AppOptions options) : _options(std::move(options)) {}

int Application::Run() {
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
    if (_options.seed) Random::InitState(*_options.seed);

    Engine engine;
    engine.SetFrameTime(kFrameTime);
    OpenFirstScene();
    int status = _options.headless ? RunHeadless(engine) : RunWindowed(engine);
    if (!_options.reportFile.empty() && !WriteReport(engine) && status == 0) status = 1;
    return status;
}

void Application::OpenFirstScene() {
    if (!_options.scene.empty()) SceneManager::LoadScene(_options.scene);
}

bool Application::LimitReached(const Engine& engine) const {
    if (g_stopRequested || engine.QuitRequested()) return true;
    if (_options.frames && static_cast<std::int64_t>(engine.FrameCount()) >= *_options.frames) return true;
    if (_options.seconds && engine.Now() + 1e-9 >= *_options.seconds) return true;
    return false;
}

int Application::RunHeadless(Engine& engine) {
    // With a limit the clock is stepped as fast as the machine allows; without
    // one the game runs in real time until it is stopped.
    const bool paced = !_options.frames && !_options.seconds;
    auto next = std::chrono::steady_clock::now();
    while (!LimitReached(engine)) {
        double step = kFrameTime;
        if (_options.seconds) step = std::min(step, *_options.seconds - engine.Now());
        engine.RunFrame(step);
        if (paced) {
            next += std::chrono::microseconds(static_cast<int>(kFrameTime * 1e6));
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

int Application::RunWindowed(Engine& engine) {
    (void)engine;
    std::fprintf(stderr, "tavrill: this build has no window yet; run with --headless\n");
    return 1;
}

bool Application::WriteReport(const Engine& engine) const {
    nlohmann::ordered_json report;
    report["frames"] = engine.FrameCount();
    report["gameTime"] = engine.Now();
    if (const Scene* scene = const_cast<Engine&>(engine).HasCurrent() ? SceneManager::GetActiveScene() : nullptr)
        report["scene"] = scene->Name();
    for (const auto& section : _reportSections) section(report);
    std::ofstream out(_options.reportFile, std::ios::trunc);
    out << report.dump(2) << '\n';
    if (!out) {
        std::fprintf(stderr, "tavrill: cannot write the report to %s\n", _options.reportFile.c_str());
        return false;
    }
    return true;
}

}  // namespace tavrill
