/*
 * Runs a panel that lists paid and total resources and keeps itself over a point in the world.
 * Init picks and places the rows, sizes the card and fills in the numbers; Refresh changes the
 * numbers alone. Show fixes the world point and grows the card, LateUpdate keeps it on that point,
 * and the hide methods stop the following.
 */
#include "game/ui/CostUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraController.h"
#include "game/creative/CreativeController.h"
#include "game/flow/GameController.h"

namespace tavrill {

namespace {

void SetRow(Text* label, int paid, int total) {
    if (label) label->SetContent(std::to_string(paid) + "/" + std::to_string(total));
}

}  // namespace

void CostUI::Start() {
    if (GameController* game = GameController::Instance.Get(); game && !_cameraController)
        _cameraController = game->CameraController();
}

void CostUI::Init(const Cost& paidCost, const Cost& totalCost) {
    _rectTransforms.clear();
    // This order is the stacking order from top to bottom, except that a key row moves to the top
    // when all four are shown.
    const std::pair<RectTransform*, int> rows[] = {{GoldRectTransform.Get(), totalCost.Gold},
                                                   {StoneRectTransform.Get(), totalCost.Stone},
                                                   {WoodRectTransform.Get(), totalCost.Wood},
                                                   {KeyRectTransform.Get(), totalCost.Key}};
    for (auto [row, total] : rows) {
        if (!row) continue;
        row->GetGameObject()->SetActive(total > 0);
        if (total > 0) _rectTransforms.push_back(row);
    }
    const std::size_t n = _rectTransforms.size();
    if (n == 1) _rectTransforms[0]->SetAnchoredPosition({0.0f, 0.0f});
    if (n == 2 || n == 3) {
        // Rows sit 40 apart around the centre: two at 20 and -20, three at 40, 0 and -40.
        const float top = n == 2 ? 20.0f : 40.0f;
        for (std::size_t i = 0; i < n; ++i)
            _rectTransforms[i]->SetAnchoredPosition({kRowX, top - 40.0f * static_cast<float>(i)});
    }
    if (n == 4) {
        // With four rows the last one pushed is the key; it goes to 60 and the others to 20, -20
        // and -60.
        _rectTransforms[3]->SetAnchoredPosition({kRowX, 60.0f});
        for (std::size_t i = 0; i < 3; ++i)
            _rectTransforms[i]->SetAnchoredPosition({kRowX, 20.0f - 40.0f * static_cast<float>(i)});
    }
    FitCard();
    Refresh(paidCost, totalCost);
}

void CostUI::FitCard() {
    if (!Content || _rectTransforms.empty()) return;
    const float rows = static_cast<float>(_rectTransforms.size());
    // Three rows give a height of 40 * 3 + 24 = 144; the width is kept.
    Content->SetSizeDelta({Content->SizeDelta().x, kRowSpacing * rows + kCardPadding});
}

RectTransform* CostUI::Card() const { return Content ? Content.Get() : GetComponent<RectTransform>(); }

Transform& CostUI::Animated() { return Content ? Content->GetTransform() : GetTransform(); }

void CostUI::Refresh(const Cost& paidCost, const Cost& totalCost) {
    SetRow(GoldText.Get(), paidCost.Gold, totalCost.Gold);
    SetRow(StoneText.Get(), paidCost.Stone, totalCost.Stone);
    SetRow(WoodText.Get(), paidCost.Wood, totalCost.Wood);
    SetRow(KeyText.Get(), paidCost.Key, totalCost.Key);
}

void CostUI::Show(Transform* uiPositionReferance) {
    // Show can be called before Start has run, and Follow does nothing without a camera.
    if (!_cameraController) Start();
    if (uiPositionReferance) {
        const glm::vec3 p = uiPositionReferance->Position();
        // Moves the point one unit further from the world origin: (3, 0, 4) becomes (3.6, 0, 4.8).
        // A zero vector has no direction to normalize, so it stays put.
        _uiPosition = p + (glm::length(p) > 0.0f ? glm::normalize(p) : glm::vec3(0.0f));
    }
    Follow();
    Transform& t = Animated();
    _scaleTween.Kill();
    t.SetLocalScale(glm::vec3(0.0f));
    _scaleTween = Tween::Scale(t, _initialScale, kShowHideDuration);
    Log::Info("CostUI Show");
    CreativeController* creative = CreativeController::Instance.Get();
    // An active creative mode can keep the panel hidden by switching the consume UI off.
    const bool allowed = !(creative && creative->IsActive && !creative->EnableConsumeUI);
    _isShowing = allowed;
    GetGameObject()->SetActive(allowed);
}

void CostUI::Hide(std::function<void()> callback) {
    // Following stops at once, but the object stays active until the shrink ends, and then the
    // callback runs.
    _isShowing = false;
    _scaleTween.Kill();
    GameObject* self = GetGameObject();
    _scaleTween = Tween::Scale(Animated(), 0.0f, kShowHideDuration).OnComplete([self, callback = std::move(callback)] {
        self->SetActive(false);
        if (callback) callback();
    });
}

void CostUI::HideWithoutAnimation() {
    _isShowing = false;
    _scaleTween.Kill();
    GetGameObject()->SetActive(false);
}

void CostUI::LateUpdate() {
    if (_isShowing) Follow();
}

void CostUI::Follow() {
    if (!_cameraController) return;
    RectTransform* rect = Card();
    if (!rect) return;
    const glm::vec3 screen = _cameraController->WorldToScreenPoint(_uiPosition);
    rect->SetScreenPosition(glm::vec2(screen));
}

}  // namespace tavrill
