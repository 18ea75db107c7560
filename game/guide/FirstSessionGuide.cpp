/*
 * Leads a new player through moving, gathering, the first unlock and a skill building, with a
 * swaying hand, a ground arrow and a marker over the goal. Each Update asks NextStep whether the
 * step is finished, stores a change through Advance, and then lets FindGoal choose what the
 * pointers show. The land-unlocked event can move the guide on as well. The step is kept in the
 * preferences store, so the guide resumes where it stopped, and the code compares steps by order,
 * so their sequence matters.
 */
#include "game/guide/FirstSessionGuide.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BuildingSkill.h"
#include "game/economy/Tree.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/ui/BuildingSkillUI.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Episode.h"
#include "game/world/Land.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

constexpr float kArrowLift = 0.06f;  // metres above the ground, so it never sinks into it
constexpr float kMarkerBob = 0.25f;  // metres up and down
constexpr float kHandSway = 70.0f;   // canvas units left and right

PrefsStore& Store() { return Engine::Current().Service<PrefsStore>(); }

// Null at any link of the chain, for example before the hero is spawned, gives null, and Update
// then hides the guide.
PlayerController* Hero() {
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    return spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
}

// The cast gives null when the current level is not an Episode, which is how Update knows to wait.
Episode* Planet() {
    GameController* game = GameController::Instance.Get();
    LevelController* level = game ? game->LevelController() : nullptr;
    return level ? dynamic_cast<Episode*>(level->CurrentEpisode.Get()) : nullptr;
}

// Acts only on a real change, because Update calls it every frame.
void SetShown(GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// The planet's centre is the origin, so up is the direction away from it. At the origin itself
// there is none, and the y axis stands in to avoid dividing by zero.
glm::vec3 Up(const glm::vec3& p) { return glm::length(p) > 0.0f ? glm::normalize(p) : glm::vec3(0, 1, 0); }

// Gives null for an empty list; on equal distances the earlier candidate wins.
template <class T>
GameObject* Nearest(const std::vector<T*>& candidates, const glm::vec3& from) {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (T* c : candidates) {
        const float d = glm::distance(c->GetTransform().Position(), from);
        if (d < best) {
            best = d;
            nearest = c->GetGameObject();
        }
    }
    return nearest;
}

}  // namespace

// Changes only the stored step; a guide already running keeps its own until its next Start.
void FirstSessionGuide::ResetGuide() {
    Store().SetInt(kGuideKey, static_cast<int>(Step::Move));
    static_cast<void>(Store().Flush());
}

void FirstSessionGuide::Start() {
    const std::int64_t saved = Store().GetInt(kGuideKey, 0);
    // A missing key reads as 0. A number outside the known steps counts as Done, so an unknown
    // value shows no guide.
    _step = saved >= 0 && saved <= static_cast<int>(Step::Done) ? static_cast<Step>(saved) : Step::Done;
    // The first land opens with the first unlock; the guide still shows the way to a skill building after it.
    _landUnlocked = Land::LandUnlocked.Subscribe([this](Land*) {
        // The order of these two tests matters. The other way round, one unlock during an early
        // step would move the guide to Skill and then straight on to Done.
        if (_step == Step::Skill) Advance(Step::Done);
        if (_step < Step::Skill) Advance(Step::Skill);
    });
    // The sway is measured from this resting place, so it must be read before the hand first
    // moves.
    if (HandMotion) _handRestX = HandMotion->AnchoredPosition().x;
    // A planet whose first unlock is already paid (a save older than the guide) skips the early steps.
    if (_step < Step::Skill && Planet() && !FirstUnlockEvent()) _step = Step::Skill;
    HidePointers();
    SetShown(Hand.Get(), false);
}

void FirstSessionGuide::Restart() {
    Advance(Step::Move);
    // Makes NextStep take the hero's present position as the new start, so distance covered
    // earlier does not count.
    _haveStart = false;
}

void FirstSessionGuide::Skip() {
    Advance(Step::Done);
    // Runs after the step is Done, so it finds no first event and clears the kept-open flag on
    // every unlock event.
    KeepFirstCostShown();
    HidePointers();
    SetShown(Hand.Get(), false);
}

void FirstSessionGuide::Advance(Step step) {
    // Update calls this each frame; without this return the store would be written and flushed
    // every time.
    if (step == _step) return;
    _step = step;
    Store().SetInt(kGuideKey, static_cast<int>(step));
    static_cast<void>(Store().Flush());
}

// The open, visible unlock event with the lowest Id, or null when there is no planet or nothing is
// left to unlock.
UnlockEvent* FirstSessionGuide::FirstUnlockEvent() const {
    Episode* planet = Planet();
    if (!planet) return nullptr;
    UnlockEvent* first = nullptr;
    for (const ObjectRef<UnlockEvent>& e : planet->UnlockEvents) {
        if (!e || e->Unlocked || !e->GetGameObject()->ActiveInHierarchy()) continue;
        if (e->RendererObject && !e->RendererObject->ActiveSelf()) continue;  // not revealed yet
        if (!first || e->Id < first->Id) first = e.Get();
    }
    return first;
}

// Compares the stock with what is still owed, for all three resources. With a gold cost of 50 and
// 20 already paid, 30 gold is enough.
bool FirstSessionGuide::CanPay(const PlayerController& hero, const UnlockEvent& event) {
    const PlayerInfo& stock = hero.PlayerInfo;
    return stock.Gold >= event.UnlockCost.Gold - event.PaidCost.Gold &&
           stock.Stone >= event.UnlockCost.Stone - event.PaidCost.Stone &&
           stock.Wood >= event.UnlockCost.Wood - event.PaidCost.Wood;
}

FirstSessionGuide::Step FirstSessionGuide::NextStep(PlayerController& hero) {
    const glm::vec3 at = hero.GetTransform().Position();
    switch (_step) {
        case Step::Move:
            // The start is taken on the first call in this step, when the hero is known to exist.
            if (!_haveStart) {
                _startPosition = at;
                _haveStart = true;
            }
            return glm::distance(at, _startPosition) >= MoveDistance ? Step::Tree : Step::Move;
        case Step::Tree: {
            UnlockEvent* first = FirstUnlockEvent();
            // Nothing left to unlock means the gathering has no purpose, so the guide goes on to
            // the skill building.
            if (!first) return Step::Skill;
            return CanPay(hero, *first) ? Step::Unlock : Step::Tree;
        }
        case Step::Unlock:
            // Does not ask CanPay again: once the hero could pay, the guide stays with the unlock
            // event even if the stock drops.
            return FirstUnlockEvent() ? Step::Unlock : Step::Skill;
        case Step::Skill: {
            // Done once the hero stands at the building and its panel opens.
            BuildingSkill* building = _goal ? _goal->GetComponent<BuildingSkill>() : nullptr;
            // The goal is the one found in the previous frame. Just after the step changes it can
            // still be a tree or unlock event, which has no BuildingSkill, so the step holds. Only
            // with no goal and no building in the scene does the guide end here.
            if (!_goal && EnabledInScene<BuildingSkill>().empty()) return Step::Done;
            return building && building->BuildingSkillUI && building->BuildingSkillUI->IsOpen() ? Step::Done
                                                                                                : Step::Skill;
        }
        default:
            return _step;
    }
}

// Picks the object the pointers lead to in the current step: the nearest tree that still has
// something to give, the first unlock event, or the nearest skill building. Null hides the
// pointers.
GameObject* FirstSessionGuide::FindGoal(PlayerController& hero) {
    const glm::vec3 at = hero.GetTransform().Position();
    switch (_step) {
        case Step::Tree: {
            std::vector<Tree*> trees;
            for (Tree* tree : EnabledInScene<Tree>())
                if (tree->HasResource()) trees.push_back(tree);
            return Nearest(trees, at);
        }
        case Step::Unlock: {
            UnlockEvent* first = FirstUnlockEvent();
            return first ? first->GetGameObject() : nullptr;
        }
        case Step::Skill:
            return Nearest(EnabledInScene<BuildingSkill>(), at);
        default:
            return nullptr;
    }
}

void FirstSessionGuide::Update() {
    PlayerController* hero = Hero();
    // The guide teaches the planet: in a dungeon or a test arena it waits, hidden.
    if (!hero || _step == Step::Done || !Planet()) {
        if (_step == Step::Done) KeepFirstCostShown();
        HidePointers();
        SetShown(Hand.Get(), false);
        return;
    }
    // Before FindGoal, so the goal chosen below belongs to the new step and not the finished one.
    Advance(NextStep(*hero));
    // The first price is on screen from the start, however far the hero is.
    KeepFirstCostShown();
    SetShown(Hand.Get(), _step == Step::Move);
    if (_step == Step::Move) {
        SwayHand();
        HidePointers();
        return;
    }
    _goal = FindGoal(*hero);
    if (_goal)
        ShowPointers(*hero);
    else
        HidePointers();
}

// Keeps the price open on the first unlock event and releases it on all the others, so the flag
// moves along when that event changes. From Skill onwards there is no first event and every flag
// is cleared.
void FirstSessionGuide::KeepFirstCostShown() {
    Episode* planet = Planet();
    UnlockEvent* first = _step < Step::Skill ? FirstUnlockEvent() : nullptr;
    if (!planet) return;
    for (const ObjectRef<UnlockEvent>& e : planet->UnlockEvents)
        if (e) e->KeepCostShown = e.Get() == first;
    if (first) first->ShowOnlyUI();
}

void FirstSessionGuide::SwayHand() {
    if (!HandMotion) return;
    const float t = static_cast<float>(Time::Now());
    const glm::vec2 p = HandMotion->AnchoredPosition();
    // Swings 70 units to each side of the resting place, one full sway in about 2.5 seconds; y
    // stays as it was.
    HandMotion->SetAnchoredPosition({_handRestX + std::sin(t * 2.5f) * kHandSway, p.y});
}

void FirstSessionGuide::ShowPointers(PlayerController& hero) {
    const glm::vec3 feet = hero.GetTransform().Position();
    const glm::vec3 up = Up(feet);
    const glm::vec3 goal = _goal->GetTransform().Position();
    glm::vec3 toward = goal - feet;
    // Takes out the vertical part, so the arrow lies along the ground at the hero's feet even when
    // the goal is round the curve of the planet.
    toward -= up * glm::dot(toward, up);  // along the ground
    // The arrow is hidden before it would reach the goal. This also keeps a near-zero vector away
    // from the normalize below.
    const bool arrived = glm::length(toward) < ArrowDistance + 0.5f;
    if (GroundArrow) {
        SetShown(GroundArrow.Get(), !arrived);
        if (!arrived) {
            const glm::vec3 forward = glm::normalize(toward);
            Transform& arrow = GroundArrow->GetTransform();
            arrow.SetPosition(feet + forward * ArrowDistance + up * kArrowLift);
            arrow.SetRotation(Math::LookRotation(forward, up));
        }
    }
    if (GoalMarker) {
        SetShown(GoalMarker.Get(), true);
        const glm::vec3 goalUp = Up(goal);
        const float t = static_cast<float>(Time::Now());
        Transform& marker = GoalMarker->GetTransform();
        // Bobs 0.25 metres above and below MarkerHeight, along the goal's own up and not the
        // hero's.
        marker.SetPosition(goal + goalUp * (MarkerHeight + std::sin(t * 3.0f) * kMarkerBob));
        // Any direction not parallel to up will do as a start for the marker's facing. When up
        // lies close to the z axis, x is used, because z flattened against it would have almost no
        // length to normalize.
        const glm::vec3 side =
            glm::abs(glm::dot(goalUp, glm::vec3(0, 0, 1))) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        // Two radians a second, a full turn in about 3.1 seconds.
        const glm::quat spin = glm::angleAxis(t * 2.0f, goalUp);
        marker.SetRotation(spin * Math::LookRotation(glm::normalize(side - goalUp * glm::dot(side, goalUp)), goalUp));
    }
}

void FirstSessionGuide::HidePointers() {
    SetShown(GroundArrow.Get(), false);
    SetShown(GoalMarker.Get(), false);
}

}  // namespace tavrill
