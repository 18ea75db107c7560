// Preferences store: a Set of a 3 KB text, and a Flush of 1 and of 20 changed
// 3 KB keys, each flush timed against the yardstick in the same run: the same
// number of bytes written over an existing file in place and fsynced (no
// truncation, no new blocks: the least a durable save of those bytes costs on
// this disk). The "ratio" counter is flush time / yardstick time; we want it
// at 2 or below. Files go to the system temporary folder (TMPDIR).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"

namespace tavrill {
namespace {

constexpr std::size_t kValueSize = 3 * 1024;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrill-store-bench-XXXXXX").string();
        _path = mkdtemp(pattern.data());
    }
    ~ScratchDir() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::string ValueNumber(std::int64_t n) {
    std::string value = std::to_string(n);
    value.resize(kValueSize, static_cast<char>('a' + n % 26));
    return value;
}

// A file of a fixed size that is rewritten in place and synced.
class InPlaceFile {
public:
    InPlaceFile(const std::filesystem::path& path, std::size_t size) : _bytes(size, 'p') {
        _fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        WriteAndSync();  // the blocks exist before the first timed write
    }
    ~InPlaceFile() { close(_fd); }
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    double WriteAndSync() {
        const auto start = std::chrono::steady_clock::now();
        if (_fd < 0 || pwrite(_fd, _bytes.data(), _bytes.size(), 0) != static_cast<ssize_t>(_bytes.size()) ||
            fsync(_fd) != 0)
            std::abort();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::string _bytes;
    int _fd = -1;
};

void BM_SetString3K(benchmark::State& state) {
    PrefsStore store;
    const std::string values[2] = {ValueNumber(1), ValueNumber(2)};
    std::size_t i = 0;
    for (auto _ : state) store.SetString("Progress", values[++i & 1]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValueSize));
}
BENCHMARK(BM_SetString3K);

void BM_Flush3KKeys(benchmark::State& state) {
    Log::SetEnabled(false);
    const int keys = static_cast<int>(state.range(0));
    ScratchDir dir;
    PrefsStore store;
    if (!store.Open(dir.Path()).Saving()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    InPlaceFile plain(dir.Path() / "plain.bin", static_cast<std::size_t>(keys) * kValueSize);
    double flushSeconds = 0.0;
    double plainSeconds = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        ++n;
        for (int k = 0; k < keys; ++k) store.SetString("Key" + std::to_string(k), ValueNumber(n));
        const auto start = std::chrono::steady_clock::now();
        if (!store.Flush()) state.SkipWithError("flush failed");
        const double flush = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(flush);
        flushSeconds += flush;
        plainSeconds += plain.WriteAndSync();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["plain_us"] = plainSeconds / iterations * 1e6;
    state.counters["ratio"] = flushSeconds / plainSeconds;
}
BENCHMARK(BM_Flush3KKeys)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrill

BENCHMARK_MAIN();
