#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tavrill::test {

// Data files read from fuzzer bytes. The folder is a scratch copy of the real
// assets, so the templates and clips an input names still resolve, and each
// input is written under the path being fuzzed. Each write points the
// engine's data files at it and silences the log (a fuzzer runs millions of
// inputs that are each wrong in some way).
class FuzzDataFolder {
public:
    // Made on first use and removed when the process ends.
    static FuzzDataFolder& Get();

    // Writes the bytes as <folder>/<path>.json.
    void Write(std::string_view path, const std::uint8_t* data, std::size_t size) const;
    const std::filesystem::path& Path() const { return _path; }

    FuzzDataFolder(const FuzzDataFolder&) = delete;
    FuzzDataFolder& operator=(const FuzzDataFolder&) = delete;
    ~FuzzDataFolder();

private:
    FuzzDataFolder();
    std::filesystem::path _path;
};

// In a test binary, puts the log and the assets folder back when the replay ends.
struct RestoreAfterFuzzReplay {
    ~RestoreAfterFuzzReplay();
};

}  // namespace tavrill::test
