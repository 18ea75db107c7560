/*
 * Draws two chest meters, one for stars and one for levels, and pays out the gold of a chest when
 * its button is clicked. Awake subscribes to the user controller's update events and to the
 * button, while Start fetches the controllers and draws first, so handlers must cope with empty
 * references until then. Both meters work out their own fullness and count text and pass them to
 * the shared Draw.
 */
#include "game/ui/ChestProgressUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/ChestController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/ui/CollectStarUI.h"
#include "game/ui/PopupController.h"
#include "game/ui/UiButtons.h"

namespace tavrill {

void ChestProgressUI::CacheControllers() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _chestController = registry->ChestController;
        _userController = registry->UserController;
        _popupController = registry->PopupController;
    }
}

// Fullness decides the whole look: a full chest hides the bar, shows the open text and enables the
// button.
void ChestProgressUI::Draw(Button* button, bool full, float fill, const std::string& count) {
    if (BackgroundImage) {
        BackgroundImage->SetSprite(
            UiIcons::Current().Sprite(full ? BackgroundFilledSprite : BackgroundNotFilledSprite));
        BackgroundImage->SetColor(full ? FilledColor : NotFilledColor);
    }
    if (button) button->SetInteractable(full);
    if (FillBarParent) FillBarParent->SetActive(!full);
    if (OpenText) OpenText->GetGameObject()->SetActive(full);
    if (FillBar) FillBar->SetSizeDelta({fill * kFillWidth, kFillHeight});
    if (CountText) CountText->SetContent(count);
}

// Pays out the gold entry alone and leaves the chest count as it is; the click handlers reset it
// afterwards. Without either controller nothing is paid.
void ChestProgressUI::OpenChest() {
    if (!_chestController || !_userController) return;
    const ChestController::ChestGift gift = _chestController->GetChestGift();
    if (auto gold = gift.Gifts.find(ChestController::GiftType::Gold); gold != gift.Gifts.end())
        _userController->SetGold(_userController->GetGold() + gold->second);
}

void StarChestUI::Awake() {
    _subscriptions.push_back(UserController::StarChestUpdated.Subscribe([this] {
        if (_userController) UpdateUI(_userController->GetStarChest());
    }));
    OnClick(_subscriptions, StarChestButton, [this] { StarChestButtonClicked(); });
}

void StarChestUI::UpdateUI(int stars) {
    const bool full = stars == kChestSize;
    Draw(StarChestButton.Get(), full, static_cast<float>(stars) / kChestSize,
         std::to_string(std::min(stars, kChestSize)) + "/" + std::to_string(kChestSize));
}

void StarChestUI::Start() {
    CacheControllers();
    const int saved = _userController ? _userController->GetStarChest() : 0;
    if (CollectedStar == 0 || !CollectStarUI) {
        UpdateUI(saved);
        return;
    }
    // Draws the count from before the win, so the animation has somewhere to start; its callback
    // then redraws from the saved count.
    UpdateUI(StarBefore);
    CollectedStar = std::min(CollectedStar, kChestSize - saved);
    // The callback runs after the animation, so it goes through a reference it can test rather
    // than a bare pointer.
    ObjectRef<StarChestUI> self(this);
    CollectStarUI->CollectStar(StarBefore, CollectedStar, [self] {
        if (StarChestUI* ui = self.Get(); ui && ui->_userController) ui->UpdateUI(ui->_userController->GetStarChest());
    });
}

void StarChestUI::StarChestButtonClicked() {
    OpenChest();
    if (_userController) {
        _userController->SetStarChest(0);  // an opened chest starts again
        UpdateUI(_userController->GetStarChest());
    }
}

void LevelChestUI::Awake() {
    _subscriptions.push_back(UserController::LevelChestUpdated.Subscribe([this] { UpdateUI(); }));
    OnClick(_subscriptions, LevelChestButton, [this] { LevelChestButtonClicked(); });
}

void LevelChestUI::Start() {
    CacheControllers();
    UpdateUI();
}

void LevelChestUI::UpdateUI() {
    const int chest = _userController ? _userController->GetLevelChest() : 0;
    const int level = _userController ? _userController->GetLevel() : 0;
    // Rounds the level down to a multiple of five. Level 7 with chest 2 gives base 5 and goal 10,
    // so the text is "7/10" and the bar 0.4 full.
    const int base = (level / kChestSize) * kChestSize;
    const bool full = chest == kChestSize;
    // A full chest keeps the multiple just reached as its goal: level 10 with chest 5 reads
    // "10/10", and once opened "10/15".
    const int goal = full ? base : base + kChestSize;
    Draw(LevelChestButton.Get(), full, static_cast<float>(chest) / kChestSize,
         std::to_string(std::min(level, goal)) + "/" + std::to_string(goal));
}

void LevelChestUI::LevelChestButtonClicked() {
    OpenChest();
    if (_userController) _userController->SetLevelChest(0);  // an opened chest starts again
    UpdateUI();
}

}  // namespace tavrill
