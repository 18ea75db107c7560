#pragma once
#include <string>
#include <vector>

#include "game/flow/GameEnums.h"

namespace tavrill {

// What of the level-up page, the end-of-level page and the popups is on screen.
struct OpenPage {
    // "PowerUp", "Win", "Lose", a popup's template name, or empty.
    static std::string Name();
    static std::vector<PowerUpType> OfferedPowerUps();
    // Answers the open page with its first choice: the first card, the end
    // page's button, a popup's close (or later) button. False when nothing is open.
    static bool PressFirstChoice();
};

}  // namespace tavrill
