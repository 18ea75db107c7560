#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrill {

// What the game reads from JSON files at most. Its own data is far smaller and
// far flatter; a file beyond either bound is damaged or hostile, and is
// refused before it costs time or memory.
struct JsonLimits {
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 64;  // arrays and objects inside one another
};

// Reads a whole file of at most `maxBytes` into `text`. False with the reason in
// `failure` (no name: the caller says which file) when it is missing, not a
// plain file, too large or unreadable; the size is checked before reading.
[[nodiscard]] bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string& failure,
                                std::size_t maxBytes = JsonLimits::kMaxFileBytes);

// False with the reason in `failure` when arrays and objects in the JSON text
// nest deeper than `maxDepth`. A scan of the bytes, without parsing, so it is
// cheap on any input; it says nothing of whether the text is valid JSON.
[[nodiscard]] bool JsonDepthWithin(std::string_view text, std::string& failure, int maxDepth = JsonLimits::kMaxDepth);

}  // namespace tavrill
