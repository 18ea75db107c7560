#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tavrill {

// A page that stops the game while it is open: it raises PauseLevel(true) on
// opening and PauseLevel(false) on closing.
class PlayerSkillLevelPopup : public Component {
public:
    static inline Event<bool> PauseLevel;
};

}  // namespace tavrill
