/*
 * Lets arbitrary bytes test the reader and writer as a pair: text that does not parse is passed
 * over, and anything parsed must survive being written and read again.
 */
#include "tests/engine/serial/fuzz/RecordReaderFuzz.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/serial/RecordJson.h"
#include "tests/engine/serial/TestRecords.h"

namespace tavrill::test {

int FuzzRecordReader(const std::uint8_t* data, std::size_t size) {
    Log::SetEnabled(false);
    Log::SetSink([](LogLevel, const std::string&) {});  // warnings reach stderr even with the log off
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlayerRecord record;
    if (!ReadRecordJson(text, record).parsed) return 0;
    const std::string written = WriteRecordJson(record);
    PlayerRecord again;
    // Comparing the two texts as well catches differences that == hides, such as -0 against 0.
    if (!ReadRecordJson(written, again).Ok() || !(again == record) || WriteRecordJson(again) != written) std::abort();
    return 0;
}

}  // namespace tavrill::test

#ifdef TAVRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzRecordReader(data, size);
}
#endif
