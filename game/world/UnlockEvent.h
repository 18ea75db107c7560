#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/economy/Cost.h"

namespace tavrill {

class AnalyticsController;
class CanvasGroup;
class CostUI;
class GameObject;
class Transform;
class UserController;
class VibrationController;

// A spot on the planet with a price. The hero standing in its trigger pays it
// in small steps; once everything is paid it completes, fades away, reveals
// its follow-up events, and the land it guards grows out of the ground.
class UnlockEvent : public Component {
public:
    static inline Event<UnlockEvent*, bool> UnlockTriggered;  // true on entering, false on leaving
    static inline Event<UnlockEvent*> UnlockProgress;
    static inline Event<UnlockEvent*> UnlockCompleted;

    bool KeepCostShown = false;         // its price stays on screen however far the hero is (the first-session guide)
    int Id = 0;                         // within its planet; the key of its saved progress
    bool ForceShowUnlockEvent = false;  // the body is visible from the start
    std::vector<ObjectRef<UnlockEvent>> NextUnlockEvents;
    Cost UnlockCost;
    Cost PaidCost;
    ObjectRef<GameObject> ResourceTargetTransform;  // paid chunks fly here; the cost panel hangs here
    ObjectRef<GameObject> Canvas;
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<tavrill::CostUI> CostUI;
    ObjectRef<GameObject> RendererObject;  // the visible body
    bool Unlocked = false;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // After a payment step: redraws the panel and checks for completion.
    void Refresh();
    // Completes without bookkeeping (a land that is shown does this).
    void CompleteUnlockEvent();
    // Applies restored progress.
    void LoadUnlockEvent(bool completed);
    void ShowOnlyUI();
    void Hide();
    void HideWithoutAnimation();
    void Show();

    bool IsShowingUI() const { return _isShowingUI; }
    bool IsFullyPaid() const;
    static int CurrentEpisodeNo();

private:
    void ConvertKeyCostToGold();
    void CompleteUnlock();
    void ShowNextUnlockEvents();
    void RefreshCostUI();
    void SetTriggerEnabled(bool enabled);

    ObjectRef<tavrill::VibrationController> _vibrationController;
    ObjectRef<tavrill::AnalyticsController> _analyticsController;
    ObjectRef<tavrill::UserController> _userController;
    bool _isShowingUI = false;
};

}  // namespace tavrill
