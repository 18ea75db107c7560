#pragma once
#include <string>

#include <glm/vec4.hpp>

namespace tavrill {

class Text;

// A price label coloured for whether the hero can pay it. With the
// colour-blind safe palette an unpayable price is vermilion (told apart
// from white and green by every common colour vision) and carries a
// warning sign, so colour is never the only cue.
void ShowPrice(Text& label, const std::string& amount, bool canPay, const glm::vec4& canPayColor,
               const glm::vec4& cannotPayColor);

inline constexpr const char* kCannotPayMark = "\xE2\x9A\xA0 ";  // "⚠ "
inline constexpr glm::vec4 kSafeCannotPayColor{0.84f, 0.37f, 0.0f, 1.0f};

}  // namespace tavrill
