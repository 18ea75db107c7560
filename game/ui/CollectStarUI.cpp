/*
 * Plays the star collection: icons burst up and fly to the target, then the count and bar run up
 * while the phone vibrates. The parts are timed separately and meet at two seconds, when the first
 * icon lands, so changing one duration means changing the others.
 */
#include "game/ui/CollectStarUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/VibrationController.h"
#include "game/flow/ControllerManager.h"
#include "game/ui/ChestProgressUI.h"

namespace tavrill {

void CollectStarUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _vibrationController = registry->VibrationController;
    if (_collectStarContainer) _collectStarContainer->SetActive(false);
}

void CollectStarUI::CollectStar(int star, int amount, std::function<void()> onComplete) {
    if (_collectStarContainer) _collectStarContainer->SetActive(true);
    Sequence goUp = Sequence::Create();
    goUp.SetTarget(this);
    for (std::size_t i = 0; i < _starTransforms.size(); ++i) {
        RectTransform* icon = _starTransforms[i].Get();
        if (!icon) continue;
        Transform& t = icon->GetTransform();
        // A previous run leaves the icons at the target, so they go back to the container's origin
        // first.
        t.SetLocalPosition(glm::vec3(0.0f));
        const glm::vec3 up{Random::Range(-60.0f, 60.0f), Random::Range(30.0f, 100.0f), 0.0f};
        // Icons start 0.05 s apart, rise for 1 s and fly for 1 s; the third starts at 0.1 s and
        // lands at 2.1 s.
        const float at = static_cast<float>(i) * 0.05f;
        goUp.Insert(at, Tween::LocalMove(t, up, 1.0f).SetEase(Ease::InBack));
        if (_targetTransform)
            goUp.Insert(at + 1.0f,
                        Tween::Move(t, _targetTransform->GetTransform().Position(), 1.0f).SetEase(Ease::InBack));
    }
    goUp.OnComplete([container = _collectStarContainer] {
        if (GameObject* c = container.Get()) c->SetActive(false);
    });
    StartRoutine(Vibrate());
    // The getter and setter outlive this call, so they share the running value on the heap.
    auto value = std::make_shared<int>(star);
    Tween::To<int>(
        this, [value] { return *value; },
        [this, value](const int& v) {
            *value = v;
            if (_starText) _starText->SetContent(std::to_string(v) + "/1000");
            if (_fillImageRectTransform)
                _fillImageRectTransform->SetSizeDelta(
                    {static_cast<float>(v) / 1000.0f * ChestProgressUI::kFillWidth, ChestProgressUI::kFillHeight});
        },
        star + amount, 1.0f)
        .SetDelay(2.0f)
        .OnComplete(std::move(onComplete));
}

// Six pulses at 2.0, 2.2 and so on to 3.0 s span the one-second count-up.
Routine CollectStarUI::Vibrate() {
    co_await WaitForSeconds{2.0f};
    for (int i = 0; i < 6; ++i) {
        if (_vibrationController) _vibrationController->TriggerVibrate();
        if (i < 5) co_await WaitForSeconds{0.2f};
    }
}

}  // namespace tavrill
