/*
 * Gives the hero one power-up without a choice and plays a card animation for it while the level
 * is asked to pause. Start ties Show to the level-up events; Show picks and grants the power-up,
 * raises PauseLevel with true and fills the card, then Open fades the panel in and Animate moves
 * the card. The closing step fades the panel out and raises PauseLevel with false. A missing panel
 * group or card shortens this chain but still leads to the closing step, so the pause is lifted.
 */
#include "game/creative/PowerupUICreative.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/ui/ExperienceBarUI.h"
#include "game/ui/UiTweens.h"

namespace tavrill {

void PowerupUICreative::Start() {
    _gameResources = GameResources::Instance;
    _creativeController = CreativeController::Instance;
    if (GameResources* resources = _gameResources.Get())
        for (const PowerUpInfo& info : resources->PowerUpInfos) _powerUpInfos[info.Type] = info;
    // Remembered because the flight in Animate leaves the card off the screen; Show puts it back
    // here before the next run.
    if (PowerupRect) _imageStartPosition = PowerupRect->AnchoredPosition();
    if (CanvasGroup) {
        CanvasGroup->SetAlpha(0.0f);
        CanvasGroup->SetInteractable(false);
        CanvasGroup->SetBlocksRaycasts(false);
    }
    // Tested once: if recording is switched on after Start, this component has no subscriptions
    // and does not react to level-ups.
    if (!_creativeController || !_creativeController->ShowSinglePowerupPopup()) return;
    using P = PlayerController;
    _subscriptions.push_back(ExperienceBarUI::PlayerLevelUp.Subscribe([this](P* p, int, int, int) { Show(p); }));
    _subscriptions.push_back(P::PlayerButtonPressLevelUp.Subscribe([this](P* p) { Show(p); }));
}

// The handlers capture this, so they must be dropped before the component goes away.
void PowerupUICreative::OnDestroy() { _subscriptions.clear(); }

void PowerupUICreative::Show(PlayerController* player) {
    if (_creativeController && !_creativeController->ShowPowerupPopup()) return;
    std::vector<PowerUpType>* selected = nullptr;
    bool chosen = false;
    // A configured choice is used as it is, even if the hero already has that power-up; the filter
    // for taken ones applies to the random branch.
    if (_creativeController && _creativeController->GetSelectedPowerUp(selected) && selected && !selected->empty()) {
        _selectedPowerup = selected->front();
        chosen = true;
    } else {
        std::vector<PowerUpType> list;
        if (GameResources* resources = _gameResources.Get())
            for (const PowerUpInfo& info : resources->PowerUpInfos) list.push_back(info.Type);
        // Each taken entry removes one match from the candidates. With three types on offer and
        // two of them taken, one candidate is left.
        if (player)
            for (PowerUpType taken : player->PlayerInfo.PowerUpList)
                if (auto it = std::find(list.begin(), list.end(), taken); it != list.end()) list.erase(it);
        if (!list.empty()) {
            // Range must leave out its upper bound here, since list.size() is not a valid index.
            _selectedPowerup = list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
            chosen = true;
        }
    }
    // Nothing left to give: no card, and the level never stops for it.
    if (!chosen) return;
    if (PowerupRect) PowerupRect->SetAnchoredPosition(_imageStartPosition);
    PauseLevel.Raise(true);
    if (player) player->PlayerInfo.AddPowerUp(_selectedPowerup);
    if (auto info = _powerUpInfos.find(_selectedPowerup); info != _powerUpInfos.end()) {
        if (PowerupImage)
            if (auto icon = IconByName(info->second.Sprite)) PowerupImage->SetSprite(UiIcons::Current().Sprite(*icon));
        if (PowerupTitle) PowerupTitle->SetContent(info->second.Title);
    }
    Open();
}

void PowerupUICreative::Open() {
    _isOpen = true;
    if (PowerupTitle) PowerupTitle->GetGameObject()->SetActive(false);
    if (PowerupRectCanvasGroup) PowerupRectCanvasGroup->SetAlpha(0.0f);
    if (!CanvasGroup) return Animate();
    CanvasGroup->SetInteractable(true);
    CanvasGroup->SetBlocksRaycasts(true);
    // Stops tweens still bound to this component, so an earlier fade cannot work against the new
    // one.
    Tween::Kill(this);
    FadeGroup(CanvasGroup.Get(), 1.0f, 0.25f).SetTarget(this).OnComplete([this] { Animate(); });
}

void PowerupUICreative::Animate() {
    RectTransform* card = PowerupRect.Get();
    // Kept as one closing step for both the normal end and a missing card. The pause is lifted
    // after the fade-out, not when the card leaves; with the default times that is about 0.25 + 1
    // + 0.5 + 1 + 0.25 = 3 seconds after Open.
    auto finish = [this] {
        auto done = [this] {
            _isOpen = false;
            PauseLevel.Raise(false);
            if (CanvasGroup) {
                CanvasGroup->SetInteractable(false);
                CanvasGroup->SetBlocksRaycasts(false);
            }
        };
        if (CanvasGroup)
            FadeGroup(CanvasGroup.Get(), 0.0f, 0.25f).SetTarget(this).OnComplete(done);
        else
            done();
    };
    if (!card) return finish();
    // The full size has to be read before the next line overwrites it with the starting size.
    const glm::vec2 target = card->SizeDelta();
    card->SetSizeDelta(FromSizeDelta);
    if (PowerupTitle) PowerupTitle->GetGameObject()->SetActive(true);
    Sequence sequence = Sequence::Create();
    sequence.SetTarget(this);
    sequence.Append(Tween::To<glm::vec2>(
                        card, [card] { return card->SizeDelta(); },
                        [card](const glm::vec2& s) { card->SetSizeDelta(s); }, target, ScaleAnimationTime)
                        .SetEase(Ease::OutBack));
    // Join runs this fade alongside the growth, not after it.
    if (PowerupRectCanvasGroup) sequence.Join(FadeGroup(PowerupRectCanvasGroup.Get(), 1.0f, ScaleAnimationTime));
    sequence.AppendInterval(0.5f);
    float screenHeight = static_cast<float>(Screen::Current().Height);
    // Card positions are in canvas units, so the pixel height is divided by the canvas scale. A
    // height of 1920 at scale 1.5 gives 1280, and the card flies to 1.2 times that, 1536.
    if (Canvas* canvas = card->GetGameObject()->GetComponentInParent<Canvas>())
        if (canvas->ScaleFactor() > 0.0f) screenHeight /= canvas->ScaleFactor();
    sequence.Append(MoveY(card, 1.2f * screenHeight, GoUpAnimationTime).SetEase(Ease::InBack));
    // Holds the card through an ObjectRef, so a card destroyed in the meantime is skipped.
    // Restoring the exact size matters because the next Animate reads it as its target.
    sequence.OnComplete([card = ObjectRef<RectTransform>(card), target, finish] {
        if (RectTransform* c = card.Get()) c->SetSizeDelta(target);
        finish();
    });
}

}  // namespace tavrill
