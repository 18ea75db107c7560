#pragma once
#include <cstddef>
#include <cstdint>

namespace tavrill::test {

// Stores the bytes as the game's user, planet and settings records and
// starts the controllers that read them. The first byte picks the stored
// form: 0 the current one (the text with its right digest, so the JSON is
// read), 1 the older encrypted one taken as it is, 2 the older one holding
// the text properly encrypted (so it decrypts and the JSON is read), 3 the
// current one with a digest that does not match.
int FuzzStoredRecords(const std::uint8_t* data, std::size_t size);

}  // namespace tavrill::test
