/*
 * Hands each libFuzzer input to the scene file entry point.
 */
#ifdef TAVRILL_LIBFUZZER
#include "tests/game/fuzz/GameDataFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzSceneFile(data, size);
}
#endif
