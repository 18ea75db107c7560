/*
 * Keeps a per-process scratch copy of the assets and overwrites single data files in it with fuzz
 * input. The first Get builds the copy, and each Write points the engine at it before storing the
 * bytes. A separate guard object resets the engine's global log and assets settings.
 */
#include "tests/support/FuzzDataFolder.h"

#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/DataFile.h"
#include "engine/core/Log.h"

namespace tavrill::test {
namespace {

std::filesystem::path ScratchRoot() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";  // keeps the writes off the disk
    return std::filesystem::temp_directory_path();
}

}  // namespace

FuzzDataFolder::FuzzDataFolder() : _path(ScratchRoot() / ("tavrill-fuzz-assets-" + std::to_string(getpid()))) {
    // Clears what an earlier process with the same id may have left; the copy below throws on
    // files that already exist.
    std::filesystem::remove_all(_path);
    std::filesystem::copy(TAVRILL_SOURCE_DIR "/assets", _path, std::filesystem::copy_options::recursive);
}

FuzzDataFolder::~FuzzDataFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

FuzzDataFolder& FuzzDataFolder::Get() {
    static FuzzDataFolder folder;
    return folder;
}

void FuzzDataFolder::Write(std::string_view path, const std::uint8_t* data, std::size_t size) const {
    SetAssetsFolder(_path);
    Log::SetEnabled(false);
    Log::SetSink([](LogLevel, const std::string&) {});
    const std::filesystem::path file = _path / DataFileLabel(path);
    std::filesystem::create_directories(file.parent_path());
    // Truncating leaves no tail of a longer earlier input behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

RestoreAfterFuzzReplay::~RestoreAfterFuzzReplay() {
    Log::SetSink({});
    Log::SetEnabled(true);
    SetAssetsFolder({});
}

}  // namespace tavrill::test
