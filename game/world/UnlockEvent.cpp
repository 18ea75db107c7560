/*
 * Tracks the payment of a price and carries out the unlocking once it is met. The trigger
 * callbacks only announce the hero through UnlockTriggered; whoever takes the payment updates
 * PaidCost and then calls Refresh, which raises either UnlockProgress or UnlockCompleted.
 * Completion fades the event out and shows its follow-ups, whose triggers stay closed until then
 * if they have a hidden body. The cost panel is opened and closed separately, guarded by
 * _isShowingUI.
 */
#include "game/world/UnlockEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/VibrationController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/GameResources.h"
#include "game/flow/LevelController.h"
#include "game/telemetry/AnalyticsController.h"
#include "game/ui/CostUI.h"
#include "game/world/BaseEpisode.h"

namespace tavrill {

namespace {
// Shared by the fade and by the plain delay, so the object goes inactive after the same time
// either way.
constexpr float kFadeSeconds = 0.3f;
}

void UnlockEvent::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _vibrationController = registry->VibrationController;
        _analyticsController = registry->AnalyticsController;
        _userController = registry->UserController;
    }
    PaidCost = Cost{};
    // Must come before the panel's Init, which is given the final price.
    ConvertKeyCostToGold();
    if (CostUI) CostUI->Init(PaidCost, UnlockCost);
    if (RendererObject) RendererObject->SetActive(ForceShowUnlockEvent);
    // A hidden event cannot be paid: its trigger opens when its body shows.
    SetTriggerEnabled(!RendererObject || ForceShowUnlockEvent);
    if (Canvas) Canvas->SetActive(false);
}

void UnlockEvent::SetTriggerEnabled(bool enabled) {
    std::vector<Collider*> colliders;
    GetGameObject()->GetComponents(colliders);
    for (Collider* c : colliders) c->SetEnabled(enabled);
}

void UnlockEvent::ConvertKeyCostToGold() {
    if (UnlockCost.Key <= 0) return;
    // Cleared before the lookup, so no key is asked for even when no record matches. Key 2 and
    // Gold 50 with a matching record of 30 become Key 0 and Gold 80; only the first match counts.
    UnlockCost.Key = 0;
    GameResources* resources = GameResources::Instance.Get();
    if (!resources) return;
    for (const KeyAbGoldCost& record : resources->KeyAbGoldCostList) {
        if (record.UnlockEventId != Id) continue;
        UnlockCost.Gold += record.GoldAmount;
        return;
    }
}

void UnlockEvent::OnTriggerEnter(Collider&) {
    Log::Info("UnlockEvent Trigger");
    UnlockTriggered.Raise(this, true);
}

void UnlockEvent::OnTriggerExit(Collider&) { UnlockTriggered.Raise(this, false); }

int UnlockEvent::CurrentEpisodeNo() {
    GameController* game = GameController::Instance.Get();
    LevelController* levels = game ? game->LevelController() : nullptr;
    // Zero stands for no current episode, for instance while no level is loaded.
    return levels && levels->CurrentEpisode ? levels->CurrentEpisode->EpisodeNo : 0;
}

// Tests equality, not at least the price, so payment steps have to end exactly on UnlockCost.
bool UnlockEvent::IsFullyPaid() const { return PaidCost == UnlockCost; }

void UnlockEvent::Refresh() {
    RefreshCostUI();
    if (IsFullyPaid()) {
        // Set before the follow-ups and UnlockCompleted, so listeners already see the event as
        // unlocked.
        Unlocked = true;
        CompleteUnlock();
        ShowNextUnlockEvents();
        if (_analyticsController) _analyticsController->SendUnlockEvent(CurrentEpisodeNo(), Id);
        UnlockCompleted.Raise(this);
    } else {
        Unlocked = false;
        UnlockProgress.Raise(this);
    }
}

void UnlockEvent::RefreshCostUI() {
    if (CostUI) CostUI->Refresh(PaidCost, UnlockCost);
}

void UnlockEvent::CompleteUnlock() {
    if (_vibrationController) _vibrationController->TriggerHaptic();
    GameObject* self = GetGameObject();
    auto deactivate = [self] { self->SetActive(false); };
    if (!CanvasGroup) {
        // With no CanvasGroup there is nothing to fade, but the object still stays active for the
        // delay.
        Tween::DelayedCall(kFadeSeconds, deactivate).SetTarget(this);
        return;
    }
    // The tween outlives this call, so its callbacks hold a reference and test it on each step in
    // case the group is gone.
    ObjectRef<tavrill::CanvasGroup> group = CanvasGroup;
    Tween::Fade(
        this, [group] { return group ? group->Alpha() : 0.0f; },
        [group](const float& a) {
            if (group) group->SetAlpha(a);
        },
        0.0f, kFadeSeconds)
        .OnComplete(deactivate);
}

void UnlockEvent::ShowNextUnlockEvents() {
    for (const ObjectRef<UnlockEvent>& next : NextUnlockEvents)
        if (next) next->Show();
}

// Skips the paid check, the Unlocked flag, analytics and UnlockCompleted, unlike Refresh.
void UnlockEvent::CompleteUnlockEvent() {
    CompleteUnlock();
    ShowNextUnlockEvents();
}

// A completed event vanishes at once, without fade, haptics or events. The panel is drawn from
// PaidCost, so restored payments must be in place before this call.
void UnlockEvent::LoadUnlockEvent(bool completed) {
    if (completed) GetGameObject()->SetActive(false);
    RefreshCostUI();
}

void UnlockEvent::ShowOnlyUI() {
    if (_isShowingUI) return;
    if (Canvas) Canvas->SetActive(true);
    if (CostUI) CostUI->Show(ResourceTargetTransform ? &ResourceTargetTransform->GetTransform() : &GetTransform());
    _isShowingUI = true;
}

void UnlockEvent::Hide() {
    if (!_isShowingUI) return;
    // Cleared at once, while the canvas stays active until the panel's hide callback runs; without
    // a panel it is switched off directly.
    _isShowingUI = false;
    ObjectRef<GameObject> canvas = Canvas;
    if (CostUI)
        CostUI->Hide([canvas] {
            if (canvas) canvas->SetActive(false);
        });
    else if (canvas)
        canvas->SetActive(false);
}

void UnlockEvent::HideWithoutAnimation() {
    if (!_isShowingUI) return;
    if (Canvas) Canvas->SetActive(false);
    _isShowingUI = false;
    if (CostUI) CostUI->HideWithoutAnimation();
}

void UnlockEvent::Show() {
    if (RendererObject) RendererObject->SetActive(true);
    // Opens the trigger that Awake kept closed for a hidden body, which makes the event payable.
    SetTriggerEnabled(true);
}

}  // namespace tavrill
