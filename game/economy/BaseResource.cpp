/*
 * Runs the gathering cycle of a resource node: GetResource accepts or refuses a hit, counts it,
 * swaps the model and reports the yield. The hit that exhausts the node starts DoRespawnAnimation,
 * while Update refills a partly used node after a pause. Both regrow paths share the _sequence
 * handle and reset CurrentHitCount when their sequence completes, so the node counts as used until
 * then. Derived classes decide the resource type and which model fits the percentage left.
 */
#include "game/economy/BaseResource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/creative/CreativeController.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/Util.h"

namespace tavrill {

namespace {
constexpr float kShrinkSeconds = 0.25f;
constexpr float kPopSeconds = 0.25f;
constexpr float kSettleSeconds = 0.125f;
constexpr float kShakeSeconds = 0.4f;
}  // namespace

void BaseResource::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _creativeController = registry->CreativeController;
    InitReource();
}

// The sequence callbacks capture this, so they must not outlive the component.
void BaseResource::OnDestroy() { _sequence.Kill(); }

void BaseResource::InitReource() {
    // Must run while the node has its full size, since the regrow tweens compute their targets
    // from this value.
    _initialScale = GetTransform().LocalScale();
    Util::SetLayer(GetGameObject(), _initialLayer);
    // Starting the wait here means hits within the first GetherWaitTime seconds are refused.
    _lastGetherTime = Time::Now();
    ResourceType = GetRosurceType();
    // Falls back to the shared instance when the registry gave no controller.
    CreativeController* creative = _creativeController ? _creativeController.Get() : CreativeController::Instance.Get();
    if (creative && creative->IsActive && creative->EnableCustomHitCount) {
        switch (ResourceType) {
            case tavrill::ResourceType::Tree:
                MaxHitCount = creative->TreeHitCount;
                break;
            case tavrill::ResourceType::Stone:
                MaxHitCount = creative->StoneHitCount;
                break;
            case tavrill::ResourceType::Gold:
                MaxHitCount = creative->GoldHitCount;
                break;
        }
    }
    SpawnResource();
}

void BaseResource::SpawnResource() { ChangeResourceObject(0); }

void BaseResource::ChangeResourceObject(int index) {
    // An index that matches no model leaves all of them inactive and this reference empty, and the
    // hit animation is then skipped.
    _activeResourceObject = nullptr;
    for (int i = 0; i < static_cast<int>(ResourceObjects.size()); ++i) {
        GameObject* model = ResourceObjects[static_cast<std::size_t>(i)].Get();
        if (!model) continue;
        model->SetActive(i == index);
        if (i == index) _activeResourceObject = model;
    }
}

// Not a plain test: a true result also restarts the wait, so call it once per hit. With a wait of
// 0.5 s and hits at 0, 0.3 and 0.6 s after an idle spell, the second is refused without moving the
// timer and the third is accepted.
bool BaseResource::CanResourceGet() {
    if (Time::Now() - _lastGetherTime < GetherWaitTime) return false;
    _lastGetherTime = Time::Now();
    return true;
}

int BaseResource::GetResource(int level, bool& canGet, bool& hasResource) {
    canGet = CanResourceGet();
    if (!canGet) {
        hasResource = HasResource();
        return 0;
    }
    ++CurrentHitCount;
    // Share left after this hit, with the used part rounded down. The third of 10 hits gives 100 -
    // 30 = 70; the first of 3 gives 100 - 33 = 67.
    int percentage =
        100 - static_cast<int>(static_cast<float>(CurrentHitCount) * 100.0f / static_cast<float>(MaxHitCount));
    if (int model = SelectResourceObject(percentage); model >= 0) ChangeResourceObject(model);
    DoResourceGetherAnimation();
    hasResource = HasResource();
    // The flag keeps a further hit on an exhausted node from starting the regrow again.
    if (!hasResource && !_respawnStarted) DoRespawnAnimation();
    return YieldFor(level);
}

int BaseResource::YieldFor(int level) const { return EconomyUtil::GetResourceGatherAmount(level); }

void BaseResource::DoResourceGetherAnimation() {
    if (!_activeResourceObject) return;
    Transform& model = _activeResourceObject->GetTransform();
    Tween::ShakeRotation(model, kShakeSeconds, glm::vec3(ShakeStrength()), 10, 90.0f, true);
}

void BaseResource::DoRespawnAnimation() {
    _respawnStarted = true;
    Util::SetLayer(GetGameObject(), 0);  // out of the hero's reach until it has regrown
    Transform& t = GetTransform();
    // A refill from ReturnResourceToFull may still be running, and two sequences must not scale
    // the same node.
    _sequence.Kill();
    Sequence regrow = Sequence::Create();
    // The shrink is inserted so that it ends with the wait: for RespawnTime 2 it runs from 1.75 to
    // 2 s, and the full model is swapped in at zero size. RespawnTime must therefore be at least
    // kShrinkSeconds.
    regrow.AppendInterval(RespawnTime)
        .Insert(RespawnTime - kShrinkSeconds,
                Tween::Scale(t, glm::vec3(0.0f), kShrinkSeconds).OnComplete([this] { SpawnResource(); }))
        .Append(Tween::Scale(t, _initialScale * 1.2f, kPopSeconds))
        .Join(Tween::Scale(t, _initialScale, kSettleSeconds));
    _sequence = regrow;
    _sequence.SetTarget(this).OnComplete([this] {
        CurrentHitCount = 0;
        _respawnStarted = false;
        Util::SetLayer(GetGameObject(), _initialLayer);
    });
}

void BaseResource::Update() {
    if (_respawnStarted || CurrentHitCount <= 0 || Time::Now() - _lastGetherTime <= RespawnTime) return;
    // CurrentHitCount stays above zero until the refill completes, so without this new timestamp
    // the next frame would start the refill again. It also holds off hits for GetherWaitTime.
    _lastGetherTime = Time::Now();
    ReturnResourceToFull();
}

void BaseResource::ReturnResourceToFull() {
    Transform& t = GetTransform();
    _sequence.Kill();
    Sequence regrow = Sequence::Create();
    // The node dips to 80 percent to cover the model swap and keeps its layer, unlike in the full
    // respawn.
    regrow.Append(Tween::Scale(t, _initialScale * 0.8f, kShrinkSeconds).OnComplete([this] { SpawnResource(); }))
        .Append(Tween::Scale(t, _initialScale * 1.2f, kPopSeconds))
        .Join(Tween::Scale(t, _initialScale, kSettleSeconds));
    _sequence = regrow;
    _sequence.SetTarget(this).OnComplete([this] { CurrentHitCount = 0; });
}

}  // namespace tavrill
