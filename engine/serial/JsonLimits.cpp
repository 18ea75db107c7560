/*
 * Bounds what is loaded and parsed: one function checks a file's size before reading it, the other
 * scans text for nesting depth. Both report a refusal as false with a reason rather than an
 * exception.
 */
#include "engine/serial/JsonLimits.h"

#include <fstream>
#include <system_error>

namespace tavrill {

bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string& failure, std::size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        failure = "file not found";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        failure = "not a plain file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        failure = "cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > maxBytes) {
        failure = std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failure = "cannot be opened";
        return false;
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // The file may have shrunk since its size was taken, so the text is cut to the bytes really
    // read. Such a short read sets eof and fail but not bad, and still counts as success.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        failure = "cannot be read";
        return false;
    }
    return true;
}

bool JsonDepthWithin(std::string_view text, std::string& failure, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Brackets inside strings are text and must not count, so the scan has to know where
            // each string ends.
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" brings depth to 3 at byte 2 and is refused there.
            if (++depth > maxDepth) {
                failure = "nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(i);
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace tavrill
