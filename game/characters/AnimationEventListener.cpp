/*
 * Receives the named calls of the model's animation clips, drops those from silent layers and
 * raises the rest as events for other components. The same calls open and close the hit window of
 * the tool in hand by switching its trail, collider and gathering component. ShowBow and
 * ShowResourceGetherItem decide which tool that is, and the resource type stored by the latter
 * travels with the resource event.
 */
#include "game/characters/AnimationEventListener.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "game/economy/ResourceGetherItem.h"

namespace tavrill {

void AnimationEventListener::Awake() {
    if (!Animator) Animator = GetGameObject()->GetComponentInParent<tavrill::Animator>();
    if (!Animator) Animator = GetGameObject()->GetComponentInChildren<tavrill::Animator>(true);
    ListenToAnimator();
}

void AnimationEventListener::Start() { ShowBow(); }

// The callbacks capture this component, so their subscriptions must go before it does.
void AnimationEventListener::OnDestroy() { _animatorCalls.clear(); }

void AnimationEventListener::ListenToAnimator() {
    // Clearing first keeps a repeated call from registering every handler twice.
    _animatorCalls.clear();
    if (!Animator) return;
    auto listen = [this](const char* function, auto action) {
        _animatorCalls.push_back(Animator->On(function, [this, action](const AnimEvent& event) {
            if (!IsLayerSilent(event)) action(event);
        }));
    };
    listen("AttackAnimationEvent", [this](const AnimEvent&) { AttackAnimationEvent(); });
    listen("SwimAnimationEvent", [this](const AnimEvent&) { SwimAnimationEvent(); });
    listen("RunAnimationEvent", [this](const AnimEvent& e) { RunAnimationEvent(e.IntParameter); });
    listen("ResourceAnimationEvent", [this](const AnimEvent&) { ResourceAnimationEvent(); });
    listen("OnAnimationEvent", [this](const AnimEvent& e) { OnAnimationEvent(e.TextParameter); });
}

// A layer blended out (weight 0) still plays on; its calls would double the
// footsteps of the legs layer or swing a tool that is not in the hand.
bool AnimationEventListener::IsLayerSilent(const AnimEvent& event) const {
    return Animator && Animator->LayerWeight(event.Layer) <= 0.0f;
}

void AnimationEventListener::AttackAnimationEvent() { AttackAnimationEventCalled.Raise(); }

void AnimationEventListener::SwimAnimationEvent() { SwimAnimationEventCalled.Raise(); }

void AnimationEventListener::RunAnimationEvent(int walkNo) { RunAnimationEventCalled.Raise(walkNo); }

void AnimationEventListener::ResourceAnimationEvent() { ResourceAnimationEventCalled.Raise(_resourceType); }

// Texts other than "Start" and "AnimationEnd" close the hit window, an empty one included.
// "AnimationEnd" is only passed on and leaves the window as it was.
void AnimationEventListener::OnAnimationEvent(const std::string& animation) {
    if (animation == "Start") {
        CanGetResourceEvent.Raise(true);
        ToggleTrailRenderer(true);
    } else if (animation == "AnimationEnd") {
        AnimationEnd.Raise();
    } else {
        CanGetResourceEvent.Raise(false);
        ToggleTrailRenderer(false);
    }
}

void AnimationEventListener::ShowBow() {
    // With one of the three objects unset nothing is switched, not even those that are present.
    if (!Bow || !Axe || !PickAxe) return;
    Bow->SetActive(true);
    Axe->SetActive(false);
    PickAxe->SetActive(false);
}

void AnimationEventListener::ShowResourceGetherItem(ResourceType type) {
    // The type is stored even if the matching tool is unset, so later resource events still report
    // it.
    _resourceType = type;
    if (Bow) Bow->SetActive(false);
    // Tree takes the axe, Stone and Gold the pickaxe. For other types only the bow is hidden and
    // the two tools stay as they were.
    if (type == ResourceType::Tree && Axe) {
        Axe->SetActive(true);
        if (PickAxe) PickAxe->SetActive(false);
    } else if ((type == ResourceType::Stone || type == ResourceType::Gold) && PickAxe) {
        PickAxe->SetActive(true);
        if (Axe) Axe->SetActive(false);
    }
}

void AnimationEventListener::ToggleTrailRenderer(bool show) {
    // An active bow means no gathering tool is in the hand, so there is nothing to switch.
    if (!Bow || Bow->ActiveSelf()) return;
    // The pickaxe counts only while active; in all other cases the axe is taken, even an inactive
    // one.
    GameObject* tool = PickAxe && PickAxe->ActiveSelf() ? PickAxe.Get() : Axe.Get();
    if (!tool) return;
    TrailRenderer* trail = tool->GetComponentInChildren<TrailRenderer>(true);
    Collider* collider = tool->GetComponentInChildren<Collider>(true);
    if (trail) {
        // Old points are dropped first, so a new swing is not joined to the place where the last
        // one ended.
        trail->Clear();
        trail->SetEmitting(show);
    }
    if (collider) collider->SetEnabled(show);
    SetToolArmed(tool, show);
}

void AnimationEventListener::SetToolArmed(GameObject* tool, bool armed) {
    if (ResourceGetherItem* item = tool->GetComponentInChildren<ResourceGetherItem>(true)) item->SetCanSendEvent(armed);
}

}  // namespace tavrill
