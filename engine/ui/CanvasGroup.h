#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace tavrill {

class GameObject;

// What a stack of canvas groups leaves for an element: alphas multiply,
// interactable and blocksRaycasts hold only if every group above allows them.
struct UiGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    bool operator==(const UiGroupState&) const = default;
    UiGroupState Combined(const UiGroupState& inner) const {
        return {alpha * inner.alpha, interactable && inner.interactable, blocksRaycasts && inner.blocksRaycasts};
    }
};

// Fades and locks a whole subtree of the interface at once (a panel sliding
// in, a shop that cannot be pressed while it animates).
class CanvasGroup : public Component {
public:
    float Alpha() const { return _state.alpha; }
    void SetAlpha(float alpha) { _state.alpha = alpha; }
    bool Interactable() const { return _state.interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _state.blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _state.blocksRaycasts = blocks; }
    // A group that ignores its parents starts the stack afresh.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    const UiGroupState& OwnState() const { return _state; }
    // Whether the group takes part in the stack (enabled and not being destroyed).
    bool Counts() const { return IsEnabled() && !IsDestroying(); }
    // This group on top of what its parents passed down.
    UiGroupState ApplyTo(const UiGroupState& fromParent) const {
        return _ignoreParentGroups ? _state : fromParent.Combined(_state);
    }
    // The groups on this object: what it passes to its children given what
    // its parent passed down.
    static UiGroupState Apply(const GameObject& object, const UiGroupState& fromParent);
    // The effective state of an object, from every group on it and above it.
    static UiGroupState EffectiveState(const GameObject& object);

    // Changes whenever some group's say over interactability may have changed
    // (a flag, an enable, a move in the tree), so buttons look again only then.
    static std::uint64_t InteractableEpoch() { return _interactableEpoch; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    static void NoteInteractableChange();
    static inline std::uint64_t _interactableEpoch = 1;

    UiGroupState _state;
    bool _ignoreParentGroups = false;
};

}  // namespace tavrill
