/*
 * Registers the first instance to wake as the shared one and fills its power-up list.
 */
#include "game/flow/GameResources.h"

namespace tavrill {

void GameResources::Awake() {
    if (!Instance) Instance = this;
    AllPowerUps = BuildAllPowerUps();
}

std::vector<PowerUpType> GameResources::BuildAllPowerUps() {
    std::vector<PowerUpType> all;
    for (int v = static_cast<int>(PowerUpType::Ricochet); v <= static_cast<int>(PowerUpType::Heal); ++v)
        all.push_back(static_cast<PowerUpType>(v));
    // Removes Ricochet, which leaves the fifteen values 2 to 16.
    all.erase(all.begin());
    return all;
}

}  // namespace tavrill
