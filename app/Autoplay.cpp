#include "app/Autoplay.h"

#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BaseResource.h"
#include "game/flow/GameController.h"
#include "game/ui/SceneSearch.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

constexpr int kBotOrder = -1100;  // before Input applies the frame's injections

bool CanFinishPaying(const UnlockEvent& event, const Cost& stock) {
    const Cost& total = event.UnlockCost;
    const Cost& paid = event.PaidCost;
    return stock.Gold >= total.Gold - paid.Gold && stock.Wood >= total.Wood - paid.Wood &&
           stock.Stone >= total.Stone - paid.Stone;
}

glm::vec3 UnlockPoint(const UnlockEvent& event) { return event.GetTransform().Position(); }

}  // namespace

Autoplay::Autoplay(Engine& engine) : _engine(engine) {
    _system = engine.AddSystem(Stage::FrameStart, [this] { Think(); }, kBotOrder);
}

Autoplay::~Autoplay() { _engine.RemoveSystem(_system); }

glm::vec2 Autoplay::StickToward(const PlayerController& hero, const glm::vec3& target) {
    const Transform& body = hero.GetTransform();
    const glm::vec3 local = body.InverseTransformDirection(target - body.Position());
    const glm::vec2 flat(local.x, local.z);
    const float length = glm::length(flat);
    if (length < kArrivedDistance) return glm::vec2(0.0f);
    return flat / length;
}

namespace {

bool IsOpenFor(const UnlockEvent& event) {
    return !event.Unlocked && event.GetGameObject()->ActiveInHierarchy() && !event.IsFullyPaid();
}

int StillOwed(const UnlockEvent& event) {
    const Cost& total = event.UnlockCost;
    const Cost& paid = event.PaidCost;
    return (total.Gold - paid.Gold) + (total.Wood - paid.Wood) + (total.Stone - paid.Stone);
}

bool AnyNodeOf(ResourceType type) {
    for (BaseResource* node : CollectInScene<BaseResource>())
        if (node->GetRosurceType() == type && node->HasResource() && node->GetGameObject()->ActiveInHierarchy())
            return true;
    return false;
}

// A small stock of every kind first (later prices ask for all three), then
// what the cheapest visible event still lacks most.
std::optional<ResourceType> MissingResource(const Cost& stock) {
    constexpr int kReserve = 10;
    if (stock.Stone < kReserve && AnyNodeOf(ResourceType::Stone)) return ResourceType::Stone;
    if (stock.Gold < kReserve && AnyNodeOf(ResourceType::Gold)) return ResourceType::Gold;
    const UnlockEvent* cheapest = nullptr;
    for (UnlockEvent* event : CollectInScene<UnlockEvent>())
        if (IsOpenFor(*event) && (!cheapest || StillOwed(*event) < StillOwed(*cheapest))) cheapest = event;
    if (!cheapest) return std::nullopt;
    const Cost& total = cheapest->UnlockCost;
    const Cost& paid = cheapest->PaidCost;
    const int shortWood = total.Wood - paid.Wood - stock.Wood;
    const int shortStone = total.Stone - paid.Stone - stock.Stone;
    const int shortGold = total.Gold - paid.Gold - stock.Gold;
    if (shortStone >= shortWood && shortStone >= shortGold && shortStone > 0) return ResourceType::Stone;
    if (shortGold >= shortWood && shortGold > 0) return ResourceType::Gold;
    if (shortWood > 0) return ResourceType::Tree;
    return std::nullopt;
}

}  // namespace

bool Autoplay::PickTarget(const PlayerController& hero, glm::vec3& target) const {
    const glm::vec3 at = hero.GetTransform().Position();
    float best = std::numeric_limits<float>::max();
    const Cost stock = hero.Resources();
    for (UnlockEvent* event : CollectInScene<UnlockEvent>()) {
        if (!IsOpenFor(*event) || !CanFinishPaying(*event, stock) || IsAvoided(UnlockPoint(*event))) continue;
        const float d = glm::distance(at, UnlockPoint(*event));
        if (d < best) best = d, target = UnlockPoint(*event);
    }
    if (best < std::numeric_limits<float>::max()) return true;
    // Gather what the cheapest open event lacks; any node when no node of that kind is left.
    const std::optional<ResourceType> wanted = MissingResource(stock);
    for (int pass = 0; pass < 2 && best == std::numeric_limits<float>::max(); ++pass) {
        for (BaseResource* node : CollectInScene<BaseResource>()) {
            if (!node->HasResource() || !node->GetGameObject()->ActiveInHierarchy()) continue;
            if (pass == 0 && wanted && node->GetRosurceType() != *wanted) continue;
            if (IsAvoided(node->GetTransform().Position())) continue;
            const float d = glm::distance(at, node->GetTransform().Position());
            if (d < best) best = d, target = node->GetTransform().Position();
        }
    }
    return best < std::numeric_limits<float>::max();
}

bool Autoplay::IsAvoided(const glm::vec3& target) const {
    for (const Avoided& a : _avoided)
        if (a.until > _engine.Now() && glm::distance(a.target, target) < 0.01f) return true;
    return false;
}

void Autoplay::WatchProgress(const glm::vec3& target, float distance) {
    const double now = _engine.Now();
    if (glm::distance(target, _watchedTarget) > 0.01f || distance < _bestDistance - 0.25f) {
        _watchedTarget = target;
        _bestDistance = distance;
        _closingSince = now;
        return;
    }
    if (distance > kArrivedDistance && now - _closingSince > kStuckSeconds) {
        std::erase_if(_avoided, [now](const Avoided& a) { return a.until <= now; });
        _avoided.push_back({target, now + kAvoidSeconds});
        _watchedTarget = glm::vec3(0.0f);
    }
}

void Autoplay::Think() {
    if (_engine.Now() < _nextThink) return;
    _nextThink = _engine.Now() + kThinkInterval;
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer : nullptr;
    glm::vec2 stick(0.0f);
    glm::vec3 target;
    const bool gathering = hero && (hero->CurrentStateType() == StateType::ResourceGether ||
                                    hero->CurrentStateType() == StateType::MoveResourceGether);
    // While the hero chops or mines it is left alone; otherwise it walks on
    // until it is in the node's or the event's reach.
    if (hero && !gathering && PickTarget(*hero, target)) {
        stick = StickToward(*hero, target);
        WatchProgress(target, glm::distance(hero->GetTransform().Position(), target));
    }
    Input& input = Input::Current();
    input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftX, stick.x);
    input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftY, -stick.y);
}

}  // namespace tavrill
