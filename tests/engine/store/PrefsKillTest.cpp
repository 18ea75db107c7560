#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"
#include "tests/engine/store/PrefsKillLayout.h"
#include "tests/engine/store/TempDir.h"

namespace tavrill {
namespace {

// The helper process, its stdout read line by line: each line is a number
// whose flush completed.
class KillHelper {
public:
    explicit KillHelper(const std::filesystem::path& dir) {
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(PREFS_KILL_HELPER, PREFS_KILL_HELPER, dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        _out = fds[0];
    }
    ~KillHelper() {
        if (_out >= 0) close(_out);
    }
    bool Started() const { return _pid > 0 && _out >= 0; }

    // Reads until `count` more numbers were printed; false if the helper ended first.
    bool WaitForFlushes(int count) {
        while (count > 0) {
            if (!ReadSome()) return false;
            count -= TakeLines();
        }
        return true;
    }
    // Kills the helper, then reads what it printed before dying. Returns true if
    // it died of the signal (rather than stopping on its own).
    bool Kill() {
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
        while (ReadSome()) TakeLines();
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    std::int64_t LastPrinted() const { return _last; }

private:
    bool ReadSome() {
        char chunk[256];
        const ssize_t n = read(_out, chunk, sizeof chunk);
        if (n <= 0) return false;
        _buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    int TakeLines() {
        int lines = 0;
        for (std::size_t end; (end = _buffer.find('\n')) != std::string::npos; ++lines) {
            _last = std::stoll(_buffer.substr(0, end));
            _buffer.erase(0, end + 1);
        }
        return lines;
    }

    pid_t _pid = -1;
    int _out = -1;
    std::string _buffer;
    std::int64_t _last = 0;
};

void SpinFor(std::chrono::microseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// Each round continues the previous round's file, so recovery after a kill is
// itself exercised by the next round's helper.
TEST(PrefsKill, KilledWriterLeavesTheLastOrNextFlushIntact) {
    Log::SetEnabled(false);
    TempDir dir;
    std::mt19937 random(20240611);
    constexpr int kRounds = 36;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::int64_t printed = 0;
        {
            KillHelper helper(dir.Path());
            ASSERT_TRUE(helper.Started());
            ASSERT_TRUE(helper.WaitForFlushes(std::uniform_int_distribution<int>(1, 4)(random)));
            SpinFor(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
            ASSERT_TRUE(helper.Kill()) << "the helper stopped before it was killed";
            printed = helper.LastPrinted();
        }
        PrefsStore store;
        ASSERT_EQ(store.Open(dir.Path()).status, PrefsOpenStatus::Opened);
        const std::int64_t stored = store.GetInt(kKillCounterKey, -1);
        // The flush after the last printed number may have completed just before the kill.
        EXPECT_TRUE(stored == printed || stored == printed + 1) << "printed " << printed << ", stored " << stored;
        for (int slot = 0; slot < kKillSlotCount; ++slot) {
            ASSERT_EQ(store.GetString(KillSlotKey(slot)), KillSlotValue(stored)) << "slot " << slot << " torn";
        }
        store.Close();
    }
}

}  // namespace
}  // namespace tavrill
