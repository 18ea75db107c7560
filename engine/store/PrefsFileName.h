#pragma once
#include <chrono>
#include <filesystem>

namespace tavrill {

// The name an unreadable store file is moved to, next to it:
// prefs-unreadable-20250131-235959.sqlite (then -2, -3... if that is taken).
// The suffix stays ".sqlite" so the sqlite3 shell opens it, with its -wal.
std::filesystem::path UnreadableStoreName(const std::filesystem::path& file,
                                          std::chrono::system_clock::time_point when);

// Moves the store file and its -wal and -shm companions aside under `target`.
// Returns false (and leaves what it could not move) when a rename fails.
[[nodiscard]] bool MoveStoreAside(const std::filesystem::path& file, const std::filesystem::path& target);

}  // namespace tavrill
