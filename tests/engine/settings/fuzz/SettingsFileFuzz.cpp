/*
 * Sends the same bytes into the settings loader by both of its inputs, the file text and the
 * environment. The loaded settings are not examined, so a run fails only by crashing or through a
 * sanitizer.
 */
#include "tests/engine/settings/fuzz/SettingsFileFuzz.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/SettingsLoader.h"

namespace tavrill::test {
namespace {

const std::string& RealSettingsText() {
    // Read once per process, since the fuzz target runs thousands of times. If the file cannot be
    // opened, the text is empty.
    static const std::string text = [] {
        std::ifstream in(TAVRILL_SOURCE_DIR "/assets/config/settings.json", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

}  // namespace

int FuzzSettingsFile(const std::uint8_t* data, std::size_t size) {
    Log::SetEnabled(false);
    Log::SetSink([](LogLevel, const std::string&) {});  // warnings reach stderr even with the log off
    const std::string text(reinterpret_cast<const char*>(data), size);
    BuildSettings fromFile;
    (void)SettingsLoader([](const std::string&) { return std::optional<std::string>(); }).LoadText(text, fromFile);
    BuildSettings fromEnvironment;
    (void)SettingsLoader([&](const std::string&) {
        // Ignores the name, so each setting that is looked up gets the fuzzed bytes.
        return std::optional<std::string>(text);
    }).LoadText(RealSettingsText(), fromEnvironment);
    return 0;
}

}  // namespace tavrill::test

#ifdef TAVRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzSettingsFile(data, size);
}
#endif
