#include "game/GameReport.h"

#include "game/flow/GameController.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/Prefs.h"
#include "game/progress/UserController.h"

namespace tavrill {

namespace {
nlohmann::ordered_json StoredJson(const char* key) {
    if (!Prefs().HasKey(key)) return nullptr;
    auto parsed = nlohmann::ordered_json::parse(Prefs().GetString(key), nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json(Prefs().GetString(key)) : parsed;
}
}  // namespace

void AddGameReport(nlohmann::ordered_json& report) {
    GameController* game = GameController::Instance.Get();
    report["gameState"] = game ? std::string(ToString(game->CurrentState())) : std::string("None");
    report["level"] = game ? game->Level : 0;
    report["user"] = StoredJson(UserController::kUserKey);
    report["episodes"] = StoredJson(EpisodeDataController::kEpisodesKey);
}

}  // namespace tavrill
