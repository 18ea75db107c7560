/*
 * Keeps the nlohmann tree behind a pointer, so the class's header names no parser type, and resets
 * the value to null whenever a parse fails.
 */
#include "engine/serial/JsonDocument.h"

#include <nlohmann/json.hpp>

#include "engine/serial/JsonLimits.h"

namespace tavrill {

struct JsonDocument::Tree {
    nlohmann::json value;
};

JsonDocument::JsonDocument() : _tree(std::make_unique<Tree>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool JsonDocument::Parse(std::string_view text, std::string& error) {
    // A moved-from document has no tree, so parsing into it needs a new one.
    if (!_tree) _tree = std::make_unique<Tree>();
    if (!JsonDepthWithin(text, error)) {
        _tree->value = nullptr;
        return false;
    }
    try {
        _tree->value = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& failure) {
        _tree->value = nullptr;
        error = failure.what();
        return false;
    }
}

JsonView JsonDocument::Root() const {
    // Static, because the returned view holds only a pointer and must outlive this call.
    static const nlohmann::json kNull;
    return JsonView(_tree ? &_tree->value : &kNull);
}

}  // namespace tavrill
