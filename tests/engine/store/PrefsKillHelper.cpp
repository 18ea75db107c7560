// Writes numbered values to the store in the given folder and flushes them,
// forever (bounded), printing each number once its flush has completed. The
// kill test kills it at random moments and checks what the file holds.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"
#include "tests/engine/store/PrefsKillLayout.h"

int main(int argc, char** argv) {
    using namespace tavrill;
    if (argc != 2) return 64;
    Log::SetEnabled(false);
    PrefsStore store;
    if (store.Open(argv[1]).status != PrefsOpenStatus::Opened) return 3;
    const std::int64_t start = store.GetInt(kKillCounterKey) + 1;
    for (std::int64_t n = start; n < start + kKillHelperMaxFlushes; ++n) {
        for (int slot = 0; slot < kKillSlotCount; ++slot) store.SetString(KillSlotKey(slot), KillSlotValue(n));
        store.SetInt(kKillCounterKey, n);
        if (!store.Flush()) return 2;
        const std::string line = std::to_string(n) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 4;
    }
    return 0;
}
