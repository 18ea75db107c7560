#include "app/StartInDungeon.h"

#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"

namespace tavrill {

// Subscribed before the play scene exists, so this runs ahead of the level
// controller on the first Loading and the level it builds is the dungeon's.
StartInDungeon::StartInDungeon(int dungeonEpisodeNo) {
    _stateChanged = GameController::StateChanged.Subscribe([this, dungeonEpisodeNo](GameState state, int) {
        if (state != GameState::Loading) return;
        ControllerManager* registry = ControllerManager::Instance.Get();
        if (UserController* user = registry ? registry->UserController.Get() : nullptr) {
            user->SetIsInDungeon(true);
            user->SetDungeonEpisodeNo(dungeonEpisodeNo);
            user->SetDungeonNo(1);
        }
        _stateChanged.Reset();
    });
}

}  // namespace tavrill
