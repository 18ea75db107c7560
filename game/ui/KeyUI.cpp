/*
 * Hides the key icon on waking and, through two subscriptions, records which arenas were completed
 * in the current level.
 */
#include "game/ui/KeyUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/world/CreativeUnlockDungeon.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void KeyUI::Awake() {
    _subscriptions.push_back(CreativeUnlockDungeon::DungeonCompleted.Subscribe([this](CreativeUnlockDungeon* d) {
        // An arena that reports completion twice is stored once, so the list's length is the
        // number of different arenas.
        if (d &&
            std::find(_completedDungeons.begin(), _completedDungeons.end(), d->DungeonNo) == _completedDungeons.end())
            _completedDungeons.push_back(d->DungeonNo);
    }));
    _subscriptions.push_back(GameController::StateChanged.Subscribe([this](GameState state, int) {
        if (state != GameState::Loaded) return;
        // The list belongs to one level, so a newly loaded one starts empty.
        _completedDungeons.clear();
        if (GameController* game = GameController::Instance.Get()) {
            _spawnManager = game->SpawnManager();
            _levelController = game->LevelController();
        }
    }));
    if (KeyTransform) {
        _startPosition = KeyTransform->GetTransform().Position();
        KeyTransform->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    if (KeyCanvasGroup) KeyCanvasGroup->SetAlpha(0.0f);
}

// The handlers capture this and must not outlive the component.
void KeyUI::OnDestroy() { _subscriptions.clear(); }

}  // namespace tavrill
