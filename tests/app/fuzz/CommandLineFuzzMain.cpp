/*
 * Entry point libFuzzer calls, handing its bytes to the command-line fuzz body.
 */
#include "tests/app/fuzz/AppInputFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzCommandLine(data, size);
}
