/*
 * Keeps the play scene's overlay in step with the game by turning events into text, panel and
 * popup changes. Awake finds the controllers and subscribes, Start fills in what GameController
 * provides, the Loaded state runs Init to choose the dungeon or normal layout, and Playing shows
 * the canvas. Counters are redrawn from the hero's current stock, not by adding up event amounts,
 * so a repeated event just redraws the same number. Gather and skill popups come from the object
 * pool, run a tween sequence and go back when it completes.
 */
#include "game/ui/GameplayUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioController.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/economy/BuildingConversion.h"
#include "game/economy/BuildingSkill.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/ui/DamageIndicatorUI.h"
#include "game/ui/PanelArranger.h"
#include "game/ui/PlayerSkillLevelUI.h"
#include "game/ui/PopupController.h"
#include "game/ui/ResourceUI.h"
#include "game/ui/UiTweens.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

// Accepts null, so callers can pass an unassigned reference's Get() without checking it first.
void SetShown(RectTransform* rect, bool shown) {
    if (rect) rect->GetGameObject()->SetActive(shown);
}
void SetShown(Component* component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}

// The level is logged as it arrives, so level 0 logs as 0 although the experience bar captions it
// "LEVEL 1".
std::string LevelLine(const char* head, int level, int point, int maxPoint) {
    return std::string(head) + std::to_string(level) + ", Level Point: " + std::to_string(point) +
           ", Max Level Point: " + std::to_string(maxPoint);
}

}  // namespace

void GameplayUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _userController = registry->UserController;
        _popupController = registry->PopupController;
        _audioController = registry->AudioController;
        _creativeController = registry->CreativeController;
    }
    // Falls back to the singleton when there is no registry or it holds no creative controller.
    if (!_creativeController) _creativeController = CreativeController::Instance.Get();
    SubscribeToGameplay();
    // The resting scales are saved before any popup can run, because a finished gather popup sets
    // its counter label back to them.
    if (WoodText) _woodTextScale = WoodText->GetTransform().LocalScale();
    if (StoneText) _stoneTextScale = StoneText->GetTransform().LocalScale();
    if (GoldText) _goldTextScale = GoldText->GetTransform().LocalScale();
    // Without a creative controller the joystick is shown; the other creative switches in this
    // class default to shown in the same way.
    const bool showJoystick = !_creativeController || _creativeController->ShowJoystick();
    SetShown(JoystickBackground.Get(), showJoystick);
    SetShown(JoystickHandle.Get(), showJoystick);
    // The mob counter is hidden through its alpha, so its text can be updated while it is
    // invisible.
    if (DungeonMobCountCanvasGroup) DungeonMobCountCanvasGroup->SetAlpha(0.0f);
    if (DungeonMobCountText) DungeonMobCountText->SetContent("0");
    // Button clicks share the vector with the gameplay events, so OnDestroy drops both together.
    if (SettingsButton) _subscriptions.push_back(SettingsButton->OnClick.Subscribe([this] { OnPauseClicked(); }));
    if (PlayerSkillLevelButton)
        _subscriptions.push_back(PlayerSkillLevelButton->OnClick.Subscribe([this] { OnPlayerSkillButtonClicked(); }));
}

// Most handlers capture this, so their subscriptions are kept in _subscriptions and must not
// outlive the component.
void GameplayUI::SubscribeToGameplay() {
    auto& s = _subscriptions;
    using P = PlayerController;
    s.push_back(P::WoodGetheredEvent.Subscribe([this](P* p, glm::vec3 at, int n) { OnWoodGethered(p, at, n); }));
    s.push_back(P::StoneGetheredEvent.Subscribe([this](P* p, glm::vec3 at, int n) { OnStoneGethered(p, at, n); }));
    s.push_back(P::GoldGetheredEvent.Subscribe([this](P* p, glm::vec3 at, int n) { OnGoldGethered(p, at, n); }));
    s.push_back(P::WoodConsumeEvent.Subscribe([this] { OnWoodConsumed(); }));
    s.push_back(P::StoneConsumeEvent.Subscribe([this] { OnStoneConsumed(); }));
    s.push_back(P::GoldConsumeEvent.Subscribe([this] { OnGoldConsumed(); }));
    // Stock also changes through buildings and the spawner; every change passes through here.
    s.push_back(P::ResourceChanged.Subscribe([this] { RedrawAllCounters(); }));
    // The two logging handlers use no member state and therefore capture nothing.
    s.push_back(P::PlayerLevelUp.Subscribe([](P*, int level, int point, int maxPoint) {
        Log::Info(LevelLine("Player Level Up - Current Level: ", level, point, maxPoint));
    }));
    s.push_back(P::PlayerGainedPoint.Subscribe([](P*, int level, int point, int maxPoint) {
        Log::Info(LevelLine("Player Point Gained - Current Level: ", level, point, maxPoint));
    }));
    s.push_back(GameController::StateChanged.Subscribe([this](GameState st, int level) { OnStateChanged(st, level); }));
    s.push_back(SpawnManager::GoldEarned.Subscribe([this](int amount) { OnGoldEarned(amount); }));
    // The event is class-wide and passes the character that was hit, so OnPlayerAttacked has to
    // tell the player's own character from others itself. The attack type is dropped here.
    s.push_back(BasePlayerController::PlayerAttackedStatic.Subscribe(
        [this](BasePlayerController* player, float damage, AttackType) { OnPlayerAttacked(player, damage); }));
    s.push_back(SpawnManager::MobCountChanged.Subscribe([this](int count) { OnMobCountChanged(count); }));
    s.push_back(
        BuildingSkill::PlayerLevelGained.Subscribe([this](OfferType o, int level) { OnSkillGained(o, level); }));
    s.push_back(BuildingConversion::ResourcesUpdated.Subscribe([this] { OnResourcesUpdated(); }));
    SubscribeToDungeons();
}

// References already assigned are kept. The joystick comes last because its lookup needs the spawn
// manager resolved just above.
void GameplayUI::Start() {
    if (GameController* game = GameController::Instance.Get()) {
        if (!CameraController) CameraController = game->CameraController();
        if (!SpawnManager) SpawnManager = game->SpawnManager();
    }
    if (!Joystick && SpawnManager) Joystick = SpawnManager->FindJoystick();
}

void GameplayUI::OnDestroy() { _subscriptions.clear(); }

void GameplayUI::OnPauseClicked() {
    if (_audioController) _audioController->PlayAudioClick();
    if (_popupController) _popupController->ShowPausePopup();
}

void GameplayUI::OnPlayerSkillButtonClicked() {
    if (_audioController) _audioController->PlayAudioClick();
    if (_popupController) _popupController->ShowPlayerSkillLevelPopup();
}

void GameplayUI::ShowCanvas(bool shown) {
    if (Canvas) Canvas->GetGameObject()->SetActive(shown);
}

void GameplayUI::OnStateChanged(GameState state, int /*level*/) {
    switch (state) {
        case GameState::Menu:
        case GameState::Loading:
            ShowCanvas(false);
            break;
        // Loaded only lays out the panels; showing the canvas is left to Playing, so the counters
        // and panels are set before they are seen.
        case GameState::Loaded:
            Init();
            break;
        case GameState::Playing:
            ShowCanvas(true);
            break;
        case GameState::Win:
        case GameState::Fail: {
            float delay = 0.0f;
            // The call reports whether a delay applies and fills in its length, so the canvas
            // either stays up for that many seconds or disappears at once.
            if (_creativeController && _creativeController->GetEndGamePageDelay(delay))
                StartRoutine(HideCanvasAfter(delay));
            else
                ShowCanvas(false);
            break;
        }
        default:
            break;
    }
}

Routine GameplayUI::HideCanvasAfter(float delay) {
    co_await WaitForSeconds{delay};
    ShowCanvas(false);
}

// Runs on each Loaded state, so it sets every panel it manages explicitly instead of relying on
// what the previous level left behind.
void GameplayUI::Init() {
    // Repeated from Start because this method is driven by a state event and must not depend on
    // Start having run.
    if (!SpawnManager)
        if (GameController* game = GameController::Instance.Get()) SpawnManager = game->SpawnManager();
    // Taken afresh on each load so the counters follow the current hero. It must precede the
    // redraw below, which reads the stock through Player().
    _playerController = SpawnManager ? SpawnManager->InstantiatedPlayer : nullptr;
    _isInDungeon = _userController && _userController->IsInDungeon();
    const bool showResources = !_creativeController || _creativeController->ShowResources();
    if (_isInDungeon) {
        // Shows the sum of both amounts: 30 dungeon gold and 120 gold read "150".
        if (GoldDungeonText && _userController)
            GoldDungeonText->SetContent(std::to_string(_userController->GetDungeonGold() + _userController->GetGold()));
        if (KeyDungeonText) KeyDungeonText->SetContent("0/1");
        SetShown(ResourcesPanel.Get(), false);
        SetShown(DungeonResourcesPanel.Get(), showResources);
        SetShown(DungeonGoldResourcePanel.Get(), false);
        if (showResources) {
            SetShown(DungeonKeyPanel.Get(), false);
            // The gold panel was hidden above, but its width is still used to size the dungeon
            // panel; the height is a constant.
            if (DungeonResourcesPanel && DungeonGoldResourcePanel)
                DungeonResourcesPanel->SetSize({DungeonGoldResourcePanel->Size().x, kDungeonPanelHeight});
        }
    } else {
        RedrawAllCounters();
        HandleUIKey();
        SetShown(DungeonResourcesPanel.Get(), false);
        SetShown(DungeonGoldResourcePanel.Get(), false);
        SetShown(ResourcesPanel.Get(), showResources);
    }
    SetShown(SettingsButton.Get(), !_creativeController || _creativeController->ShowSettingsButton());
    // The button needs both conditions: outside a dungeon, and not switched off by the creative
    // controller.
    SetShown(PlayerSkillLevelButton.Get(),
             !_isInDungeon && (!_creativeController || _creativeController->ShowPlayerSkillPopup()));
}

// Hides the key entry and gives the resources panel a fixed height, keeping its current width.
void GameplayUI::HandleUIKey() {
    if (ResourcesPanel) ResourcesPanel->SetSize({ResourcesPanel->Size().x, kResourcesPanelHeight});
    SetShown(KeyRectTransform.Get(), false);
}

// Prefers the hero stored by Init and otherwise asks the spawner, so redraws triggered before Init
// can still find one. Returns null when neither has a hero.
PlayerController* GameplayUI::Player() const {
    if (_playerController) return _playerController.Get();
    return SpawnManager ? SpawnManager->InstantiatedPlayer.Get() : nullptr;
}

// May return null for an unassigned label, so callers check the result.
Text* GameplayUI::CounterText(Counter counter) const {
    switch (counter) {
        case Counter::Wood:
            return WoodText.Get();
        case Counter::Stone:
            return StoneText.Get();
        case Counter::Gold:
            return GoldText.Get();
    }
    return nullptr;
}

// Reads the hero's live stock. With no hero the amount is 0, so the counters show zero instead of
// failing.
int GameplayUI::CounterAmount(Counter counter) const {
    PlayerController* hero = Player();
    if (!hero) return 0;
    switch (counter) {
        case Counter::Wood:
            return hero->PlayerInfo.Wood;
        case Counter::Stone:
            return hero->PlayerInfo.Stone;
        case Counter::Gold:
            return hero->PlayerInfo.Gold;
    }
    return 0;
}

// Gold is written to two labels, its normal counter and the one in the dungeon gold panel, so both
// agree whichever is visible.
void GameplayUI::RedrawCounter(Counter counter) {
    const std::string text = EconomyUtil::GetCurrencyString(CounterAmount(counter));
    if (Text* label = CounterText(counter)) label->SetContent(text);
    if (counter == Counter::Gold && GoldDungeonGoldText) GoldDungeonGoldText->SetContent(text);
}

void GameplayUI::RedrawAllCounters() {
    RedrawCounter(Counter::Gold);
    RedrawCounter(Counter::Wood);
    RedrawCounter(Counter::Stone);
}

// The amount is used for the popup's text; the counter itself is redrawn from the hero's stock.
void GameplayUI::OnWoodGethered(PlayerController*, const glm::vec3& at, int n) {
    ShowGatherPopup(Counter::Wood, at, n);
}
void GameplayUI::OnStoneGethered(PlayerController*, const glm::vec3& at, int n) {
    ShowGatherPopup(Counter::Stone, at, n);
}
void GameplayUI::OnGoldGethered(PlayerController*, const glm::vec3& at, int n) {
    ShowGatherPopup(Counter::Gold, at, n);
}
// Spending redraws the one counter affected and shows no popup.
void GameplayUI::OnWoodConsumed() { RedrawCounter(Counter::Wood); }
void GameplayUI::OnStoneConsumed() { RedrawCounter(Counter::Stone); }
void GameplayUI::OnGoldConsumed() { RedrawCounter(Counter::Gold); }
void GameplayUI::OnResourcesUpdated() { RedrawAllCounters(); }

float GameplayUI::ScreenHeight() const { return static_cast<float>(Screen::Current().Height); }
// Pixels per canvas unit. Callers divide by it, so a missing canvas or a scale of zero or less
// yields 1.
float GameplayUI::CanvasScale() const {
    const float scale = Canvas ? Canvas->ScaleFactor() : 1.0f;
    return scale > 0.0f ? scale : 1.0f;
}

// Redraws the counter, then floats the gathered amount up from the hit point. The redraw comes
// first so that the counter stays right even when popups are switched off or a reference is
// missing.
void GameplayUI::ShowGatherPopup(Counter counter, const glm::vec3& hitPoint, int amount) {
    RedrawCounter(counter);
    if (_creativeController && !_creativeController->ShowGetherUI()) return;
    GameObject* prefab = counter == Counter::Wood    ? WoodUIPrefab.Get()
                         : counter == Counter::Stone ? StoneUIPrefab.Get()
                                                     : GoldUIPrefab.Get();
    if (!prefab || !Canvas || !CameraController) return;
    const glm::vec3 screen = CameraController->WorldToScreenPoint(hitPoint);
    GameObject* popup = ObjectPool::Current().Spawn(*prefab, &Canvas->GetTransform());
    auto* ui = popup ? popup->GetComponent<ResourceUI>() : nullptr;
    if (!ui || !ui->RectTransform || !ui->CanvasGroup) return;
    // Only x and y of the projected point matter on the overlay, so the depth is dropped.
    ui->RectTransform->SetScreenPosition(glm::vec2(screen));
    ui->Init(amount, true);
    // Counted only after the checks above, so that each increment is matched by the decrement in
    // OnComplete.
    ++_activePopups;
    // A tenth of the screen height in canvas units: 1920 pixels at scale 2 give 96.
    const float rise = 0.1f * ScreenHeight() / CanvasScale();
    Text* label = CounterText(counter);
    const glm::vec3 savedScale = counter == Counter::Wood    ? _woodTextScale
                                 : counter == Counter::Stone ? _stoneTextScale
                                                             : _goldTextScale;
    // The callback runs over a second later, so it holds references it can check again instead of
    // raw pointers to objects that may be gone by then.
    ObjectRef<GameObject> popupRef(popup);
    ObjectRef<Text> labelRef(label);
    Sequence sequence = Sequence::Create();
    // Fades in over the first quarter second, rises for one second and fades out from 0.6 to 1.2
    // seconds, so the popup is invisible when it returns to the pool.
    sequence.Insert(0.0f, FadeGroup(ui->CanvasGroup.Get(), 1.0f, 0.25f));
    // MoveY takes an end position, so the start must already be set by SetScreenPosition when y is
    // read here.
    sequence.Insert(0.0f, MoveY(ui->RectTransform.Get(), ui->RectTransform->AnchoredPosition().y + rise, 1.0f));
    sequence.Insert(0.6f, FadeGroup(ui->CanvasGroup.Get(), 0.0f, 0.6f));
    sequence.OnComplete([this, popupRef, labelRef, savedScale] {
        --_activePopups;
        if (GameObject* p = popupRef.Get()) ObjectPool::Current().Despawn(p);
        if (Text* l = labelRef.Get()) l->GetTransform().SetLocalScale(savedScale);
    });
    sequence.SetTarget(this);
}

// Places a damage number over the character that was hit. These numbers are not included in
// _activePopups.
void GameplayUI::OnPlayerAttacked(BasePlayerController* player, float damage) {
    if (!player || !DamageIndicatorPrefab || !Canvas || !CameraController) return;
    const glm::vec3 screen = CameraController->WorldToScreenPoint(player->GetTransform().Position());
    GameObject* number = ObjectPool::Current().Spawn(*DamageIndicatorPrefab, &Canvas->GetTransform());
    auto* ui = number ? number->GetComponent<DamageIndicatorUI>() : nullptr;
    if (!ui) return;
    if (auto* rect = number->GetComponent<RectTransform>()) rect->SetScreenPosition(glm::vec2(screen));
    // Uses the character's dedicated anchor when it has one, otherwise its own object.
    GameObject* anchor = player->CanvasReferance ? player->CanvasReferance.Get() : player->GetGameObject();
    // The cast drops the fraction, so 12.9 damage shows as 12. The last argument marks hits on the
    // player's own character.
    ui->Init(static_cast<int>(damage), anchor, player->PlayerInfo.CharacterType == CharacterType::Me);
}

void GameplayUI::OnSkillGained(OfferType offerType, int /*skillLevel*/) {
    if (_creativeController && !_creativeController->ShowSkillGainUI()) return;
    if (!SkillLevelUIPrefab || !Canvas) return;
    GameObject* popup = ObjectPool::Current().Spawn(*SkillLevelUIPrefab, &Canvas->GetTransform());
    auto* ui = popup ? popup->GetComponent<PlayerSkillLevelUI>() : nullptr;
    auto* rect = popup ? popup->GetComponent<RectTransform>() : nullptr;
    if (!ui || !rect || !ui->CanvasGroup) return;
    // Starts from the prefab's position because a reused popup need not still be where a new one
    // would begin. The popup's own position is used only if the prefab has no RectTransform.
    const glm::vec2 templatePosition = SkillLevelUIPrefab->GetComponent<RectTransform>()
                                           ? SkillLevelUIPrefab->GetComponent<RectTransform>()->AnchoredPosition()
                                           : rect->AnchoredPosition();
    // Three tenths of the screen height: 1920 pixels at scale 2 give 288 canvas units.
    const float rise = 0.3f * ScreenHeight() / CanvasScale();
    // The shift is applied to the start, so the whole rise moves with it and not just the end
    // point.
    rect->SetAnchoredPosition(templatePosition + RiseClearOfPanels(*rect, templatePosition, rise));
    ui->CanvasGroup->SetAlpha(0.0f);
    ui->Init(offerType);
    ++_activePopups;
    ObjectRef<GameObject> popupRef(popup);
    Sequence sequence = Sequence::Create();
    sequence.Insert(0.0f, FadeGroup(ui->CanvasGroup.Get(), 1.0f, 0.25f));
    // The rise ends together with the fade-in, so the popup stands still and readable until the
    // fade-out begins at 0.6 seconds.
    sequence.Insert(0.0f, MoveY(rect, rect->AnchoredPosition().y + rise, 0.25f));
    sequence.Insert(0.6f, FadeGroup(ui->CanvasGroup.Get(), 0.0f, 0.6f));
    sequence.OnComplete([this, popupRef] {
        --_activePopups;
        if (GameObject* p = popupRef.Get()) ObjectPool::Current().Despawn(p);
    });
    sequence.SetTarget(this);
}

// Returns a shift in canvas units, or zero when there is no PanelArranger. It moves the popup to
// start in order to measure it and leaves it there, so the caller must set the final position
// afterwards.
glm::vec2 GameplayUI::RiseClearOfPanels(RectTransform& popup, const glm::vec2& start, float rise) const {
    const PanelArranger* arranger = PanelArranger::Find();
    if (!arranger) return glm::vec2(0.0f);
    popup.SetAnchoredPosition(start);
    const ScreenBox at = FullSizeScreenBox(popup);
    const float risePixels = rise * CanvasScale();
    // The box is stretched upwards to cover the whole path. With a box from y 900 to 960 and a
    // rise of 576 pixels, it spans 324 to 960.
    const ScreenBox path{{at.min.x, at.min.y - risePixels}, at.max};  // screen y runs down
    const glm::vec2 shift = arranger->ShiftClearOfPanels(path);
    // Converts back to canvas units with y pointing up: a shift of (40, 60) pixels at scale 2
    // becomes (20, -30).
    return glm::vec2(shift.x, -shift.y) / CanvasScale();
}

// The earned amount is ignored; the label for the current mode is redrawn from the hero's gold.
void GameplayUI::OnGoldEarned(int /*amount*/) {
    Text* label = _isInDungeon ? GoldDungeonText.Get() : GoldText.Get();
    if (label) label->SetContent(EconomyUtil::GetCurrencyString(CounterAmount(Counter::Gold)));
}

// Changes the text only and leaves the counter's visibility alone.
void GameplayUI::OnMobCountChanged(int mobCount) {
    if (DungeonMobCountText) DungeonMobCountText->SetContent(std::to_string(mobCount));
}

void GameplayUI::LateUpdate() { FollowJoystick(); }

void GameplayUI::FollowJoystick() {
    if (!Joystick) return;
    // The base rests where the joystick rests and jumps to a new press; the handle follows the drag.
    if (JoystickBackground)
        if (RectTransform* rect = JoystickBackground->GetRectTransform())
            rect->SetScreenPosition(Joystick->BaseCentre());
    if (JoystickHandle)
        if (RectTransform* rect = JoystickHandle->GetRectTransform()) {
            // The stick's y points up while screen y runs down, hence the sign change. With the
            // base at (200, 800), radius 100 and direction (0, 1), the handle lands at (200, 700).
            const glm::vec2 d = Joystick->Direction();
            rect->SetScreenPosition(Joystick->BaseCentre() + glm::vec2(d.x, -d.y) * Joystick->Radius);
        }
}

}  // namespace tavrill
