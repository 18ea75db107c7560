/*
 * Holds the override settings for a recording session and answers other code's questions about
 * them while IsActive is on. Awake registers the instance and clears IsActive, Start pushes
 * colours and the despawn time into GameResources, and the query methods read the public fields
 * whenever they are called. The Get methods reset their main result before testing the switches,
 * so a refused query leaves a neutral number or null behind. The gradient sampler works on its own
 * key list and shares no state with the controller.
 */
#include "game/creative/CreativeController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameResources.h"
#include "game/flow/SceneLoadingController.h"

namespace tavrill {

// Keys must be sorted by position, because the scan stops at the first key at or past t. Between
// two keys the colour is a linear mix: with keys at 0.2 and 0.6, t = 0.3 gives u = 0.25, a quarter
// of the way to the second colour. Positions outside the keys take the nearest end colour, and an
// empty ramp gives white.
glm::vec4 ColorGradient::Evaluate(float t) const {
    if (Keys.empty()) return glm::vec4(1.0f);
    if (t <= Keys.front().first) return Keys.front().second;
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        if (t <= Keys[i].first) {
            float span = Keys[i].first - Keys[i - 1].first;
            float u = span > 0.0f ? (t - Keys[i - 1].first) / span : 1.0f;
            return Keys[i - 1].second + (Keys[i].second - Keys[i - 1].second) * u;
        }
    }
    return Keys.back().second;
}

void CreativeController::Awake() {
    // The first instance to wake keeps the shared slot; a later one does not replace it.
    if (!Instance) Instance = this;
    IsActive = false;
}

void CreativeController::Start() {
    _gameResources = GameResources::Instance.Get();
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
    // Awake has cleared IsActive, so the overrides below reach the shared resources only if
    // something turns it on before Start runs.
    if (!IsActive || !_gameResources) return;
    if (EnableCustomColors) {
        _gameResources->BlueColor = BlueColor;
        _gameResources->RedColor = RedColor;
    }
    if (EnableCustomMobDespawn) GameResources::DespawnTime = CustomMobDespawnTime;
}

void CreativeController::Update() {
    if (!IsActive || !Input::Current().WasKeyPressed(Key::R)) return;
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        registry->SceneLoadingController->OpenScene("GameplayScene", SceneTransition::Black);
}

bool CreativeController::GetGoldMultiplyer(int& multiplyer) const {
    multiplyer = 1;
    return SetIf(EnableCustomGoldDrop, multiplyer, GoldMultiplyer);
}

bool CreativeController::GetCustomEpisode(GameObject*& customeEpisodePrefab) const {
    customeEpisodePrefab = nullptr;
    return SetIf(EnableCustomEpisode, customeEpisodePrefab, CustomEpisodePrefab.Get());
}

bool CreativeController::GetSelectedPowerUp(std::vector<PowerUpType>*& powerups) {
    powerups = nullptr;
    if (!IsActive || !EnablePowerUp) return false;
    // Hands out the live list, not a copy, so edits through the pointer change the configuration.
    powerups = &SelectedPowerups;
    return true;
}

bool CreativeController::SetMaxPowerupCounts(int& ricochetCount, int& bouncingCount, int& hitCount) const {
    // When refused, the three arguments keep what the caller put there, unlike in the Get methods.
    if (!IsActive || !EnableArrowOption) return false;
    ricochetCount = RicochetCount;
    bouncingCount = BouncingCount;
    hitCount = HitCount;
    return true;
}

bool CreativeController::GetStartResource(int& goldCount, int& woodCount, int& stoneCount) const {
    goldCount = woodCount = stoneCount = 0;
    if (!IsActive || !EnableStartResource) return false;
    goldCount = GoldCount;
    woodCount = WoodCount;
    stoneCount = StoneCount;
    return true;
}

bool CreativeController::GetBackgroundColor(const ColorGradient*& gradient, GradientMode& gradientMode,
                                            TextureFilterMode& filterMode, TextureWrapMode& wrapMode) const {
    // The three modes are filled in even when the answer is false; the null gradient marks that
    // case.
    gradientMode = SelectedGradientMode;
    filterMode = FilterMode;
    wrapMode = WrapMode;
    gradient = nullptr;
    if (!IsActive || !EnableSkyboxColor) return false;
    gradient = &GradientColor;
    return true;
}

bool CreativeController::GetEndGamePageDelay(float& delay) const {
    delay = 0.0f;
    return SetIf(EnableEndGamePageDelay, delay, EndGamePageDelay);
}

void CreativeController::MultipyPlayerScale(float& playerScale) const {
    if (IsActive && EnableCustomScale) playerScale *= PlayerScaleMultiplyer;
}

void CreativeController::MultipyMobScale(float& mobScale) const {
    if (IsActive && EnableCustomScale) mobScale *= MobScaleMultiplyer;
}

bool CreativeController::UseSharkAnimation(bool& mirrored) const {
    mirrored = SharkAnimationMirrored;
    return IsActive && EnableSharkAnimation;
}

bool CreativeController::GetCustomPlayerPrefab(GameObject*& playerPrefab) const {
    playerPrefab = nullptr;
    if (!IsActive || !EnableCustomPlayerPrefab) return false;
    // An index outside the list is treated as "not configured" rather than read out of range.
    if (CustomPlayerIndex < 0 || CustomPlayerIndex >= static_cast<int>(CustomPlayerList.size())) return false;
    playerPrefab = CustomPlayerList[CustomPlayerIndex].PlayerPrefab.Get();
    return true;
}

void CreativeController::Validate() {
    // Names follow the current list position, so reordering entries and validating again renames
    // them.
    for (std::size_t i = 0; i < CustomPlayerList.size(); ++i)
        CustomPlayerList[i].name = "Player Prefab " + std::to_string(i);
    if (SelectedPowerups.empty()) SelectedPowerups.push_back(PowerUpType::Ricochet);
}

}  // namespace tavrill
