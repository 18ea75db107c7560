// The dungeon side of the HUD: the enemy counter, the wave caption and the
// gold dungeon's panel, driven by the arenas' class-wide events.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerController.h"
#include "game/economy/EconomyUtil.h"
#include "game/economy/Gold.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/UiTweens.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonGold.h"
#include "game/world/DungeonWave.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {
constexpr float kFadeSeconds = 0.25f;

// Switches the component's whole game object, children included, not the component alone. A null
// reference is skipped, so a HUD without one of these widgets still runs the handlers below.
void Show(Component* component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}
}  // namespace

// Each lambda captures this, so the handles kept in _subscriptions must be dropped before this
// object goes away. Calling it a second time adds a second set of handlers, and every event would
// then be handled twice.
void GameplayUI::SubscribeToDungeons() {
    auto& s = _subscriptions;
    s.push_back(Dungeon::DungeonStarted.Subscribe([this](int e, int d) { OnDungeonStarted(e, d); }));
    s.push_back(Dungeon::DungeonFinished.Subscribe([this](int e, int d) { OnDungeonFinished(e, d); }));
    s.push_back(DungeonWave::DungeonWaveStarted.Subscribe(
        [this](int e, int d, int wave, int count, float time) { OnDungeonWaveStarted(e, d, wave, count, time); }));
    s.push_back(DungeonWave::DungeonWaveFinished.Subscribe([this](int e, int d) { OnDungeonWaveFinished(e, d); }));
    s.push_back(
        DungeonGold::DungeonGoldEvent.Subscribe([this](DungeonGold* g, bool start) { OnDungeonGoldEvent(g, start); }));
    s.push_back(DungeonGold::DungeonGoldWaveStart.Subscribe([this](int i) { OnDungeonGoldWaveStart(i); }));
    s.push_back(DungeonGold::DungeonGoldWaveEnd.Subscribe([this](int i) { OnDungeonGoldWaveEnd(i); }));
    s.push_back(DungeonGold::GoldGetheredEvent.Subscribe(
        [this](PlayerController* hero, glm::vec3 at, int amount) { OnGoldGethered(hero, at, amount); }));
}

void GameplayUI::FadeMobCount(float to) {
    if (DungeonMobCountCanvasGroup) FadeGroup(DungeonMobCountCanvasGroup.Get(), to, kFadeSeconds).SetTarget(this);
}

// The number is the length of the active mob list at the moment of the call. Nothing here follows
// later spawns or kills, and without a spawn manager the text reads 0.
void GameplayUI::ShowMobCount() {
    FadeMobCount(1.0f);
    const std::size_t count = SpawnManager ? SpawnManager->ActiveMobList.size() : 0;
    if (DungeonMobCountText) DungeonMobCountText->SetContent(std::to_string(count));
}

// Null hides the caption.
void GameplayUI::ShowWaveCaption(const std::string* caption) {
    if (!DungeonWaveInfoText) return;
    Show(DungeonWaveInfoText.Get(), caption != nullptr);
    if (caption) DungeonWaveInfoText->SetContent(*caption);
}

void GameplayUI::OnDungeonStarted(int, int) { ShowMobCount(); }

void GameplayUI::OnDungeonFinished(int, int) {
    FadeMobCount(0.0f);
    ShowWaveCaption(nullptr);
}

// waveNo counts from zero and waveCount is a plain total, so only the first is raised by one:
// waveNo 0 with waveCount 3 reads "Wave 1 / 3".
void GameplayUI::OnDungeonWaveStarted(int, int, int waveNo, int waveCount, float) {
    ShowMobCount();
    const std::string caption = "Wave " + std::to_string(waveNo + 1) + " / " + std::to_string(waveCount);
    ShowWaveCaption(&caption);
}

// Counter and caption go away between waves; the next OnDungeonWaveStarted brings both back.
void GameplayUI::OnDungeonWaveFinished(int, int) {
    FadeMobCount(0.0f);
    ShowWaveCaption(nullptr);
}

// Start and end mirror each other: the panels and the skill button switched at the start must be
// switched back at the end, or the normal HUD stays hidden after the dungeon.
void GameplayUI::OnDungeonGoldEvent(DungeonGold*, bool start) {
    if (start) {
        ShowMobCount();
        // Filled in before its panel is shown, so an old amount doesn't appear. A missing player
        // counts as 0 gold.
        if (GoldDungeonGoldText)
            GoldDungeonGoldText->SetContent(EconomyUtil::GetCurrencyString(Player() ? Player()->PlayerInfo.Gold : 0));
        Show(ResourcesPanel.Get(), false);
        Show(DungeonGoldResourcePanel.Get(), true);
        Show(PlayerSkillLevelButton.Get(), false);
        return;
    }
    FadeMobCount(0.0f);
    Show(PlayerSkillLevelButton.Get(), true);
    Show(ResourcesPanel.Get(), true);
    Show(DungeonGoldResourcePanel.Get(), false);
}

// This event carries no total, so the caption has only the number: waveIndex 4 reads "Wave 5".
void GameplayUI::OnDungeonGoldWaveStart(int waveIndex) {
    const std::string caption = "Wave " + std::to_string(waveIndex + 1);
    ShowWaveCaption(&caption);
}

void GameplayUI::OnDungeonGoldWaveEnd(int) { ShowWaveCaption(nullptr); }

}  // namespace tavrill
