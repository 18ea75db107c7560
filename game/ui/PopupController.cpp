#include "game/ui/PopupController.h"

#include "engine/core/Log.h"

namespace tavrill {

void PopupController::ShowPausePopup(std::function<void()> onClosed) {
    ++_requests;
    Log::Info("ShowPausePopup");
    if (onClosed) onClosed();
}

void PopupController::ShowPlayerSkillLevelPopup(std::function<void()> onClosed) {
    ++_requests;
    Log::Info("ShowPlayerSkillLevelPopup");
    if (onClosed) onClosed();
}

}  // namespace tavrill
