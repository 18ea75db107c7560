#include "app/Autoplay.h"

#include <limits>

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

constexpr int kBotOrder = -1100;       // before Input applies the frame's injections
constexpr float kClosingStep = 0.25f;  // metres nearer that count as progress
constexpr int kGoldHitShare = 10;      // a gold hit yields a tenth of a wood or stone hit

Cost Owed(const UnlockEvent& event) {
    const Cost& total = event.UnlockCost;
    const Cost& paid = event.PaidCost;
    return {total.Gold - paid.Gold, total.Stone - paid.Stone, total.Wood - paid.Wood, total.Key - paid.Key};
}

// Shown, not yet unlocked, and still owed something the hero can come by
// (keys are not gathered: an event owing keys the hero lacks is left aside).
bool IsOpen(const UnlockEvent& event, const Cost& stock) {
    return !event.Unlocked && event.GetGameObject()->ActiveInHierarchy() && !event.IsFullyPaid() &&
           Owed(event).Key <= stock.Key;
}

bool Covers(const Cost& stock, const Cost& owed) {
    return stock.Gold >= owed.Gold && stock.Wood >= owed.Wood && stock.Stone >= owed.Stone && stock.Key >= owed.Key;
}

int Total(const Cost& c) { return c.Gold + c.Wood + c.Stone; }

bool IsGatherable(const BaseResource& node) {
    return node.HasResource() && !node.IsRespawning() && node.GetGameObject()->ActiveInHierarchy();
}

bool IsGathering(const PlayerController& hero) {
    return hero.CurrentStateType() == StateType::ResourceGether ||
           hero.CurrentStateType() == StateType::MoveResourceGether;
}

// The hero swings at a node of the kind the bot is after (any kind when nothing is lacking).
bool GathersWanted(const PlayerController& hero) {
    const BaseResource* node = hero.TargetResource();
    if (!IsGathering(hero) || !node) return false;
    const std::optional<ResourceType> wanted = Autoplay::WantedResource(hero.Resources());
    return !wanted || *wanted == node->GetRosurceType();
}

}  // namespace

Autoplay::Autoplay(Engine& engine) : _engine(engine) {
    _system = engine.AddSystem(
        Stage::FrameStart, [this] { Think(); }, kBotOrder);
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

std::optional<ResourceType> Autoplay::WantedResource(const Cost& stock) {
    const UnlockEvent* cheapest = nullptr;
    for (UnlockEvent* event : CollectInScene<UnlockEvent>())
        if (IsOpen(*event, stock) && (!cheapest || Total(Owed(*event)) < Total(Owed(*cheapest)))) cheapest = event;
    if (!cheapest) return std::nullopt;
    const Cost owed = Owed(*cheapest);
    const int woodHits = owed.Wood - stock.Wood;
    const int stoneHits = owed.Stone - stock.Stone;
    const int goldHits = (owed.Gold - stock.Gold) * kGoldHitShare;
    if (goldHits > 0 && goldHits >= woodHits && goldHits >= stoneHits) return ResourceType::Gold;
    if (stoneHits > 0 && stoneHits >= woodHits) return ResourceType::Stone;
    if (woodHits > 0) return ResourceType::Tree;
    return std::nullopt;
}

std::optional<Autoplay::Target> Autoplay::PickTarget(const PlayerController& hero) const {
    const glm::vec3 at = hero.GetTransform().Position();
    const Cost stock = hero.Resources();
    std::optional<Target> best;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const glm::vec3& point, bool isEvent) {
        const float d = glm::distance(at, point);
        if (d < bestDistance && !IsAvoided(point)) bestDistance = d, best = Target{point, isEvent};
    };
    for (UnlockEvent* event : CollectInScene<UnlockEvent>())
        if (IsOpen(*event, stock) && Covers(stock, Owed(*event))) consider(event->GetTransform().Position(), true);
    if (best) return best;
    const std::optional<ResourceType> wanted = WantedResource(stock);
    const std::vector<BaseResource*> nodes = CollectInScene<BaseResource>();
    for (BaseResource* node : nodes)
        if (IsGatherable(*node) && (!wanted || node->GetRosurceType() == *wanted))
            consider(node->GetTransform().Position(), false);
    if (best) return best;
    for (BaseResource* node : nodes)
        if (IsGatherable(*node)) consider(node->GetTransform().Position(), false);
    return best;
}

bool Autoplay::IsAvoided(const glm::vec3& point) const {
    for (const Avoided& a : _avoided)
        if (a.until > _engine.Now() && glm::distance(a.point, point) < 0.01f) return true;
    return false;
}

bool Autoplay::WatchProgress(const PlayerController& hero, const glm::vec3& point) {
    const double now = _engine.Now();
    const float distance = glm::distance(hero.GetTransform().Position(), point);
    const int stockTotal = Total(hero.Resources());
    const bool newTarget = glm::distance(point, _watched) > 0.01f;
    if (newTarget || distance < _bestDistance - kClosingStep || stockTotal != _lastStockTotal || IsGathering(hero)) {
        _watched = point;
        _bestDistance = distance;
        _lastStockTotal = stockTotal;
        _progressAt = now;
        return true;
    }
    if (now - _progressAt <= kStuckSeconds) return true;
    std::erase_if(_avoided, [now](const Avoided& a) { return a.until <= now; });
    _avoided.push_back({point, now + kAvoidSeconds});
    _watched = glm::vec3(0.0f);
    return false;
}

void Autoplay::Think() {
    if (_engine.Now() < _nextThink) return;
    _nextThink = _engine.Now() + kThinkInterval;
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    glm::vec2 stick(0.0f);
    if (hero) {
        const std::optional<Target> target = PickTarget(*hero);
        if (target && WatchProgress(*hero, target->point) && (target->isEvent || !GathersWanted(*hero)))
            stick = StickToward(*hero, target->point);
    }
    Input& input = Input::Current();
    input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftX, stick.x);
    input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftY, -stick.y);
}

}  // namespace tavrill
