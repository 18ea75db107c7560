/*
 * Feeds raw bytes to the game as a level, template or scene file and runs whatever comes of it.
 * The three entry points keep one order: register the component types, write the file, create an
 * engine, load by name, then step. The file has to be in place before the load asks for it. The
 * engine is a local, so it ends with each call, while the registration and the data folder serve
 * the whole process.
 */
#include "tests/game/fuzz/GameDataFuzz.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/EngineComponents.h"
#include "game/GameComponents.h"
#include "game/flow/LevelController.h"
#include "game/progress/EpisodesData.h"
#include "game/world/BaseEpisode.h"
#include "tests/support/FuzzDataFolder.h"

namespace tavrill::test {
namespace {

// Long enough for the components to wake, start and run a few fixed steps.
constexpr double kRunSeconds = 0.1;

void PrepareGameData() {
    // The static initialiser runs on the first input only, so later inputs never register the
    // types twice.
    static const bool registered = [] {
        (void)FuzzDataFolder::Get();
        RegisterEngineComponents();
        RegisterGameComponents();
        return true;
    }();
    (void)registered;
}

}  // namespace

int FuzzLevelFile(const std::uint8_t* data, std::size_t size) {
    PrepareGameData();
    FuzzDataFolder::Get().Write(std::string(LevelController::kLevelFolder) + "FuzzLevel", data, size);
    Engine engine;
    GameObject* flow = GameObject::Create("LevelController");
    LevelController* levels = flow->AddComponent<LevelController>();
    levels->LoadLevel("FuzzLevel");
    // Bytes that give no episode skip the save but are still stepped.
    if (BaseEpisode* episode = levels->CurrentEpisode.Get()) {
        // A saved planet with some lands open and some events paid, as a returning player has.
        EpisodeData saved;
        // Taken from the loaded episode, so the save matches whatever number the fuzzed file
        // holds.
        saved.EpisodeNo = episode->EpisodeNo;
        saved.UnlockedLands = {1, 2, 3, 5};
        saved.UnlockEvents = {{1, 10, 5, 5, 0, true}, {2, 3, 0, 1, 0, false}, {7, 0, 0, 0, 1, false}};
        episode->LoadData(saved);
    }
    engine.Step(kRunSeconds);
    return 0;
}

int FuzzTemplateFile(const std::uint8_t* data, std::size_t size) {
    PrepareGameData();
    FuzzDataFolder::Get().Write("prefabs/FuzzTemplate", data, size);
    Engine engine;
    if (GameObject* copy = Resources::Get().Instantiate("prefabs/FuzzTemplate")) copy->SetActive(true);
    engine.Step(kRunSeconds);
    return 0;
}

int FuzzSceneFile(const std::uint8_t* data, std::size_t size) {
    PrepareGameData();
    FuzzDataFolder::Get().Write("scenes/FuzzScene", data, size);
    Engine engine;
    Resources::InstallSceneLoader();
    SceneManager::LoadScene("FuzzScene");
    engine.Step(kRunSeconds);
    return 0;
}

}  // namespace tavrill::test
