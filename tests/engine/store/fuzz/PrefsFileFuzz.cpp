/*
 * Turns arbitrary bytes into a store file, with a journal if the input contains the marker, and
 * opens a store on it. Damaged input may be answered in whatever way Open chooses, but a store
 * that says it is saving must keep a value through a flush and a reopen, or the process aborts.
 * The folder is emptied for each input, so a failure depends on that input alone.
 */
#include "tests/engine/store/fuzz/PrefsFileFuzz.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"

namespace tavrill::test {
namespace {

// Splits one input in two: "abc", the marker and "xyz" give a file "abc" and a journal "xyz".
constexpr std::string_view kWalMarker = "\n--wal--\n";

// Chosen once per process. The process id keeps fuzzers running side by side out of each other's
// folder, and /dev/shm, where it exists, spares the disk.
const std::filesystem::path& DataDir() {
    static const std::filesystem::path dir = [] {
        std::error_code error;
        const std::filesystem::path root =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        return root / ("tavrill-fuzz-store-" + std::to_string(getpid()));
    }();
    return dir;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int FuzzPrefsFile(const std::uint8_t* data, std::size_t size) {
    Log::SetEnabled(false);
    Log::SetSink([](LogLevel, const std::string&) {});  // warnings reach stderr even with the log off
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t marker = bytes.find(kWalMarker);
    const std::filesystem::path& dir = DataDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / PrefsStore::kFileName;
    // Without a marker the position is npos, and substr then takes the whole input.
    WriteBytes(file, bytes.substr(0, marker));
    if (marker != std::string_view::npos) WriteBytes(file.string() + "-wal", bytes.substr(marker + kWalMarker.size()));

    {
        PrefsStore store;
        const PrefsOpenResult opened = store.Open(dir);
        (void)store.GetString("current_user");
        (void)store.GetInt("sessions");
        // A store that is not saving promises nothing about later runs, so the input ends here.
        if (!opened.Saving()) return 0;
        store.SetString("fuzz", "kept");
        if (!store.Flush()) std::abort();
    }
    PrefsStore reopened;
    // The block above has closed the first store. Any status but Opened would mean that the file
    // it left needed another recovery.
    if (reopened.Open(dir).status != PrefsOpenStatus::Opened || reopened.GetString("fuzz") != "kept") std::abort();
    return 0;
}

}  // namespace tavrill::test

#ifdef TAVRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzPrefsFile(data, size);
}
#endif
