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

bool Autoplay::PickTarget(const PlayerController& hero, glm::vec3& target) const {
    const glm::vec3 at = hero.GetTransform().Position();
    float best = std::numeric_limits<float>::max();
    const Cost stock = hero.Resources();
    for (UnlockEvent* event : CollectInScene<UnlockEvent>()) {
        if (event->Unlocked || !event->GetGameObject()->ActiveInHierarchy() || event->IsFullyPaid()) continue;
        if (!CanFinishPaying(*event, stock)) continue;
        const float d = glm::distance(at, UnlockPoint(*event));
        if (d < best) best = d, target = UnlockPoint(*event);
    }
    if (best < std::numeric_limits<float>::max()) return true;
    for (BaseResource* node : CollectInScene<BaseResource>()) {
        if (!node->HasResource() || !node->GetGameObject()->ActiveInHierarchy()) continue;
        const float d = glm::distance(at, node->GetTransform().Position());
        if (d < best) best = d, target = node->GetTransform().Position();
    }
    return best < std::numeric_limits<float>::max();
}

void Autoplay::Think() {
    if (_engine.Now() < _nextThink) return;
    _nextThink = _engine.Now() + kThinkInterval;
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer : nullptr;
    glm::vec2 stick(0.0f);
    glm::vec3 target;
    if (hero && PickTarget(*hero, target)) stick = StickToward(*hero, target);
    Input& input = Input::Current();
    input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftX, stick.x);
    input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftY, -stick.y);
}

}  // namespace tavrill
