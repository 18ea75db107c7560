/*
 * Writes a price into a label, adding a warning sign when it cannot be paid under the colour-blind
 * palette.
 */
#include "game/ui/CostMark.h"

#include "engine/ui/Text.h"
#include "game/options/GameOptions.h"

namespace tavrill {

void ShowPrice(Text& label, const std::string& amount, bool canPay, const glm::vec4& canPayColor,
               const glm::vec4& cannotPayColor) {
    // Options are read only while an engine is current; otherwise the caller's colours apply.
    const bool safePalette = Engine::HasCurrent() && GameOptions::Current().Values().ColourBlindPalette;
    if (canPay || !safePalette) {
        label.SetColor(canPay ? canPayColor : cannotPayColor);
        label.SetContent(amount);
        return;
    }
    label.SetColor(kSafeCannotPayColor);
    label.SetContent(kCannotPayMark + amount);
}

}  // namespace tavrill
