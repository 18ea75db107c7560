/*
 * Keeps a marker over one chosen object on a planet centred on the world origin, following it each
 * frame and hiding when there is nothing to mark.
 */
#include "game/ui/TargetIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

namespace tavrill {

void TargetIndicator::SetMobController(GameObject* mob, GameObject* anchor) {
    _mobController = mob;
    _mobTransform = mob;
    if (!mob) return;
    const Transform& marker = anchor ? anchor->GetTransform() : mob->GetTransform();
    GetTransform().SetLocalScale(marker.LossyScale());
    // Update subtracts this to get back to the anchor: a mob at height 10 with its anchor at 12
    // gives -2, so the marker sits at 12, plus kLift. Without an anchor it is zero.
    _offset = mob->GetTransform().Position() - marker.Position();
}

void TargetIndicator::HideTargetIndicator() {
    // The next Update finds no mob and switches the renderer off.
    _mobController.Reset();
    _mobTransform.Reset();
}

void TargetIndicator::Update() {
    GameObject* mob = _mobTransform.Get();
    const bool shown = mob && mob->ActiveInHierarchy() && (!MarkedIsShown || MarkedIsShown(*mob));
    if (RendererObject) RendererObject->SetActive(shown);
    if (!shown) return;
    const glm::vec3 position = mob->GetTransform().Position();
    const glm::vec3 up = Math::NormalizedOrZero(position);
    Transform& t = GetTransform();
    t.SetUp(up);
    t.SetPosition(position - _offset + kLift * up);
    if (RendererObject)
        RendererObject->GetTransform().Rotate(glm::vec3(0.0f, kSpinDegreesPerSecond * Time::DeltaTime(), 0.0f));
}

}  // namespace tavrill
