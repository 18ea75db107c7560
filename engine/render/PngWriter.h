#pragma once
#include <cstdint>
#include <span>
#include <string>

#include <glm/vec2.hpp>

namespace tavrill {

// Writes RGBA rows (top row first) as a PNG. False with a log line on failure.
[[nodiscard]] bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, glm::ivec2 size);

}  // namespace tavrill
