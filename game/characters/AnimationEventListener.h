#pragma once
#include <string>
#include <vector>
#include "engine/core/ObjectRef.h"

#include "engine/core/Component.h"
#include "game/characters/CharacterEvent.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class Animator;
class GameObject;
struct AnimEvent;

// On the hero's model: turns the named calls of its animation clips into
// events, and keeps exactly one of bow, axe and pickaxe in the hand.
class AnimationEventListener : public Component {
public:
    CharacterEvent<> AttackAnimationEventCalled;
    CharacterEvent<> SwimAnimationEventCalled;
    CharacterEvent<int> RunAnimationEventCalled;  // walkNo: 0 or not selects one of two steps
    CharacterEvent<bool> CanGetResourceEvent;     // the tool's hit window opens or closes
    CharacterEvent<> AnimationEnd;
    CharacterEvent<ResourceType> ResourceAnimationEventCalled;

    ObjectRef<GameObject> Bow;
    ObjectRef<GameObject> Axe;
    ObjectRef<GameObject> PickAxe;
    ObjectRef<tavrill::Animator> Animator;  // the model's animator; found on this object or above when unset

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Called by name from the clips.
    void AttackAnimationEvent();
    void SwimAnimationEvent();
    void RunAnimationEvent(int walkNo);
    void ResourceAnimationEvent();
    void OnAnimationEvent(const std::string& animation);

    void ShowBow();
    void ShowResourceGetherItem(ResourceType type);
    void ToggleTrailRenderer(bool show);

    ResourceType ShownResourceType() const { return _resourceType; }

private:
    void ListenToAnimator();
    bool IsLayerSilent(const AnimEvent& event) const;
    // Tells the tool's gathering component whether its contacts count.
    static void SetToolArmed(GameObject* tool, bool armed);

    ResourceType _resourceType = ResourceType::Tree;
    std::vector<Subscription> _animatorCalls;
};

}  // namespace tavrill
