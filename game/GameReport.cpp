#include "game/GameReport.h"

#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/Prefs.h"
#include "game/progress/UserController.h"
#include "game/ui/OpenPage.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Land.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

nlohmann::ordered_json StoredJson(const char* key) {
    if (!Prefs().HasKey(key)) return nullptr;
    auto parsed = nlohmann::ordered_json::parse(Prefs().GetString(key), nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json(Prefs().GetString(key)) : parsed;
}

nlohmann::ordered_json CostJson(const Cost& cost) {
    return {{"gold", cost.Gold}, {"stone", cost.Stone}, {"wood", cost.Wood}, {"key", cost.Key}};
}

nlohmann::ordered_json HeroJson(const PlayerController& hero) {
    const PlayerInfo& info = hero.PlayerInfo;
    const glm::vec3 p = hero.GetTransform().Position();
    return {{"position", {p.x, p.y, p.z}},
            {"health", info.Health},
            {"maxHealth", info.MaxHealth},
            {"stock", {{"gold", info.Gold}, {"wood", info.Wood}, {"stone", info.Stone}, {"keys", info.KeyList.size()}}},
            {"levels",
             {{"level", info.Level},
              {"levelPoint", info.LevelPoint},
              {"axe", info.AxeLevel},
              {"pickaxe", info.PickaxeLevel}}}};
}

// The page or popup on screen and, on the level-up page, what it offers.
void AddPageReport(nlohmann::ordered_json& report) {
    const std::string page = OpenPage::Name();
    report["openPage"] = page.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(page);
    nlohmann::ordered_json offers = nlohmann::ordered_json::array();
    for (PowerUpType type : OpenPage::OfferedPowerUps()) offers.push_back(std::string(ToString(type)));
    report["offeredPowerUps"] = offers;
}

}  // namespace

void AddGameReport(nlohmann::ordered_json& report) {
    GameController* game = GameController::Instance.Get();
    report["gameState"] = game ? std::string(ToString(game->CurrentState())) : std::string("None");
    report["level"] = game ? game->Level : 0;
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    report["hero"] = hero ? HeroJson(*hero) : nlohmann::ordered_json(nullptr);
    if (CameraController* camera = game ? game->CameraController() : nullptr) {
        const Transform& t = camera->GetTransform();
        const glm::vec3 p = t.Position(), f = t.Forward();
        report["camera"] = {
            {"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}, {"following", camera->IsPlaying()}};
    }
    nlohmann::ordered_json lands = nlohmann::ordered_json::array();
    for (Land* land : CollectInScene<Land>())
        if (land->IsUnlocked) lands.push_back(land->LandNo);
    report["openLands"] = lands;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (UnlockEvent* event : CollectInScene<UnlockEvent>())
        events.push_back({{"id", event->Id},
                          {"unlocked", event->Unlocked},
                          {"paid", CostJson(event->PaidCost)},
                          {"price", CostJson(event->UnlockCost)}});
    report["unlockEvents"] = events;
    report["user"] = StoredJson(UserController::kUserKey);
    report["episodes"] = StoredJson(EpisodeDataController::kEpisodesKey);
    AddPageReport(report);
}

}  // namespace tavrill
