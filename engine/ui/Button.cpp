/*
 * Turns pointer events and the interactable state into a tint, a scale and a click event. Changes
 * of state end in ApplyLook, which also records the canvas groups' epoch; LateUpdate compares that
 * epoch with the current one and applies the look again when they differ.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace tavrill {

// The pressed flag and the look's epoch keep their defaults, so a copy of a held button starts
// released.
Button::Button(const Button& other)
    : Component(other),
      PointerHandler(),
      _targetGraphic(other._targetGraphic),
      _look(other._look),
      _interactable(other._interactable) {}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Otherwise a button disabled while held would look pressed once it was enabled again.
    if (!interactable) _pressed = false;
    ApplyLook();
}

bool Button::IsInteractable() const {
    return _interactable && CanvasGroup::EffectiveState(*GetGameObject()).interactable;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* graphic = _targetGraphic.Get()) return graphic;
    return GetComponent<Graphic>();
}

void Button::RemapReferences(const CloneMap& map) {
    if (Graphic* graphic = _targetGraphic.Get()) _targetGraphic = map.Find(graphic);
}

void Button::ApplyLook() {
    _lookEpoch = CanvasGroup::InteractableEpoch();
    const bool interactable = IsInteractable();
    if (Graphic* graphic = TargetGraphic())
        graphic->SetTint(!interactable ? _look.disabledTint : _pressed ? _look.pressedTint : _look.normalTint);
    if (auto* rect = GetComponent<RectTransform>()) rect->SetVisualScale(_pressed ? _look.pressedScale : 1.0f);
}

// The look follows the groups above; it is looked at again only when one changed.
void Button::LateUpdate() {
    if (_lookEpoch != CanvasGroup::InteractableEpoch()) ApplyLook();
}

void Button::OnTransformParentChanged() { ApplyLook(); }

void Button::OnDisable() {
    _pressed = false;
    ApplyLook();
}

void Button::OnPointerDown(const PointerEvent&) {
    _pressed = IsInteractable();
    ApplyLook();
}

void Button::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    ApplyLook();
}

void Button::OnPointerClick(const PointerEvent&) {
    // Asked again here, as the button or a group above may have been disabled since the press.
    if (IsInteractable()) OnClick.Raise();
}

}  // namespace tavrill
