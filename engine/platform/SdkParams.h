#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tavrill {

// Parameters of an analytics or social event, in the order the game gives them.
using SdkValue = std::variant<std::string, double, std::int64_t>;
using SdkParams = std::vector<std::pair<std::string, SdkValue>>;

}  // namespace tavrill
