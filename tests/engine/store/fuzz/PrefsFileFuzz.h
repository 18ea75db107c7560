#pragma once
#include <cstddef>
#include <cstdint>

namespace tavrill::test {

// Writes the bytes as prefs.sqlite in an empty data folder (the bytes after
// a "--wal--" line, if any, as the journal beside it) and opens the store.
// A store that opens for saving must then save a value and read it back on
// reopening; aborts otherwise, so the fuzzer reports it.
int FuzzPrefsFile(const std::uint8_t* data, std::size_t size);

}  // namespace tavrill::test
