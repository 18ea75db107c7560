/*
 * Opens one named page or popup over a running game. RegisterScene builds the normal starter scene
 * and adds an object that outlives scene changes; Awake makes it listen for the game state, and
 * the first Playing state fills in sample progress and, half a second later, leads to Open. Open
 * maps the name to a page, a game state or a PopupController call.
 */
#include "game/ui/PopupShowcase.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/characters/PlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/UserController.h"
#include "game/ui/PopupController.h"
#include "game/ui/PowerUpUI.h"
#include "game/ui/SceneSearch.h"
#include "game/world/BaseEpisode.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

// Open compares against these exact strings, so a name added here also needs a branch there.
const std::vector<std::string>& PopupShowcase::Names() {
    static const std::vector<std::string> names = {"PowerUp",  "Win",    "Lose",       "Pause",
                                                   "Settings", "RateUs", "SkillLevel", "PiggyBank"};
    return names;
}

// Case matters: "PowerUp" is known, "powerup" is not.
bool PopupShowcase::IsKnown(const std::string& name) {
    for (const std::string& known : Names())
        if (known == name) return true;
    return false;
}

std::string PopupShowcase::NameList() {
    std::string out;
    for (const std::string& name : Names()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

void PopupShowcase::RegisterScene(const std::string& popup) {
    SceneManager::RegisterScene("Popups", [popup](Scene&) {
        if (!Resources::Get().BuildScene("StarterScene")) return;
        GameObject* object = GameObject::Create("PopupShowcase");
        // Keeps the component alive through the change to the play scene, where it does its work.
        DontDestroyOnLoad(object);
        // Popup is assigned after AddComponent returns, so Awake must not rely on it.
        object->AddComponent<PopupShowcase>()->Popup = popup;
    });
}

void PopupShowcase::Awake() {
    _subscriptions.push_back(GameController::StateChanged.Subscribe([this](GameState state, int) {
        // _opened keeps a later return to Playing from opening the page again.
        if (state == GameState::Playing && !_opened) OnPlaying();
    }));
}

void PopupShowcase::OnDestroy() { _subscriptions.clear(); }

void PopupShowcase::OnPlaying() {
    _opened = true;
    ControllerManager* registry = ControllerManager::Instance.Get();
    UserController* user = registry ? registry->UserController.Get() : nullptr;
    if (user) {
        // Sample content: a player some way into the game.
        user->SetWoodCuttingLevel(3);
        user->SetStoneMiningLevel(2);
        user->SetStrengthLevel(4);
        user->SetAgilityLevel(2);
        user->SetPowerLevel(5);
        user->SetPiggyBankGold(450);
        // The same flag RateUsPopup::Init sets, so the session counts as already asked.
        if (Popup == "Win") user->IsRateUsRequestedCurrentSession = true;
    }
    StartRoutine(OpenSoon());
}

// The play scene's pages start listening in their first frame; open after it.
Routine PopupShowcase::OpenSoon() {
    co_await WaitForSeconds{0.5f};
    Open();
}

void PopupShowcase::Open() {
    PopupController* popups = Popups();
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    if (Popup == "PowerUp") {
        // Level 1 makes the ribbon read "Level 2"; the page ignores the 3 and the 20.
        for (PowerUpUI* page : CollectInScene<PowerUpUI>()) page->OnPlayerLevelUp(hero, 1, 3, 20);
    } else if (Popup == "Win" || Popup == "Lose") {
        // Gold is set before the state change, so listeners to Win or Fail already find it.
        if (LevelController* level = game ? game->LevelController() : nullptr)
            if (BaseEpisode* episode = level->CurrentEpisode.Get()) episode->EarnedGold = Popup == "Win" ? 240 : 85;
        if (game) game->ChangeState(Popup == "Win" ? GameState::Win : GameState::Fail, game->Level);
    } else if (!popups) {
        // Only the popups below need the controller.
        return;
    } else if (Popup == "Pause") {
        popups->ShowPausePopup();
    } else if (Popup == "Settings") {
        popups->ShowSettingsPopup();
    } else if (Popup == "RateUs") {
        popups->ShowRateUsPopup();
        popups->SetDark(true);  // the popup itself leaves the planet bright
    } else if (Popup == "SkillLevel") {
        popups->ShowPlayerSkillLevelPopup();
    } else if (Popup == "PiggyBank") {
        popups->ShowPiggyBankPopup();
    }
}

}  // namespace tavrill
