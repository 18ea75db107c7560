/*
 * Offers power-ups on a level-up and gives the hero the one tapped. A level-up picks the offers,
 * fills the cards, raises PauseLevel with true, then opens the page and runs the reels. A tap
 * stores the choice, and the end of the fade-out raises PauseLevel with false. Two tween targets
 * are kept apart: the CanvasGroup for the page fade, this component for the reel sequence, so
 * killing one leaves the other running. OpenPage has to come before StartSlideAnimation, which
 * moves the reels from where OpenPage put them.
 */
#include "game/ui/PowerUpUI.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/ui/ExperienceBarUI.h"
#include "game/ui/UiButtons.h"
#include "game/ui/UiTweens.h"

namespace tavrill {

namespace {

constexpr float kReelStop = -2090.0f;
// 100 units past the stop: each reel overshoots and swings back.
constexpr float kReelDip = -2190.0f;
// Seconds per slot. At 1.2 s the first reel starts its dip while the third still has 0.8 s to
// fall.
constexpr float kReelTimes[PowerUpUI::kSlots] = {1.2f, 1.6f, 2.0f};

void RemoveFirst(std::vector<PowerUpType>& list, PowerUpType type) {
    if (auto it = std::find(list.begin(), list.end(), type); it != list.end()) list.erase(it);
}

// The list must not be empty. The picked entry is taken out, so a type listed once cannot be drawn
// twice.
PowerUpType TakeRandom(std::vector<PowerUpType>& list) {
    const PowerUpType picked = list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
    RemoveFirst(list, picked);
    return picked;
}

// Accepts null, so callers need not check for an unassigned reference.
void SetShown(Component* component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}

}  // namespace

void PowerUpUI::Awake() {
    OnClick(_subscriptions, PowerUpButton1, [this] { OnPowerUp1Clicked(); });
    OnClick(_subscriptions, PowerUpButton2, [this] { OnPowerUp2Clicked(); });
    OnClick(_subscriptions, PowerUpButton3, [this] { OnPowerUp3Clicked(); });
    // The object stays active while the page is closed; zero alpha and disabled input are what
    // hide it.
    SetPageInput(false);
    if (CanvasGroup) CanvasGroup->SetAlpha(0.0f);
}

void PowerUpUI::Start() {
    _gameResources = GameResources::Instance;
    _creativeController = CreativeController::Instance;
    BuildPowerUpInfos();
    // In this mode the page subscribes to neither event, though its handlers can still be called
    // directly.
    if (_creativeController && _creativeController->ShowSinglePowerupPopup()) return;
    _listening = true;
    using P = PlayerController;
    _subscriptions.push_back(ExperienceBarUI::PlayerLevelUp.Subscribe(
        [this](P* p, int level, int point, int max) { OnPlayerLevelUp(p, level, point, max); }));
    _subscriptions.push_back(P::PlayerButtonPressLevelUp.Subscribe([this](P* p) { OnPlayerButtonPressLevelUp(p); }));
}

void PowerUpUI::OnDestroy() { _subscriptions.clear(); }

void PowerUpUI::BuildPowerUpInfos() {
    _powerUpInfos.clear();
    if (GameResources* resources = _gameResources.Get())
        for (const PowerUpInfo& info : resources->PowerUpInfos) _powerUpInfos[info.Type] = info;
}

std::vector<PowerUpType> PowerUpUI::GetAvailablePowerUps() const {
    std::vector<PowerUpType> list;
    if (GameResources* resources = _gameResources.Get())
        for (const PowerUpInfo& info : resources->PowerUpInfos) list.push_back(info.Type);
    return list;
}

std::vector<PowerUpType> PowerUpUI::Offers() const {
    const PowerUpType all[kSlots] = {_powerUp1, _powerUp2, _powerUp3};
    // Slots past _offerCount may still hold types from an earlier round.
    return {all, all + _offerCount};
}

void PowerUpUI::OnPlayerLevelUp(PlayerController* player, int level, int, int) {
    // Stored even when the check below keeps the page closed. OnPlayerButtonPressLevelUp carries
    // no level, so a page opened from there shows the one kept here.
    _playerLevel = level;
    if (_creativeController && !_creativeController->ShowPowerupPopup()) return;
    OpenWithOffers(player, SetRandomPowerUps(player));
}

void PowerUpUI::OnPlayerButtonPressLevelUp(PlayerController* player) {
    if (_creativeController && !_creativeController->ShowPowerupPopup()) return;
    for (int slot = 0; slot < kSlots; ++slot) SetShown(Reel(slot), true);
    std::vector<PowerUpType>* selected = nullptr;
    int offers = 0;
    // The creative selection decides the offers only when the list exists and has an entry;
    // otherwise the draw is random. Just the first entry is used.
    if (_creativeController && _creativeController->GetSelectedPowerUp(selected) && selected && !selected->empty())
        offers = SetCreativePowerups(player, selected->front());
    else
        offers = SetRandomPowerUps(player);
    OpenWithOffers(player, offers);
}

// Opens the page only when there is something to choose, so a hero who has
// every power-up is never left standing on a page with no cards.
void PowerUpUI::OpenWithOffers(PlayerController* player, int offers) {
    if (offers == 0) return;
    _playerController = player;
    PauseLevel.Raise(true);
    OpenPage();
    StartSlideAnimation();
}

// Draws until the slots or the candidates run out. With five types in the resources and three
// already taken, two are offered and _offerCount is 2; with none left it returns 0 and ShowOffers
// hides all three cards.
int PowerUpUI::SetRandomPowerUps(PlayerController* player) {
    std::vector<PowerUpType> list = GetAvailablePowerUps();
    if (player)
        for (PowerUpType taken : player->PlayerInfo.PowerUpList) RemoveFirst(list, taken);
    PowerUpType* slots[kSlots] = {&_powerUp1, &_powerUp2, &_powerUp3};
    _offerCount = 0;
    while (_offerCount < kSlots && !list.empty()) *slots[_offerCount++] = TakeRandom(list);
    ShowOffers();
    return _offerCount;
}

// Fills all three slots whatever the hero owns, so the result is never 0 and the page opens.
// mustPowerup sits in the middle and also stands in for an outer slot when the list is empty.
int PowerUpUI::SetCreativePowerups(PlayerController* player, PowerUpType mustPowerup) {
    std::vector<PowerUpType> list = GetAvailablePowerUps();
    if (player)
        for (PowerUpType taken : player->PlayerInfo.PowerUpList) RemoveFirst(list, taken);
    _powerUp1 = list.empty() ? mustPowerup : TakeRandom(list);
    _powerUp2 = mustPowerup;
    RemoveFirst(list, mustPowerup);
    _powerUp3 = list.empty() ? mustPowerup : TakeRandom(list);
    _offerCount = kSlots;
    ShowOffers();
    return _offerCount;
}

void PowerUpUI::ShowOffers() {
    const PowerUpType offers[kSlots] = {_powerUp1, _powerUp2, _powerUp3};
    for (int slot = 0; slot < kSlots; ++slot) {
        const bool offered = slot < _offerCount;
        SetShown(SlotButton(slot), offered);
        SetShown(Reel(slot), offered);
        if (!offered) continue;
        auto info = _powerUpInfos.find(offers[slot]);
        // A type without info leaves the card's previous icon and texts in place.
        if (info == _powerUpInfos.end()) continue;
        if (Image* icon = Icon(slot))
            if (auto sprite = IconByName(info->second.Sprite)) icon->SetSprite(UiIcons::Current().Sprite(*sprite));
        if (Text* title = Title(slot)) title->SetContent(info->second.Title);
        if (Text* description = Description(slot)) description->SetContent(info->second.Description);
    }
}

void PowerUpUI::SetPageInput(bool accepts) {
    if (!CanvasGroup) return;
    CanvasGroup->SetInteractable(accepts);
    CanvasGroup->SetBlocksRaycasts(accepts);
}

void PowerUpUI::OpenPage() {
    if (RibbonText) RibbonText->SetContent("Level " + std::to_string(_playerLevel + 1) + " in this adventure");
    for (int slot = 0; slot < kSlots; ++slot) {
        // StartSlideAnimation moves from the current position, so each run needs the reels back at
        // the top.
        if (RectTransform* reel = Reel(slot)) reel->SetAnchoredPosition({0.0f, 0.0f});
        SetShown(Title(slot), false);
        SetShown(Description(slot), false);
    }
    SetPageInput(true);
    _isPowerUpSelected = false;
    _isOpen = true;
    if (CanvasGroup) {
        // A close that is still fading would otherwise finish by running ClosePage's callback,
        // which marks the page closed and turns its input off.
        Tween::Kill(CanvasGroup.Get());
        FadeGroup(CanvasGroup.Get(), 1.0f, kFadeTime).SetTarget(CanvasGroup.Get());
    }
}

void PowerUpUI::StartSlideAnimation() {
    Tween::Kill(this);
    Sequence sequence = Sequence::Create();
    sequence.SetTarget(this);
    for (int slot = 0; slot < kSlots; ++slot) {
        if (Image* icon = Icon(slot)) {
            icon->GetTransform().SetLocalScale(glm::vec3(1.0f));
            sequence.Insert(0.0f, Tween::Scale(icon->GetTransform(), 1.2f, 0.3f).SetLoops(1, LoopType::Yoyo));
        }
        RectTransform* reel = Reel(slot);
        if (!reel) continue;
        sequence.Insert(0.0f, MoveY(reel, kReelStop, kReelTimes[slot]).SetEase(Ease::Linear));
        sequence.Insert(kReelTimes[slot], MoveY(reel, kReelDip, 0.2f).SetLoops(2, LoopType::Yoyo));
    }
    // Titles stay hidden until the whole sequence is over, so the texts appear together, not reel
    // by reel.
    sequence.OnComplete([this] {
        for (int slot = 0; slot < _offerCount; ++slot) {
            SetShown(Title(slot), true);
            SetShown(Description(slot), true);
        }
    });
}

void PowerUpUI::OnSlotClicked(int slot) {
    // Drops a second tap during the fade, a tap on a closed page and a slot with no offer: with
    // two offers, slot 2 is refused. Taps while the reels still move do count.
    if (_isPowerUpSelected || !_isOpen || slot >= _offerCount) return;
    _isPowerUpSelected = true;
    const PowerUpType offers[kSlots] = {_powerUp1, _powerUp2, _powerUp3};
    // Taken (and saved) before the page starts closing, so the choice survives
    // a scene change or a quit during the fade.
    if (PlayerController* hero = _playerController.Get()) hero->PlayerInfo.AddPowerUp(offers[slot]);
    ClosePage();
}

void PowerUpUI::ClosePage() {
    if (!CanvasGroup) {
        _isOpen = false;
        PauseLevel.Raise(false);
        return;
    }
    Tween::Kill(CanvasGroup.Get());
    // Until the fade ends, _isOpen stays true, the resume event is held back and the page keeps
    // catching taps.
    FadeGroup(CanvasGroup.Get(), 0.0f, kFadeTime).SetTarget(CanvasGroup.Get()).OnComplete([this] {
        _isOpen = false;
        PauseLevel.Raise(false);
        SetPageInput(false);
    });
}

// Like the four lookups below, this does no range check: slot must be 0 to 2.
RectTransform* PowerUpUI::Reel(int slot) const {
    const ObjectRef<RectTransform>* reels[kSlots] = {&SliderRectTransform1, &SliderRectTransform2,
                                                     &SliderRectTransform3};
    return reels[slot]->Get();
}
Image* PowerUpUI::Icon(int slot) const {
    const ObjectRef<Image>* icons[kSlots] = {&PowerUpImage1, &PowerUpImage2, &PowerUpImage3};
    return icons[slot]->Get();
}
Text* PowerUpUI::Title(int slot) const {
    const ObjectRef<Text>* titles[kSlots] = {&PowerUpTitle1, &PowerUpTitle2, &PowerUpTitle3};
    return titles[slot]->Get();
}
Text* PowerUpUI::Description(int slot) const {
    const ObjectRef<Text>* texts[kSlots] = {&PowerUpDescription1, &PowerUpDescription2, &PowerUpDescription3};
    return texts[slot]->Get();
}
Button* PowerUpUI::SlotButton(int slot) const {
    const ObjectRef<Button>* buttons[kSlots] = {&PowerUpButton1, &PowerUpButton2, &PowerUpButton3};
    return buttons[slot]->Get();
}

}  // namespace tavrill
