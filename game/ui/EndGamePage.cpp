/*
 * Shows the result page after a level is won or lost, records a win and reports results to
 * analytics. A state change starts a delayed routine, which may put the rating popup before the
 * page. ShowEndGamePage then fills in the texts for one of three outcomes: a win, a gold dungeon
 * run, or a plain failure. The gold dungeon flags set by OnDungeonGoldEvent steer the popup, the
 * saving and the wording, so they are cleared only after all three.
 */
#include "game/ui/EndGamePage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/Util.h"
#include "game/progress/UserController.h"
#include "game/telemetry/AnalyticsController.h"
#include "game/telemetry/QuenloAnalyticsController.h"
#include "game/ui/PopupController.h"
#include "game/ui/UiButtons.h"
#include "game/ui/UiTweens.h"
#include "game/world/BaseDungeon.h"
#include "game/world/BaseEpisode.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

// Gives null if the game, the level controller or the episode is absent, so callers test a single
// pointer.
BaseEpisode* CurrentEpisode() {
    GameController* game = GameController::Instance.Get();
    LevelController* level = game ? game->LevelController() : nullptr;
    return level ? level->CurrentEpisode.Get() : nullptr;
}

std::string PlusAmount(int amount) {
    std::string text = EconomyUtil::GetCurrencyString(amount);
    text.insert(text.begin(), '+');
    return text;
}

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void EndGamePage::Start() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _userController = registry->UserController;
        _popupController = registry->PopupController;
    }
    if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState state, int level) { OnStateChanged(state, level); }));
    OnClick(_subscriptions, ReplayButton, [this] { OnReplayClick(); });
    // The page starts out invisible and lets clicks through until a result arrives.
    Hide();
}

// The state handler captures this page directly, so its subscription must not outlive it.
void EndGamePage::OnDestroy() { _subscriptions.clear(); }

void EndGamePage::Hide() {
    if (Canvas) Canvas->SetEnabled(false);
    if (CanvasGroup) {
        CanvasGroup->SetAlpha(0.0f);
        CanvasGroup->SetInteractable(false);
        CanvasGroup->SetBlocksRaycasts(false);
    }
    _isShown = false;
}

// Figures are stored only when show is set. A call without it clears both flags, so a loss shown
// afterwards gets the plain failure title.
void EndGamePage::OnDungeonGoldEvent(const DungeonGoldProgress& dungeonGold, bool show) {
    _isInGoldDungeon = show;
    _hasLastDungeonGold = show;
    if (show) _lastDungeonGold = dungeonGold;
}

void EndGamePage::OnStateChanged(GameState state, int) {
    if (state != GameState::Win && state != GameState::Fail) return;
    const bool won = state == GameState::Win;
    float delay = 0.0f;
    CreativeController* creative = CreativeController::Instance.Get();
    // A creative override supplies its own delay and skips the rating popup, even after a win.
    if (creative && creative->GetEndGamePageDelay(delay))
        StartRoutine(ShowAfter(delay, won, false));
    else
        StartRoutine(ShowAfter(kDelay, won, won));
}

Routine EndGamePage::ShowAfter(float delay, bool won, bool askRating) {
    co_await WaitForSeconds{delay};
    // Only wins ask for a rating, so the callback can pass true. It holds a testable reference
    // because the popup may be answered much later.
    if (askRating)
        ShowRateUsPopup([page = ObjectRef<EndGamePage>(this)] {
            if (EndGamePage* p = page.Get()) p->ShowEndGamePage(true);
        });
    else
        ShowEndGamePage(won);
}

void EndGamePage::ShowRateUsPopup(std::function<void()> onComplete) {
    UserController* user = _userController.Get();
    // Asks outside gold dungeons only, and not if a rating was already submitted or requested this
    // session.
    const bool due = !_isInGoldDungeon && user && !user->IsRateUsSubmitted() && !user->IsRateUsRequestedCurrentSession;
    if (due && _popupController) {
        _popupController->ShowRateUsPopup(std::move(onComplete));
        return;
    }
    // With no popup to wait for, the page must still appear, so the callback runs right away.
    onComplete();
}

void EndGamePage::SendLevelEvent(int level, bool success) {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        if (QuenloAnalyticsController* quenlo = registry->QuenloAnalyticsController.Get())
            quenlo->SendLevelEvent(level, success);
        if (AnalyticsController* analytics = registry->AnalyticsController.Get()) {
            if (success)
                analytics->SendLevelSuccessEvent(level);
            else
                analytics->SendLevelFailEvent(level);
        }
    }
    // Raised even when no analytics controller is present, so listeners still hear of the result.
    LevelResultReported.Raise(level, success);
}

// Must run while the gold dungeon flag is still set, since that flag holds back the success event.
// Without a user or an episode nothing is saved.
void EndGamePage::SaveWin() {
    UserController* user = _userController.Get();
    BaseEpisode* episode = CurrentEpisode();
    if (!user || !episode) return;
    user->SetIsInDungeon(false);
    user->SetDungeonNo(0);
    const int episodeNo = episode->EpisodeNo;
    const int dungeonEpisodeNo = episode->DungeonEpisodeNo;
    // Only the first win adds a key: episode 2 with dungeon episode 3 stores "2-3" in both the key
    // list and the finished list.
    if (!user->UserFinishedThisDungeonBefore(episodeNo, dungeonEpisodeNo)) {
        const std::string id = std::to_string(episodeNo) + "-" + std::to_string(dungeonEpisodeNo);
        PlayerController* hero = _spawnManager ? _spawnManager->InstantiatedPlayer.Get() : nullptr;
        // A spawned hero's key list takes precedence over the saved one. The extended list is
        // written back to both so they stay equal.
        std::vector<std::string> keys = hero ? hero->PlayerInfo.KeyList : user->GetKeyList();
        keys.push_back(id);
        if (hero) hero->PlayerInfo.KeyList = keys;
        user->SaveKeyList(keys);
        user->AddFinishedDungeonList(id);
    }
    // Success is reported once per dungeon episode; the mark set after sending stops later wins
    // from reporting it again.
    if (!_isInGoldDungeon && episode->EpisodeType == EpisodeType::Dungeon &&
        !user->DungeonSuccessEventSentBefore(dungeonEpisodeNo)) {
        SendLevelEvent(dungeonEpisodeNo, true);
        user->SetDungeonLevelSuccessEvent(dungeonEpisodeNo);
    }
}

void EndGamePage::ShowEndGamePage(bool won) {
    _won = won;
    _isShown = true;
    if (CanvasGroup) {
        CanvasGroup->SetInteractable(true);
        CanvasGroup->SetBlocksRaycasts(true);
    }
    if (Canvas) Canvas->SetEnabled(true);
    // The button reloads the saved level: the next one after a win, the same one after a loss.
    if (ReplayButtonText) ReplayButtonText->SetContent(won ? "CONTINUE" : "REPLAY");
    BaseEpisode* episode = CurrentEpisode();
    if (TxtGold) TxtGold->SetContent(PlusAmount(episode ? episode->EarnedGold : 0));
    if (won) {
        if (TxtTitle) TxtTitle->SetContent("Episode Completed");
        if (TxtKey) TxtKey->GetGameObject()->SetActive(true);
        SetShown(GoldParent.Get(), true);
        SaveWin();
        SetShown(KeyParent.Get(), false);
    } else if (_isInGoldDungeon && _hasLastDungeonGold) {
        // The wave index counts from zero, so index 4 reads "Wave 5".
        if (TxtTitle) TxtTitle->SetContent("You Reached Wave " + std::to_string(_lastDungeonGold.CurrentWaveIndex + 1));
        SetShown(GoldParent.Get(), true);
        SetShown(KeyParent.Get(), false);
        // Replaces the episode's earned gold, written above, with the run's own total.
        if (TxtGold) TxtGold->SetContent(PlusAmount(_lastDungeonGold.TotalEarnedGold));
    } else {
        if (TxtTitle) TxtTitle->SetContent("Episode Failed");
        SetShown(KeyParent.Get(), false);
        if (episode && episode->EpisodeType == EpisodeType::Dungeon) {
            // The cast relies on the episode type checked just before.
            auto* dungeonEpisode = static_cast<DungeonEpisode*>(episode);
            BaseDungeon* dungeon = dungeonEpisode->CurrentDungeon.Get();
            // Falls back to dungeon 1 when the episode has no current dungeon, so the failure
            // still gets an event id.
            const int dungeonNo = dungeon ? dungeon->DungeonNo : 1;
            SendLevelEvent(Util::GetDungeonLevelEventId(episode->DungeonEpisodeNo, dungeonNo), false);
        }
    }
    // The flags belong to the run just shown; left set, they would change the wording of the next
    // loss.
    _isInGoldDungeon = false;
    _hasLastDungeonGold = false;
    if (CanvasGroup) {
        // The page already takes input at this point; only its look fades in from zero.
        CanvasGroup->SetAlpha(0.0f);
        FadeGroup(CanvasGroup.Get(), 1.0f, kFadeTime).SetEase(Ease::OutQuad).SetTarget(this);
    }
}

void EndGamePage::OnReplayClick() {
    // A second click during the fade-out stops here, so the level is loaded once.
    if (!_isShown) return;
    _isShown = false;
    if (CanvasGroup) {
        CanvasGroup->SetInteractable(false);
        // The level load below does not wait for the fade, so the callback checks that the canvas
        // still exists.
        ObjectRef<tavrill::Canvas> canvas = Canvas;
        FadeGroup(CanvasGroup.Get(), 0.0f, kFadeTime).SetEase(Ease::OutQuad).SetTarget(this).OnComplete([canvas] {
            if (tavrill::Canvas* c = canvas.Get()) c->SetEnabled(false);
        });
    }
    if (GameController* game = GameController::Instance.Get()) game->LoadLevel();
}

}  // namespace tavrill
