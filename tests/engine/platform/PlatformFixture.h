#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdkLog.h"
#include "engine/settings/SettingsLoader.h"

namespace tavrill {

// An engine with the stand-ins installed from the shipped settings (no
// environment overrides), a fresh data folder and a UTC clock the test moves.
class PlatformFixture : public ::testing::Test {
protected:
    PlatformFixture() {
        static std::atomic<int> counter = 0;
        dataFolder = std::filesystem::temp_directory_path() /
                     ("tavrill-platform-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataFolder);
        auto noEnvironment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
        auto result =
            SettingsLoader(noEnvironment).Load(std::filesystem::path(TAVRILL_SOURCE_DIR) / "assets", settings);
        EXPECT_TRUE(result.Ok());
    }
    ~PlatformFixture() override {
        engine.reset();
        std::filesystem::remove_all(dataFolder);
    }

    // Knobs may be changed before this; tests call it first.
    void Install() {
        engine.reset();  // engines nest: the old one must be gone before the next is made
        engine = std::make_unique<Engine>();
        InstallPlatform(*engine, settings, {dataFolder, /*headless=*/true, [this] { return utcNow; }});
    }
    std::vector<std::string> EventsIn(const char* file) const {
        std::vector<std::string> events;
        for (const auto& line : SdkLog::ReadAll(dataFolder / file)) events.push_back(line.value("event", ""));
        return events;
    }

    BuildSettings settings;
    std::filesystem::path dataFolder;
    double utcNow = 1'700'000'000.0;
    std::unique_ptr<Engine> engine;
};

}  // namespace tavrill
