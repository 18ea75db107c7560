/*
 * Applies the screen and random settings at start-up, claims the global Instance and tears the
 * registry down again for a restart. Awake marks its object to survive scene loads, which is why
 * RestartGame has to undo both steps by hand.
 */
#include "game/flow/ControllerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "game/flow/Util.h"
#include "game/progress/EpisodeDataController.h"
#include "game/telemetry/NetworkController.h"

namespace tavrill {

void ControllerManager::Awake() {
    ApplyStartupSettings();
    if (!Instance) {
        Instance = this;
        DontDestroyOnLoad(GetGameObject());
    } else {
        Log::Error("ControllerManager already exist!");
    }
    if (NetworkController) NetworkController->Init();
}

void ControllerManager::ApplyStartupSettings() {
    Log::SetEnabled(false);
    Screen& screen = Screen::Current();
    screen.RunInBackground = false;
    screen.TargetFrameRate = 60;
    screen.NeverSleep = true;
    // Seeds from the clock so that runs differ in their random sequence.
    Random::InitState(static_cast<std::uint64_t>(Util::GetNowMilliseconds()));
    OrginalResolution = glm::vec2(static_cast<float>(screen.Width), static_cast<float>(screen.Height));
    Log::Info("Original Resolution width: ", screen.Width, ", height ", screen.Height);
    int width = 0, height = 0;
    if (ScaledResolution(screen.Width, screen.Height, width, height)) {
        Log::Info("New Resolution width: ", screen.Width * 0.75, ", height ", screen.Height * 0.75);
        screen.SetResolution(width, height, true);
    }
}

bool ControllerManager::ScaledResolution(int width, int height, int& newWidth, int& newHeight) {
    // Below 1000 the two outputs are left unwritten, so read them only after a true result. A 1080
    // by 1920 screen gives 810 by 1440; fractions are cut off.
    if (width < 1000) return false;
    newWidth = static_cast<int>(static_cast<double>(width) * 0.75);
    newHeight = static_cast<int>(static_cast<double>(height) * 0.75);
    return true;
}

void ControllerManager::RestartGame() {
    // The hero's stock still waiting for its save throttle goes into the record first.
    if (EpisodeDataController) EpisodeDataController->StorePendingResources();
    // Awake takes Instance only while it is empty, so it is cleared before the new scene can wake
    // another registry.
    Instance.Reset();
    SceneManager::LoadScene("StarterScene");
    // The scene load does not remove an object kept by DontDestroyOnLoad.
    Destroy(GetGameObject());
}

}  // namespace tavrill
