#pragma once
#include <nlohmann/json.hpp>

namespace tavrill {

// What the exit report says about the game: the play scene's state and level,
// and the user record and planet progress as they are stored.
void AddGameReport(nlohmann::ordered_json& report);
// The fight: the current dungeon, the living enemies, attacks in flight and gold pieces.
void AddCombatReport(nlohmann::ordered_json& report);

}  // namespace tavrill
