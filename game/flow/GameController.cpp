/*
 * Keeps the state of the play scene and turns deaths, pauses and finished episodes into state
 * changes that are raised through StateChanged. Awake connects the sources, Start prepares the
 * level and the spawner and walks the state up to Playing, and the handlers at the end pass
 * through ChangeState like everything else. LoadLevel works apart from that: it records where the
 * player should be and then opens the scene.
 */
#include "game/flow/GameController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/creative/CreativeController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/PauseEvents.h"
#include "game/flow/SceneLoadingController.h"
#include "game/progress/UserController.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/Episode.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void GameController::Awake() {
    Instance = this;
    // A reference already assigned wins; the global instance is only the fallback.
    if (!_creativeController) _creativeController = CreativeController::Instance.Get();
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
    _subscriptions.push_back(SpawnManager::PlayerDead.Subscribe([this] { OnPlayerDead(); }));
    // One handler serves every pause source, and each subscription is kept in the list because it
    // holds a callback on this object.
    for (Event<bool>* pause : PauseEvents::All())
        _subscriptions.push_back(pause->Subscribe([this](bool paused) { OnPauseLevel(paused); }));
    _subscriptions.push_back(Episode::EpisodeFinished.Subscribe([this](int no) { OnEpisodeFinished(no); }));
    _subscriptions.push_back(
        DungeonEpisode::DungeonEpisodeFinished.Subscribe([this](int no) { OnDungeonEpisodeFinished(no); }));
}

void GameController::Start() {
    if (_levelController) _levelController->Init();
    if (_spawnManager) _spawnManager->Init();
    // All three states are raised within this one call, after both Init calls, so listeners to
    // Loading already find the level and the spawner initialised.
    ChangeState(GameState::Loading, Level);
    ChangeState(GameState::Loaded, Level);
    ChangeState(GameState::Playing, Level);
}

void GameController::Update() {
    if (!DevKeys) return;
    Input& input = Input::Current();
    if (input.WasKeyPressed(Key::W)) ChangeState(GameState::Win, Level);
    if (input.WasKeyPressed(Key::L)) ChangeState(GameState::Fail, Level);
}

void GameController::ChangeState(GameState state, int level) {
    Log::Info("Changing state(", ToString(state), ")");
    // Stored before the event is raised, so a listener that asks CurrentState gets the new state.
    // Setting the same state again still raises the event.
    _currentState = state;
    StateChanged.Raise(state, level);
}

void GameController::LoadLevel() {
    int episodeNo = _userController ? _userController->GetEpisodeNo() : 0;
    LoadLevel(false, episodeNo, 1, glm::vec3(0.0f));
}

void GameController::LoadLevel(bool isInDungeon, int episodeNo, int dungeonEpisodeNo,
                               const glm::vec3& lastLandPosition) {
    // The progress is written before the scene is opened. Entering a dungeon leaves the saved
    // episode number untouched, while going to a normal episode clears the dungeon saves, so
    // dungeonEpisodeNo and lastLandPosition are ignored there.
    if (_userController) {
        if (isInDungeon) {
            _userController->SetIsInDungeon(true);
            _userController->SetDungeonEpisodeNo(dungeonEpisodeNo);
            _userController->SetLastLandPosition(lastLandPosition);
        } else {
            _userController->SetIsInDungeon(false);
            _userController->ResetDungeonSaves();
            _userController->SetEpisodeNo(episodeNo);
        }
    }
    if (ControllerManager* registry = ControllerManager::Instance.Get(); registry && registry->SceneLoadingController)
        registry->SceneLoadingController->OpenScene("GameplayScene", SceneTransition::Black);
}

void GameController::OnPlayerDead() { ChangeState(GameState::Fail, Level); }
void GameController::OnPauseLevel(bool paused) { ChangeState(paused ? GameState::Paused : GameState::Playing, Level); }
// Passes the number of the finished episode where the other changes pass Level.
void GameController::OnEpisodeFinished(int episodeNo) { ChangeState(GameState::Win, episodeNo); }
void GameController::OnDungeonEpisodeFinished(int episodeNo) { ChangeState(GameState::Win, episodeNo); }

}  // namespace tavrill
