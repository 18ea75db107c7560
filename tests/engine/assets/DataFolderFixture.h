/*
 * Gives each test a private assets folder on disk, an engine and a record of the lines logged. The
 * constructor points the global asset path and log sink at this fixture, and the destructor undoes
 * both before the folder and the members go away. Because those settings are global, two of these
 * fixtures cannot be alive at once in a process.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/DataFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tavrill::test {

// An engine over a scratch assets folder whose files each test writes, with the log captured.
class DataFolderFixture : public ::testing::Test {
protected:
    DataFolderFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the folder distinct, so tests run in parallel processes do not
        // share files.
        folder = std::filesystem::temp_directory_path() /
                 ("tavrill-assets-" + std::string(info->test_suite_name()) + "-" + info->name());
        // Clears what an interrupted earlier run may have left behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SetAssetsFolder(folder);
        Log::SetEnabled(true);
        Log::SetSink([this](LogLevel, const std::string& line) { logged.push_back(line); });
    }
    ~DataFolderFixture() override {
        // The sink holds a pointer to this fixture, so it is detached before the log list is
        // destroyed.
        Log::SetSink({});
        SetAssetsFolder({});
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = folder / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load follows.
        std::ofstream(file) << text;
    }

    std::filesystem::path folder;
    std::vector<std::string> logged;
    Engine engine;
};

}  // namespace tavrill::test
