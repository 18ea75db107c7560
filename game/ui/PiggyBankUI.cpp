/*
 * Hides the display at start, and answers a request to show it by calling the caller's callback at
 * once.
 */
#include "game/ui/PiggyBankUI.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace tavrill {

void PiggyBankUI::Start() {
    if (CanvasGroup) CanvasGroup->SetAlpha(0.0f);
    if (Canvas) Canvas->SetEnabled(false);
}

void PiggyBankUI::ShowPiggyBank(bool /*isWin*/, std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    if (_onComplete) _onComplete();
}

}  // namespace tavrill
