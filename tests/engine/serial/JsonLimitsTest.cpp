/*
 * Checks the two limits placed on JSON input: nesting depth, tested through the depth scan and the
 * parser alike, and file size, tested on real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/serial/JsonDocument.h"
#include "engine/serial/JsonLimits.h"

using namespace tavrill;

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(JsonLimitsTest, DepthIsCountedOutsideStringsOnly) {
    struct Case {
        const char* what;
        std::string text;
        bool within;
    };
    // Depth is the number of brackets open at once. In the siblings case that is 1 + 40 = 41,
    // although 81 are opened in total.
    const Case cases[] = {
        {"as deep as allowed", Nested(JsonLimits::kMaxDepth), true},
        {"one level deeper", Nested(JsonLimits::kMaxDepth + 1), false},
        {"objects count too", std::string(65, '{'), false},
        {"brackets inside a string", "[\"" + std::string(100, '[') + "\"]", true},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(100, '{') + "\"]", true},
        {"siblings do not add up", "[" + std::string(40, '[') + std::string(40, ']') + "," + Nested(40) + "]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string failure;
        EXPECT_EQ(JsonDepthWithin(c.text, failure), c.within);
        // The failure text must be filled exactly when the text is refused.
        EXPECT_EQ(failure.empty(), c.within) << failure;
        JsonDocument document;
        std::string error;
        EXPECT_EQ(document.Parse(c.text, error), c.within) << error;
    }
}

TEST(JsonLimitsTest, AFileLargerThanAllowedIsRefusedBeforeItIsRead) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-limits-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "small.json") << "[1]";
    std::ofstream(dir / "big.json").close();
    // Growing an empty file gives it a size of 1000, one byte past the limit of 999 used below,
    // without writing any content.
    std::filesystem::resize_file(dir / "big.json", 1000);

    std::string text, failure;
    EXPECT_TRUE(ReadTextFile(dir / "small.json", text, failure, 999));
    EXPECT_EQ(text, "[1]");
    EXPECT_FALSE(ReadTextFile(dir / "big.json", text, failure, 999));
    EXPECT_EQ(failure, "1000 bytes, more than the 999 allowed");
    EXPECT_FALSE(ReadTextFile(dir / "none.json", text, failure));
    EXPECT_EQ(failure, "file not found");
    EXPECT_FALSE(ReadTextFile(dir, text, failure));
    EXPECT_EQ(failure, "not a plain file");
    std::filesystem::remove_all(dir);
}
