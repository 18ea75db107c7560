#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class BaseEpisode;
class EpisodeDataController;
class GameResources;
class SpawnManager;
class GameObject;
class UserController;
enum class GameState;

// Builds the level object of the current planet or dungeon from its resource
// path when the play scene starts loading.
class LevelController : public Component {
public:
    static constexpr int MAX_EPISODE = 1;
    static constexpr const char* kLevelFolder = "EpisodePrefabs/";
    // A testbed level (a resource path) the play scene builds instead of the saved episode; empty: none.
    static inline std::string TestbedLevel;

    ObjectRef<BaseEpisode> CurrentEpisode;
    ObjectRef<GameObject> GameplayContainer;  // the level object is created under it
    int EpisodeNo = 0;

    void Awake() override;
    void Init();
    void LoadLevel();
    void LoadLevel(const std::string& loadWorldName);
    void LoadEpisodeData(BaseEpisode& episode);

    // "Episode" + n, or "Episode" + n + "Dungeon" + m; numbers below 1 count as 1.
    static std::string LevelName(bool isInDungeon, int episodeNo, int dungeonEpisodeNo);

private:
    void OnStateChanged(GameState state, int level);
    void LoadLevelFrom(const std::string& path);
    void BuildFromTemplate(const GameObject& levelTemplate, const std::string& source);
    void FailLevel(const std::string& failure);
    void LoadFallbackPlanet(const std::string& missingPath, const std::string& failure, int episodeNo);

    ObjectRef<EpisodeDataController> _episodeDataController;
    ObjectRef<UserController> _userController;
    ObjectRef<GameResources> _gameResources;
    ObjectRef<SpawnManager> _spawnManager;
    Subscription _stateChanged;
};

}  // namespace tavrill
