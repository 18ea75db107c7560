#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class CameraController;
class CreativeController;
class GameplayUI;
class LevelController;
class SpawnManager;
class UserController;

// Owns the play scene's state and announces every change; decides which level
// the next load of "GameplayScene" shows.
class GameController : public Component {
public:
    static inline ObjectRef<GameController> Instance;
    static inline Event<GameState, int> StateChanged;

    int Level = 2;
    static inline bool DevKeys = false;  // `--dev`: W and L force a win or a loss

    ObjectRef<tavrill::CreativeController> _creativeController;
    ObjectRef<tavrill::CameraController> _cameraController;
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    ObjectRef<tavrill::LevelController> _levelController;
    ObjectRef<tavrill::GameplayUI> _gameplayUI;

    tavrill::CreativeController* CreativeController() const { return _creativeController.Get(); }
    tavrill::CameraController* CameraController() const { return _cameraController.Get(); }
    tavrill::SpawnManager* SpawnManager() const { return _spawnManager.Get(); }
    tavrill::LevelController* LevelController() const { return _levelController.Get(); }
    tavrill::GameplayUI* GameplayUI() const { return _gameplayUI.Get(); }
    GameState CurrentState() const { return _currentState; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void ChangeState(GameState state, int level);
    void LoadLevel();
    void LoadLevel(bool isInDungeon, int episodeNo, int dungeonEpisodeNo, const glm::vec3& lastLandPosition);

private:
    void OnPlayerDead();
    void OnPauseLevel(bool paused);
    void OnEpisodeFinished(int episodeNo);
    void OnDungeonEpisodeFinished(int episodeNo);

    GameState _currentState = GameState::Menu;
    ObjectRef<tavrill::UserController> _userController;
    std::vector<Subscription> _subscriptions;  // copies start empty; a clone subscribes in its own Awake
};

}  // namespace tavrill
