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

    tavrill::CreativeController* _creativeController = nullptr;
    tavrill::CameraController* _cameraController = nullptr;
    tavrill::SpawnManager* _spawnManager = nullptr;
    tavrill::LevelController* _levelController = nullptr;
    tavrill::GameplayUI* _gameplayUI = nullptr;

    tavrill::CreativeController* CreativeController() const { return _creativeController; }
    tavrill::CameraController* CameraController() const { return _cameraController; }
    tavrill::SpawnManager* SpawnManager() const { return _spawnManager; }
    tavrill::LevelController* LevelController() const { return _levelController; }
    tavrill::GameplayUI* GameplayUI() const { return _gameplayUI; }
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
    tavrill::UserController* _userController = nullptr;
    std::vector<Subscription> _subscriptions;  // copies start empty; a clone subscribes in its own Awake
};

}  // namespace tavrill
