/*
 * Collects the addresses of the pages' pause events in one list. The events are static members, so
 * the pointers hold whether or not a page exists, and the caller owns none of them.
 */
#include "game/flow/PauseEvents.h"

#include "game/creative/PowerupUICreative.h"
#include "game/options/OptionsPage.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PlayerSkillLevelPopup.h"
#include "game/ui/PowerUpUI.h"

namespace tavrill {

std::vector<Event<bool>*> PauseEvents::All() {
    return {&GameplayUI::PauseLevel,
            &PowerUpUI::PauseLevel,
            &PowerupUICreative::PauseLevel,
            &PausePopup::PauseLevel,
            &PlayerSkillLevelPopup::PauseLevel,
            &OptionsPage::PauseLevel};
}

}  // namespace tavrill
