#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/serial/JsonView.h"

namespace tavrill {

// Parsed JSON text. Malformed text (or text nested deeper than JsonLimits
// allow) is a failed Parse with a message, never an exception.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    [[nodiscard]] bool Parse(std::string_view text, std::string& error);
    JsonView Root() const;

private:
    struct Tree;
    std::unique_ptr<Tree> _tree;
};

}  // namespace tavrill
