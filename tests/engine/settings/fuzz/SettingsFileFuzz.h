#pragma once
#include <cstddef>
#include <cstdint>

namespace tavrill::test {

// Reads the bytes as the text of settings.json, and then as the value of
// every environment override over the real settings file.
int FuzzSettingsFile(const std::uint8_t* data, std::size_t size);

}  // namespace tavrill::test
