#pragma once
#include <cstddef>
#include <cstdint>

namespace tavrill::test {

// Reads the bytes as a save record; whatever reads must write and read back
// to the same record. Aborts on a mismatch, so the fuzzer reports it.
int FuzzRecordReader(const std::uint8_t* data, std::size_t size);

}  // namespace tavrill::test
