/*
 * Folds the canvas groups on one object, or on an object and its ancestors, into a single state of
 * alpha and two flags. A change to interactability bumps an epoch shared by all groups, while
 * enabling, disabling and reparenting also report a structure change to UiSystem.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace tavrill {

UiGroupState CanvasGroup::Apply(const GameObject& object, const UiGroupState& fromParent) {
    UiGroupState state = fromParent;
    for (auto& component : object.Components()) {
        auto* group = component->As<CanvasGroup>();
        if (group && group->Counts()) state = group->ApplyTo(state);
    }
    return state;
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable == _state.interactable) return;
    _state.interactable = interactable;
    NoteInteractableChange();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignore == _ignoreParentGroups) return;
    _ignoreParentGroups = ignore;
    NoteInteractableChange();
}

void CanvasGroup::NoteInteractableChange() { ++_interactableEpoch; }

void CanvasGroup::OnEnable() {
    NoteInteractableChange();
    UiSystem::NoteStructureChange(*this);
}

void CanvasGroup::OnDisable() {
    NoteInteractableChange();
    UiSystem::NoteStructureChange(*this);
}

void CanvasGroup::OnTransformParentChanged() {
    NoteInteractableChange();
    UiSystem::NoteStructureChange(*this);
}

UiGroupState CanvasGroup::EffectiveState(const GameObject& object) {
    // Gathered from the object up to the root, then applied in reverse, because a group that
    // ignores its parents must discard what came from above: 0.5 above and 0.8 here give 0.4, or
    // 0.8 when ignoring.
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) chain.push_back(t->GetGameObject());
    UiGroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = Apply(**it, state);
    return state;
}

}  // namespace tavrill
