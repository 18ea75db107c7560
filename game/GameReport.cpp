/*
 * Builds a JSON snapshot of the running game from live scene objects and from records kept in
 * Prefs. AddGameReport fills in the state, hero, camera, lands and unlock events, then hands the
 * same report to AddPageReport and AddCombatReport, which add their own keys. Everything is
 * reached through GameController, and each step of the way may be null, so a report can also be
 * made with no game running. What can't be found becomes null, zero, "None" or an empty array,
 * except the camera, whose key is left out.
 */
#include "game/GameReport.h"

#include "engine/core/GameObject.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AttackDirect.h"
#include "game/combat/AttackProjectile.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/PrefabManager.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/Prefs.h"
#include "game/progress/UserController.h"
#include "game/testbed/ArenaTestbed.h"
#include "game/ui/OpenPage.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/Land.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

// Three outcomes: a missing key gives null, text that parses gives the parsed value, and other
// text is returned whole as a JSON string. So a stored {"a":1} becomes an object, while a stored
// abc becomes the string "abc".
nlohmann::ordered_json StoredJson(const char* key) {
    if (!Prefs().HasKey(key)) return nullptr;
    // The last argument turns exceptions off; malformed text then yields a discarded value, which
    // the next line checks for.
    auto parsed = nlohmann::ordered_json::parse(Prefs().GetString(key), nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json(Prefs().GetString(key)) : parsed;
}

nlohmann::ordered_json CostJson(const Cost& cost) {
    return {{"gold", cost.Gold}, {"stone", cost.Stone}, {"wood", cost.Wood}, {"key", cost.Key}};
}

nlohmann::ordered_json HeroJson(const PlayerController& hero) {
    const PlayerInfo& info = hero.PlayerInfo;
    const glm::vec3 p = hero.GetTransform().Position();
    // The JSON library turns a braced list into an object only if every element is a pair that
    // starts with a string. The three floats of the position therefore become an array, and the
    // pairs around them an object. "keys" is the number of entries in KeyList, not the keys
    // themselves.
    return {{"position", {p.x, p.y, p.z}},
            {"health", info.Health},
            {"maxHealth", info.MaxHealth},
            {"state", hero.StateName},
            {"stock", {{"gold", info.Gold}, {"wood", info.Wood}, {"stone", info.Stone}, {"keys", info.KeyList.size()}}},
            {"levels",
             {{"level", info.Level},
              {"levelPoint", info.LevelPoint},
              {"axe", info.AxeLevel},
              {"pickaxe", info.PickaxeLevel}}}};
}

// The page or popup on screen and, on the level-up page, what it offers.
void AddPageReport(nlohmann::ordered_json& report) {
    // An empty name means that no page is open and is reported as null.
    const std::string page = OpenPage::Name();
    report["openPage"] = page.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(page);
    // Created explicitly as an array, since a default-constructed JSON value is null and would
    // stay null when nothing is offered.
    nlohmann::ordered_json offers = nlohmann::ordered_json::array();
    for (PowerUpType type : OpenPage::OfferedPowerUps()) offers.push_back(std::string(ToString(type)));
    report["offeredPowerUps"] = offers;
}

// The arena being fought in or last fought in: the dungeon level's current
// one, the test arena's, or the one whose enemies the spawner placed last.
BaseDungeon* CurrentArena(BaseEpisode* level, SpawnManager* spawner) {
    // A null level fails both casts and falls through to the spawner. Once a cast succeeds, that
    // level's answer is final: a DungeonEpisode without a current dungeon gives null, even if the
    // spawner still has one.
    if (auto* dungeons = dynamic_cast<DungeonEpisode*>(level)) return dungeons->CurrentDungeon.Get();
    if (auto* testbed = dynamic_cast<ArenaTestbed*>(level)) return testbed->Arena.Get();
    return spawner ? spawner->CurrentDungeon() : nullptr;
}

nlohmann::ordered_json DungeonJson(const BaseEpisode* level, const BaseDungeon& arena) {
    // The level may be null while an arena exists, because the arena can come from the spawner;
    // its name is then empty.
    nlohmann::ordered_json dungeon = {{"level", level ? level->GetGameObject()->Name() : std::string()},
                                      {"name", arena.GetGameObject()->Name()},
                                      {"arena", arena.DungeonNo},
                                      {"dungeonEpisode", arena.DungeonEpisodeNo}};
    // Only a Dungeon has the two flags. For another kind of BaseDungeon both keys are absent
    // rather than false, so a reader must allow for that.
    if (auto* plain = dynamic_cast<const Dungeon*>(&arena)) {
        dungeon["started"] = plain->IsDungeonStarted;
        dungeon["finished"] = plain->IsDungeonFinished;
    }
    return dungeon;
}

// An enemy's kind is the `MobName` its template is keyed by ("Mob-" + the template's name).
std::string KindOf(const GameObject& enemy) {
    // An enemy named "Mob-Slime" is looked up as "Slime"; a name without the prefix goes to KeyOf
    // unchanged.
    constexpr std::string_view kPrefix = "Mob-";
    std::string name = enemy.Name();
    if (name.starts_with(kPrefix)) name.erase(0, kPrefix.size());
    return PrefabManager::KeyOf(name);
}

nlohmann::ordered_json EnemiesJson(const SpawnManager& spawner) {
    nlohmann::ordered_json enemies = nlohmann::ordered_json::array();
    for (const ObjectRef<BasePlayerController>& ref : spawner.ActiveMobList) {
        const BasePlayerController* mob = ref.Get();
        // The list can hold references whose mob is gone or already dead. Both are skipped, so the
        // array may be shorter than ActiveMobList.
        if (!mob || mob->IsDead) continue;
        const glm::vec3 p = mob->GetTransform().Position();
        enemies.push_back({{"kind", KindOf(*mob->GetGameObject())},
                           {"health", mob->PlayerInfo.Health},
                           {"maxHealth", mob->PlayerInfo.MaxHealth},
                           {"state", mob->StateName},
                           {"position", {p.x, p.y, p.z}}});
    }
    return enemies;
}

}  // namespace

// Walks from the game to the spawner and to the current level, carrying null onward at each gap;
// CurrentArena accepts null for both of its arguments.
void AddCombatReport(nlohmann::ordered_json& report) {
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    LevelController* levels = game ? game->LevelController() : nullptr;
    BaseEpisode* level = levels ? levels->CurrentEpisode.Get() : nullptr;
    BaseDungeon* arena = CurrentArena(level, spawner);
    report["dungeon"] = arena ? DungeonJson(level, *arena) : nlohmann::ordered_json(nullptr);
    report["enemies"] = spawner ? EnemiesJson(*spawner) : nlohmann::ordered_json::array();
    int arrows = 0, enemyShots = 0;
    // Attacks that are enabled but not launched are left out. The conditional picks which counter
    // to increment: a direct attack counts as an arrow if its PlayerColor is Me, otherwise as an
    // enemy shot.
    for (AttackDirect* attack : EnabledInScene<AttackDirect>())
        if (attack->IsLaunched()) ++(attack->PlayerColor == CharacterType::Me ? arrows : enemyShots);
    // Launched projectiles count as enemy shots whatever their owner, and are added to the direct
    // ones above.
    for (AttackProjectile* lob : EnabledInScene<AttackProjectile>())
        if (lob->IsLaunched()) ++enemyShots;
    report["arrowsInFlight"] = arrows;
    report["enemyShotsInFlight"] = enemyShots;
    report["goldOnGround"] = spawner ? spawner->GoldList.size() : 0u;
    report["goldFlying"] = spawner ? spawner->FlyingGoldList().size() : 0u;
}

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
    // Lists the numbers of unlocked lands only, whereas the unlock events below are listed whether
    // unlocked or not, each with its flag.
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
    // These two come from Prefs, not from the controllers' memory, so they show what was last
    // stored.
    report["user"] = StoredJson(UserController::kUserKey);
    report["episodes"] = StoredJson(EpisodeDataController::kEpisodesKey);
    AddPageReport(report);
    AddCombatReport(report);
}

}  // namespace tavrill
