/*
 * Runs an arena filled with one kind of enemy. The Loaded state builds the navigation graph and
 * one MobInfo per spawn node; StartDungeon then hands the arena to the spawner, so it relies on
 * Loaded having come first. Starting and ending are announced through static events that carry the
 * arena.
 */
#include "game/world/CreativeDungeon.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameController.h"
#include "game/flow/PrefabManager.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void CreativeDungeon::Awake() {
    _stateChanged = GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); });
    _wfs = 0.3f;
    DungeonNo = 1;
}

void CreativeDungeon::OnDestroy() {
    _stateChanged.Reset();
    BaseDungeon::OnDestroy();
}

void CreativeDungeon::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::Loaded: {
            _prefabManager = PrefabManager::Instance;
            if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
            GenerateGraph();
            GameObject* prefab = _prefabManager ? _prefabManager->GetMobPrefab(MobName) : nullptr;
            // Cleared first, so that a second Loaded does not double the enemies. A missing prefab
            // still gives one entry per node, with an empty prefab reference.
            MobInfos.clear();
            for (const ObjectRef<GameObject>& node : SpawnPositions)
                MobInfos.push_back(MobInfo{ObjectRef<GameObject>(prefab), node, MobName, 1.0f});
            break;
        }
        case GameState::Playing:
            _isPlaying = true;
            break;
        case GameState::Paused:
        case GameState::Win:
        case GameState::Fail:
            _isPlaying = false;
            break;
        default:
            break;
    }
}

void CreativeDungeon::StartDungeon() {
    if (_spawnManager) _spawnManager->SpawnMobs(this);
    DungeonStarted.Raise(this);
}

bool CreativeDungeon::EndDungeon() {
    DungeonCompleted.Raise(this);
    return true;
}

}  // namespace tavrill
