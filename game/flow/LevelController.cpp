/*
 * Turns the saved position, a creative episode or a testbed path into a live level object when the
 * game state becomes Loading. Every route ends in BuildFromTemplate, which instantiates the
 * template, hands the episode its saved record and then starts it, or in FailLevel, which asks the
 * engine to quit. Awake has to run before the first Loading event, because it makes the
 * subscription and fetches the controllers that supply the episode numbers.
 */
#include "game/flow/LevelController.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/DataFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/creative/CreativeController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/GameResources.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/UserController.h"
#include "game/world/BaseEpisode.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void LevelController::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _episodeDataController = registry->EpisodeDataController;
        _userController = registry->UserController;
    }
    _stateChanged =
        GameController::StateChanged.Subscribe([this](GameState s, int level) { OnStateChanged(s, level); });
}

void LevelController::Init() {
    _gameResources = GameResources::Instance.Get();
    if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
}

void LevelController::OnStateChanged(GameState state, int) {
    if (state == GameState::Loading) LoadLevel();
}

std::string LevelController::LevelName(bool isInDungeon, int episodeNo, int dungeonEpisodeNo) {
    std::string name = "Episode" + std::to_string(std::max(1, episodeNo));
    if (isInDungeon) name += "Dungeon" + std::to_string(std::max(1, dungeonEpisodeNo));
    return name;
}

void LevelController::LoadLevel() {
    // A testbed path is used as it stands, without kLevelFolder in front, and wins over both the
    // creative episode and the saved one.
    if (!TestbedLevel.empty()) return LoadLevelFrom(TestbedLevel);
    GameObject* customEpisode = nullptr;
    CreativeController* creative = CreativeController::Instance.Get();
    // Both the call's result and the pointer must hold; otherwise the saved episode is loaded.
    if (creative && creative->GetCustomEpisode(customEpisode) && customEpisode) {
        Log::Info("Loading Level");
        BuildFromTemplate(*customEpisode, "the creative episode");
        return;
    }
    bool inDungeon = _userController && _userController->IsInDungeon();
    // With no user controller this is 0, which LevelName raises to 1, so the level is "Episode1".
    int episodeNo = _userController ? _userController->GetEpisodeNo() : 0;
    int dungeonEpisodeNo = _userController ? _userController->GetDungeonEpisodeNo() : 1;
    LoadLevel(LevelName(inDungeon, episodeNo, dungeonEpisodeNo));
}

void LevelController::LoadLevel(const std::string& loadWorldName) {
    LoadLevelFrom(std::string(kLevelFolder) + loadWorldName);
}

void LevelController::LoadLevelFrom(const std::string& path) {
    Log::Info("Load Str: ", path);
    std::string failure;
    GameObject* levelTemplate = Resources::Get().Load(path, failure);
    // Only a file that is absent leads to a fallback. One that exists but does not load goes to
    // FailLevel, so broken data is reported and not hidden behind another planet.
    if (!levelTemplate && !std::filesystem::exists(AssetsFolder() / (path + ".json"))) {
        // A missing dungeon falls back to its own planet, a missing planet to the one before.
        const int planet = _userController ? std::max(1, _userController->GetEpisodeNo()) : 1;
        const bool dungeon = path.find("Dungeon") != std::string::npos;
        // With the player on planet 3, a missing "Episode3Dungeon2" tries planets 3, 2 and 1,
        // while a missing "Episode3" tries 2 and 1. On planet 1 a missing planet gives 0, so the
        // loop does not run and the level fails.
        return LoadFallbackPlanet(path, failure, dungeon ? planet : planet - 1);
    }
    if (!levelTemplate) return FailLevel(failure);
    BuildFromTemplate(*levelTemplate, DataFileLabel(path));
}

// The last planet below the missing level that loads; the record is left as
// it is, so nothing the player earned is lost.
void LevelController::LoadFallbackPlanet(const std::string& missingPath, const std::string& failure, int episodeNo) {
    for (int no = episodeNo; no >= 1; --no) {
        const std::string path = std::string(kLevelFolder) + LevelName(false, no, 1);
        std::string ignored;
        if (GameObject* levelTemplate = Resources::Get().Load(path, ignored)) {
            Log::Error("The level '", missingPath, "' does not exist; playing '", path, "' instead");
            return BuildFromTemplate(*levelTemplate, DataFileLabel(path));
        }
    }
    // Reports the reason for the level first asked for, not those of the fallbacks tried after it.
    FailLevel(failure);
}

void LevelController::BuildFromTemplate(const GameObject& levelTemplate, const std::string& source) {
    GameObject* level = Instantiate(levelTemplate, GameplayContainer ? &GameplayContainer->GetTransform() : nullptr);
    level->SetActive(true);
    CurrentEpisode = level->GetComponent<BaseEpisode>();
    if (!CurrentEpisode) return FailLevel(source + ": the level '" + level->Name() + "' has no episode component");
    // The record goes in before Init, so the episode starts with its saved progress already
    // loaded.
    LoadEpisodeData(*CurrentEpisode);
    CurrentEpisode->Init();
}

// Without its level the play scene is an empty planet: the run ends instead.
void LevelController::FailLevel(const std::string& failure) {
    Log::Error("The level cannot be played: ", failure);
    Engine::Current().RequestQuit(1);
}

void LevelController::LoadEpisodeData(BaseEpisode& episode) {
    EpisodeData* data =
        _episodeDataController ? _episodeDataController->GetEpisodeDataFromNo(episode.EpisodeNo) : nullptr;
    if (!data) {
        // With MAX_EPISODE at 1, a normal episode 2 without a record gets a new one, while episode
        // 1, a boss or a dungeon goes on without data.
        Log::Warning("Couldn't load episode data: ", episode.EpisodeNo);
        // A planet the player reached after the first gets its own record, so its progress is kept.
        if (_episodeDataController && episode.EpisodeType == EpisodeType::Normal && episode.EpisodeNo > MAX_EPISODE)
            data = &_episodeDataController->AddEpisodeData(episode.EpisodeNo);
    }
    if (data) episode.LoadData(*data);
}

}  // namespace tavrill
