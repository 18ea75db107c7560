#pragma once
#include <cstdint>
#include <string>

namespace tavrill {

// What the kill helper writes in each flush: the counter and kSlotCount 3 KB
// texts that all carry the same number, so a torn flush would show.
inline constexpr const char* kKillCounterKey = "counter";
inline constexpr int kKillSlotCount = 20;
inline constexpr std::int64_t kKillHelperMaxFlushes = 20000;

inline std::string KillSlotKey(int slot) { return "slot" + std::to_string(slot); }
inline std::string KillSlotValue(std::int64_t n) {
    std::string value = std::to_string(n) + ":";
    value.resize(3000, static_cast<char>('a' + n % 26));
    return value;
}

}  // namespace tavrill
