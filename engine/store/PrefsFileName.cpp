/*
 * Finds a free name for a store file that cannot be read and renames the file to it, together with
 * its SQLite companions.
 */
#include "engine/store/PrefsFileName.h"

#include <ctime>
#include <string>
#include <system_error>

namespace tavrill {
namespace {

// The time is in UTC and stops at whole seconds, so two calls within one second give the same
// text; UnreadableStoreName tells them apart by number.
std::string TimestampText(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// Looks at the link itself, so a dangling symlink still counts as a taken name.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::filesystem::path UnreadableStoreName(const std::filesystem::path& file,
                                          std::chrono::system_clock::time_point when) {
    const std::string base = file.stem().string() + "-unreadable-" + TimestampText(when);
    const std::string extension = file.extension().string();
    std::filesystem::path candidate = file.parent_path() / (base + extension);
    // A leftover "-wal" alone also makes a name taken, because SQLite would pair that journal with
    // the file moved there.
    for (int n = 2; Exists(candidate) || Exists(WithSuffix(candidate, "-wal")); ++n) {
        candidate = file.parent_path() / (base + "-" + std::to_string(n) + extension);
    }
    return candidate;
}

bool MoveStoreAside(const std::filesystem::path& file, const std::filesystem::path& target) {
    bool moved = true;
    // A failed rename does not stop the loop: the remaining companions are still tried.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(file, suffix);
        if (!Exists(from)) continue;
        std::error_code error;
        std::filesystem::rename(from, WithSuffix(target, suffix), error);
        if (error) moved = false;
    }
    return moved;
}

}  // namespace tavrill
