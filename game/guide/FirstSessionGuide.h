#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class GameObject;
class PlayerController;
class RectTransform;
class UnlockEvent;

// The first session's guide. A "drag to move" hand shows until the hero
// first moves; then an arrow on the ground beside the hero points at the
// next goal and a marker bobs over it: the nearest tree, then the first
// unlock event once the hero can pay it, then the nearest skill building.
// The first unlock opens the first land; the guide ends once the hero has
// also reached the skill building after it. Its step is kept under its own key of
// the preferences store, so a restart resumes it and a finished guide stays
// finished; "reset guide" in the options starts it again.
class FirstSessionGuide : public Component {
public:
    static constexpr const char* kGuideKey = "guide";

    enum class Step { Move = 0, Tree = 1, Unlock = 2, Skill = 3, Done = 4 };

    ObjectRef<GameObject> Hand;           // screen-space hand with its "drag to move" caption
    ObjectRef<RectTransform> HandMotion;  // the part of the hand that sways like a drag
    ObjectRef<GameObject> GroundArrow;    // lies on the ground, tip toward the goal
    ObjectRef<GameObject> GoalMarker;     // hangs over the goal
    float ArrowDistance = 1.6f;           // metres from the hero's feet to the arrow
    float MarkerHeight = 3.4f;            // metres above the goal
    float MoveDistance = 0.8f;            // metres the hero walks before the hand goes

    void Start() override;
    void Update() override;

    Step CurrentStep() const { return _step; }
    // The object the arrow and the marker point at now (none while the hand shows or when done).
    GameObject* Goal() const { return _goal.Get(); }

    // Ends the guide now (a player who needs no guide, or a test of what comes after).
    void Skip();
    // Starts the guide again at its first step, now.
    void Restart();
    // Starts the guide again at its first step in the next session.
    static void ResetGuide();

private:
    void Advance(Step step);
    Step NextStep(PlayerController& hero);
    GameObject* FindGoal(PlayerController& hero);
    UnlockEvent* FirstUnlockEvent() const;
    static bool CanPay(const PlayerController& hero, const UnlockEvent& event);
    void ShowPointers(PlayerController& hero);
    void HidePointers();
    void SwayHand();
    void KeepFirstCostShown();

    Step _step = Step::Move;
    ObjectRef<GameObject> _goal;
    glm::vec3 _startPosition{0.0f};
    bool _haveStart = false;
    Subscription _landUnlocked;
    float _handRestX = 0.0f;
};

}  // namespace tavrill
