/*
 * Runs a single arena as a test level, with a chosen set of enemies and the hero placed in front
 * of them. Arm() stores the options and the level path, and Init() later reads those options,
 * fills the arena's MobInfos and spawns the hero. The fight starts when the game first enters
 * Playing, and the gate opens again some time after the arena's dungeon is finished.
 */
#include "game/testbed/ArenaTestbed.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/PlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/PrefabManager.h"
#include "game/world/ArenaGround.h"
#include "game/world/Dungeon.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {
// The plastic numbers' fractions: a two-dimensional sequence that fills a
// rectangle evenly however many of its points are taken.
constexpr double kSpreadA = 0.7548776662466927;
constexpr double kSpreadB = 0.5698402909980532;
constexpr int kCandidatesPerMob = 8;  // places tried per enemy before the band counts as full
}  // namespace

// Has to run before Init(), which reads the stored options; the path is handed to LevelController.
void ArenaTestbed::Arm(ArenaTestbedOptions options, std::string levelPath) {
    _armed = std::move(options);
    LevelController::TestbedLevel = std::move(levelPath);
}

// Undoes both halves of Arm(), the options and the level path.
void ArenaTestbed::Disarm() {
    _armed.reset();
    LevelController::TestbedLevel.clear();
}

std::vector<MobName> ArenaTestbed::KnownMobs() {
    std::vector<MobName> known;
    const PrefabManager* prefabs = PrefabManager::Instance.Get();
    const EnumInfo* names = ComponentRegistry::FindEnum(typeid(MobName));
    if (!prefabs || !names) return known;
    // Every kind with a template, bosses included: any of them can be put in an arena to be watched.
    for (int value : names->Values)
        if (prefabs->GetMobPrefab(static_cast<MobName>(value))) known.push_back(static_cast<MobName>(value));
    return known;
}

// Gives nullopt both for a name the enum does not have and when the enum is not registered at all.
std::optional<MobName> ArenaTestbed::ParseMobName(const std::string& text) {
    const EnumInfo* names = ComponentRegistry::FindEnum(typeid(MobName));
    if (!names) return std::nullopt;
    const int* value = names->ValueOf(text);
    return value ? std::optional<MobName>(static_cast<MobName>(*value)) : std::nullopt;
}

void ArenaTestbed::Awake() {
    BaseEpisode::Awake();
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); }));
    // The event carries a dungeon number, and only the one belonging to this arena counts.
    _subscriptions.push_back(Dungeon::DungeonFinished.Subscribe([this](int, int no) {
        if (Arena && no == Arena->DungeonNo) OnArenaFinished();
    }));
}

void ArenaTestbed::OnDestroy() { _subscriptions.clear(); }

void ArenaTestbed::Init() {
    if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
    if (!Arena || !_spawnManager) {
        Log::Error("ArenaTestbed: no arena or spawner to start the hero in");
        return;
    }
    // Without a preceding Arm() the default options apply. Enemies are set up before the hero is
    // spawned.
    PlaceMobs(_armed.value_or(ArenaTestbedOptions{}));
    glm::vec3 at = Arena->GetTransform().Position();
    if (Ground) {
        const glm::vec3 local = Ground->FloorPoint(PlayerBearing, PlayerDistance);
        // Raised along the direction from the ground's origin to the point, not along a fixed up
        // axis, and only then converted to world space.
        at = Ground->GetTransform().TransformPoint(local + glm::normalize(local) * kStandHeight);
    } else if (Arena->PlayerSpawnPoint) {
        at = Arena->PlayerSpawnPoint->GetTransform().Position();
    }
    _spawnManager->SpawnPlayer(at, WorldSize);
}

// Turns index k into a repeatable spot in the spawn band, with no random state. For k = 0 both
// fractions are 0.5, which gives the middle bearing; for k = 1 they are about 0.255 and 0.070, so
// the bearing lies 0.43 of SpawnSpread below the middle.
glm::vec3 ArenaTestbed::Placement(int k) const {
    const double a = std::fmod(0.5 + kSpreadA * k, 1.0), b = std::fmod(0.5 + kSpreadB * k, 1.0);
    const float near2 = SpawnNearest * SpawnNearest, far2 = SpawnFarthest * SpawnFarthest;
    // Interpolates squared radii because area grows with the square; a linear mix would crowd the
    // inner edge. With a band from 3 to 5, a = 0.5 gives sqrt(9 + 8), about 4.12, not 4.
    const float distance = std::sqrt(near2 + static_cast<float>(a) * (far2 - near2));  // even over the area
    const float bearing = SpawnBearing + (static_cast<float>(b) - 0.5f) * SpawnSpread;
    return Ground ? Ground->FloorPoint(bearing, distance) : glm::vec3(0.0f);
}

// Compares the distance between centres with the obstacle's radius plus the clearance. With radius
// 2 and clearance 1, a point at 2.9 is refused and one at exactly 3 is accepted.
bool ArenaTestbed::IsClearOfObstacles(const glm::vec3& local) const {
    if (!Ground) return true;
    for (const ArenaObstacle& o : Ground->Obstacles)
        if (glm::distance(local, Ground->FloorPoint(o.Bearing, o.Distance)) < o.Radius + SpawnClearance) return false;
    return true;
}

// Each enemy gets a spawn point of its own under the arena, and the arena a
// `MobInfo` for it, so the spawner places them as it places any arena's.
void ArenaTestbed::PlaceMobs(const ArenaTestbedOptions& options) {
    // Cleared before the early return, so empty options leave the arena without enemies, not with
    // those from the level.
    Arena->MobInfos.clear();
    const PrefabManager* prefabs = PrefabManager::Instance.Get();
    if (!prefabs || options.Mobs.empty()) return;
    Transform& parent = Ground ? Ground->GetTransform() : Arena->GetTransform();
    const int count = std::clamp(options.MobCount, 0, kMaxMobCount);
    // k counts candidates and the list size counts enemies placed. Asking for 5 allows 40
    // candidates, so a crowded band ends the loop with fewer enemies instead of running forever.
    for (int k = 0; static_cast<int>(Arena->MobInfos.size()) < count && k < count * kCandidatesPerMob; ++k) {
        const glm::vec3 local = Placement(k);
        if (!IsClearOfObstacles(local)) continue;
        // Indexed by enemies placed, not by k, so a refused spot does not skip a kind: two kinds
        // and five enemies give first, second, first, second, first.
        const MobName mob = options.Mobs[Arena->MobInfos.size() % options.Mobs.size()];
        GameObject* point = GameObject::Create("ArenaMobPoint" + std::to_string(Arena->MobInfos.size() + 1));
        point->GetTransform().SetParent(&parent, false);
        // Set after the parent, because the position is in the parent's local space.
        point->GetTransform().SetLocalPosition(local + glm::normalize(local) * kStandHeight);
        MobInfo info;
        info.Prefab = prefabs->GetMobPrefab(mob);
        info.SpawnPoint = point;
        info.Name = mob;
        info.Power = Power;
        Arena->MobInfos.push_back(info);
    }
    if (static_cast<int>(Arena->MobInfos.size()) < count)
        Log::Warning("ArenaTestbed: room for ", Arena->MobInfos.size(), " of ", count, " enemies");
}

void ArenaTestbed::OnStateChanged(GameState state) {
    // _started limits this to the first time Playing is entered; coming back to it later does not
    // restart the fight.
    if (state != GameState::Playing || _started || !Arena) return;
    _started = true;
    Arena->CloseGate();
    Arena->StartDungeon();
}

void ArenaTestbed::OnArenaFinished() {
    StartRoutine(OpenGateLater());
    if (_spawnManager && _spawnManager->InstantiatedPlayer) _spawnManager->InstantiatedPlayer->HealPlayer(0.1f);
}

Routine ArenaTestbed::OpenGateLater() {
    co_await WaitForSeconds{OpenGateDelay};
    // Checked again because the arena may have gone away during the wait.
    if (Arena) Arena->OpenGate();
}

}  // namespace tavrill
