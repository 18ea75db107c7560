#include "engine/serial/JsonView.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace tavrill {
namespace {

using Json = nlohmann::json;

const Json& NodeOf(const void* node) { return *static_cast<const Json*>(node); }

// The float nearest to a number that was read as a double. Rounding the
// decimal text to double and then to float can land exactly between two
// floats and tie the wrong way (7.038531e-26 is one); then the float whose
// shortest text reads back as the same double is the one that was written.
float NearestFloat(double value) {
    float rounded = static_cast<float>(value);
    if (!std::isfinite(rounded) || static_cast<double>(rounded) == value) return rounded;
    const float other = std::nextafter(
        rounded, value > rounded ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    if (std::abs(value - rounded) != std::abs(other - value)) return rounded;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, other);
    double reread = 0.0;
    std::from_chars(text, written.ptr, reread);
    return reread == value ? other : rounded;
}

}  // namespace

bool JsonView::IsNull() const { return NodeOf(_node).is_null(); }
bool JsonView::IsObject() const { return NodeOf(_node).is_object(); }
bool JsonView::IsArray() const { return NodeOf(_node).is_array(); }

std::optional<JsonView> JsonView::Member(std::string_view name) const {
    const Json& node = NodeOf(_node);
    if (!node.is_object()) return std::nullopt;
    auto it = node.find(name);
    if (it == node.end()) return std::nullopt;
    return JsonView(&*it);
}

void JsonView::ForEachMember(const std::function<void(std::string_view, JsonView)>& visit) const {
    const Json& node = NodeOf(_node);
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) visit(it.key(), JsonView(&it.value()));
}

std::size_t JsonView::Size() const {
    const Json& node = NodeOf(_node);
    return node.is_array() || node.is_object() ? node.size() : 0;
}

JsonView JsonView::At(std::size_t index) const {
    const Json& node = NodeOf(_node);
    static const Json kNull;
    if (!node.is_array() || index >= node.size()) return JsonView(&kNull);
    return JsonView(&node[index]);
}

bool JsonView::GetBool(bool& out) const {
    const auto* value = NodeOf(_node).get_ptr<const Json::boolean_t*>();
    if (!value) return false;
    out = *value;
    return true;
}

// The parser keeps integers as signed or unsigned 64-bit (unsigned for
// non-negative values); a float value is never an integer here.
bool JsonView::GetInt64(std::int64_t& out) const {
    const Json& node = NodeOf(_node);
    if (node.is_number_unsigned()) {
        const auto value = node.get<Json::number_unsigned_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(value);
        return true;
    }
    if (!node.is_number_integer()) return false;
    out = node.get<Json::number_integer_t>();
    return true;
}

bool JsonView::GetUint64(std::uint64_t& out) const {
    const Json& node = NodeOf(_node);
    if (node.is_number_unsigned()) {
        out = node.get<Json::number_unsigned_t>();
        return true;
    }
    if (!node.is_number_integer() || node.get<Json::number_integer_t>() < 0) return false;
    out = static_cast<std::uint64_t>(node.get<Json::number_integer_t>());
    return true;
}

bool JsonView::GetDouble(double& out) const {
    const Json& node = NodeOf(_node);
    if (node.is_number_float()) {
        out = node.get<Json::number_float_t>();
    } else if (node.is_number_unsigned()) {
        out = static_cast<double>(node.get<Json::number_unsigned_t>());
    } else if (node.is_number_integer()) {
        out = static_cast<double>(node.get<Json::number_integer_t>());
    } else {
        return false;
    }
    return true;
}

bool JsonView::GetFloat(float& out) const {
    double value = 0.0;
    if (!GetDouble(value)) return false;
    constexpr double kFirstInfinite = 0x1.ffffffp127;  // half a step past the largest float
    if (std::abs(value) >= kFirstInfinite) return false;
    out = NearestFloat(value);
    return true;
}

bool JsonView::GetString(std::string& out) const {
    const auto* value = NodeOf(_node).get_ptr<const Json::string_t*>();
    if (!value) return false;
    out = *value;
    return true;
}

}  // namespace tavrill
