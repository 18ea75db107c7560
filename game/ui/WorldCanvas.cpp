/*
 * Keeps a list that ties each character to a pooled health bar and to the subscriptions that keep
 * the bar up to date. Game state events create the hero's bar and show or hide all bars, dungeon
 * and wave starts add bars for the active mobs, and deaths or a cleared field send bars back to
 * the pool. CreateHPBar is the one place that adds entries, and it looks for an existing one
 * first, so repeated start events are harmless to characters that already have a live bar.
 */
#include "game/ui/WorldCanvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/BasePlayerController.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/economy/BuildingSkill.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/ui/HPBarComponent.h"
#include "game/world/BaseEpisode.h"
#include "game/world/CreativeDungeon.h"
#include "game/world/CreativeUnlockDungeon.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonGold.h"
#include "game/world/DungeonWave.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {
// A bar going with its scene is not parked.
void ReturnToPool(HPBarComponent* bar) {
    if (bar && !bar->GetGameObject()->IsDestroying()) ObjectPool::Current().Despawn(bar->GetGameObject());
}
}  // namespace

void WorldCanvas::Awake() {
    // The first canvas to wake claims Instance; a later one leaves it alone while it is set.
    if (!Instance) Instance = this;
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _creativeController = registry->CreativeController;
    auto& s = _subscriptions;
    s.push_back(GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); }));
    // Each kind of dungeon announces its start through its own event, and they all lead to the
    // same scan of the active mobs.
    s.push_back(Dungeon::DungeonStarted.Subscribe([this](int, int) { CreateMobsHpBars(); }));
    s.push_back(DungeonWave::DungeonWaveStarted.Subscribe([this](int, int, int, int, float) { CreateMobsHpBars(); }));
    s.push_back(DungeonGold::DungeonGoldWaveStart.Subscribe([this](int) { CreateMobsHpBars(); }));
    s.push_back(CreativeDungeon::DungeonStarted.Subscribe([this](CreativeDungeon*) { CreateMobsHpBars(); }));
    s.push_back(
        CreativeUnlockDungeon::DungeonStarted.Subscribe([this](CreativeUnlockDungeon*) { CreateMobsHpBars(); }));
    s.push_back(SpawnManager::PlayerDead.Subscribe([this] { RemoveMobBars(); }));
    s.push_back(SpawnManager::MobsCleared.Subscribe([this] { RemoveMobBars(); }));
    s.push_back(BuildingSkill::PlayerLevelGained.Subscribe([this](OfferType, int) {
        if (Entry* hero = Find(Hero())) hero->Bar->UpdateHealth();
    }));
}

void WorldCanvas::Start() {
    GameController* game = GameController::Instance.Get();
    if (!game) return;
    // References that were already set are kept; only empty ones are taken from the game
    // controller.
    if (!CameraController) CameraController = game->CameraController();
    if (!PlayerSpawnManager) PlayerSpawnManager = game->SpawnManager();
}

void WorldCanvas::OnDestroy() {
    // The event subscriptions go first, so no event can add a bar while the list is being emptied.
    _subscriptions.clear();
    ResetHPBars();
}

void WorldCanvas::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::Loaded:
            // The hero's bar is made on load and gets its visibility when Playing runs ShowAll.
            CreatePlayersHpBar();
            break;
        case GameState::Playing:
            ShowAll();
            break;
        case GameState::Paused:
        case GameState::Win:
        case GameState::Fail:
            HideAll();
            break;
        // Other states leave the bars as they are.
        default:
            break;
    }
}

BasePlayerController* WorldCanvas::Hero() const {
    const SpawnManager* spawner = PlayerSpawnManager.Get();
    // Covers calls made before Start has filled PlayerSpawnManager, such as an early Loaded event.
    if (!spawner)
        if (GameController* game = GameController::Instance.Get()) spawner = game->SpawnManager();
    return spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
}

float WorldCanvas::WorldSize() const {
    GameController* game = GameController::Instance.Get();
    LevelController* level = game ? game->LevelController() : nullptr;
    // The fallback of 2 makes CreateHPBar's factor of WorldSize * 0.5 equal to 1, so the
    // template's scale is kept. A world size of 3 would give bars 1.5 times as large.
    return level && level->CurrentEpisode ? level->CurrentEpisode->WorldSize : 2.0f;
}

void WorldCanvas::CreatePlayersHpBar() {
    if (BasePlayerController* hero = Hero()) CreateHPBar(hero, HPBarPlayerPrefab.Get());
}

void WorldCanvas::CreateMobsHpBars() {
    if (SpawnManager* spawner = PlayerSpawnManager.Get())
        for (auto& mob : spawner->ActiveMobList)
            if (BasePlayerController* m = mob.Get()) CreateHPBar(m, HPBarPrefab.Get());
    // New bars need their visibility set, and this applies the creative settings to them along
    // with the older ones.
    ShowAll();
}

HPBarComponent* WorldCanvas::CreateHPBar(BasePlayerController* player, GameObject* prefab) {
    if (Entry* entry = Find(player)) {
        // A character that already has a bar is only bound again. Its handlers stay in place, as a
        // second Subscribe would refresh the bar twice for each hit.
        entry->Bar->InitHPComponent(CameraController.Get(), player);
        return entry->Bar.Get();
    }
    // Checked on the prefab before spawning, so a template without the component takes nothing
    // from the pool.
    if (!prefab || !prefab->GetComponent<HPBarComponent>()) return nullptr;
    GameObject* object = ObjectPool::Current().Spawn(*prefab, &GetTransform());
    // The pool gives every bar its template's scale back, so recycled bars never grow.
    object->GetTransform().SetLocalScale(object->GetTransform().LocalScale() * (WorldSize() * 0.5f));
    HPBarComponent* bar = object->GetComponent<HPBarComponent>();
    bar->InitHPComponent(CameraController.Get(), player);
    // This reference is good only until _hpBarDict next grows or shrinks, so it is used at once
    // and not stored.
    Entry& entry = _hpBarDict.emplace_back(Entry{player, bar, {}});
    Subscribe(entry);
    return bar;
}

void WorldCanvas::Subscribe(Entry& entry) {
    BasePlayerController* player = entry.Player.Get();
    HPBarComponent* bar = entry.Bar.Get();
    auto& h = entry.Handlers;
    h.push_back(player->PlayerDead.Subscribe([this](BasePlayerController* dead, BasePlayerController*) {
        // Only enemies lose their bar on death. The hero's entry stays, so the respawn handler
        // below can still reach its bar.
        if (dead && dead->PlayerInfo.CharacterType == CharacterType::Enemy) RemoveBar(dead);
    }));
    // The handlers capture the bar's reference and not the Entry, because entries move when the
    // vector grows or an earlier one is erased. A bar that is gone is skipped.
    ObjectRef<HPBarComponent> barRef(bar);
    h.push_back(player->PlayerAttacked.Subscribe([barRef](BasePlayerController*, float, AttackType) {
        if (HPBarComponent* b = barRef.Get()) b->UpdateHealth();
    }));
    h.push_back(player->PlayerHealed.Subscribe([barRef](BasePlayerController*) {
        if (HPBarComponent* b = barRef.Get()) b->UpdateHealth();
    }));
    h.push_back(player->PlayerRespawnedEvent.Subscribe([barRef](BasePlayerController*) {
        if (HPBarComponent* b = barRef.Get()) b->Respawned();
    }));
}

WorldCanvas::Entry* WorldCanvas::Find(const BasePlayerController* player) {
    if (!player) return nullptr;
    // An entry whose bar is gone doesn't count as found, so callers may use entry->Bar without a
    // check, and CreateHPBar makes a new bar for that character.
    for (Entry& entry : _hpBarDict)
        if (entry.Player == player && entry.Bar) return &entry;
    return nullptr;
}

HPBarComponent* WorldCanvas::FindHPBar(const BasePlayerController* player) const {
    // Find changes nothing itself; the cast only lets this const method share its lookup.
    Entry* entry = const_cast<WorldCanvas*>(this)->Find(player);
    return entry ? entry->Bar.Get() : nullptr;
}

void WorldCanvas::ShowAll() {
    CreativeController* creative = _creativeController.Get();
    for (Entry& entry : _hpBarDict) {
        HPBarComponent* bar = entry.Bar.Get();
        if (!bar) continue;
        const bool hero = bar->IsPlayerHPBar();
        // Without a creative controller all bars are shown; with one, the hero's bar and the mobs'
        // bars follow separate settings.
        bar->Show(!creative || (hero ? creative->ShowPlayerHealthBar() : creative->ShowMobHealthBars()));
    }
}

void WorldCanvas::HideAll() {
    for (Entry& entry : _hpBarDict)
        if (HPBarComponent* bar = entry.Bar.Get()) bar->Hide();
}

void WorldCanvas::ShowHPBar(BasePlayerController* player) {
    // Shows the bar whatever the creative settings say, unlike ShowAll.
    if (Entry* entry = Find(player)) entry->Bar->Show(true);
}

void WorldCanvas::HideHPBar(BasePlayerController* player) {
    if (Entry* entry = Find(player)) entry->Bar->Hide();
}

void WorldCanvas::RemoveBar(BasePlayerController* player) {
    auto it =
        std::find_if(_hpBarDict.begin(), _hpBarDict.end(), [player](const Entry& e) { return e.Player == player; });
    if (it == _hpBarDict.end()) return;
    // The bar goes back before the erase, which destroys the entry's reference to it together with
    // its handlers.
    ReturnToPool(it->Bar.Get());
    _hpBarDict.erase(it);
}

// Every bar but the hero's goes back to the pool.
void WorldCanvas::RemoveMobBars() {
    const BasePlayerController* hero = Hero();
    // Walks backwards so that erasing never skips an entry: erase returns the position after the
    // removed one, and the next step moves down from there. With [hero, A, B], B goes, then A, and
    // the hero stays. If no hero is found, all entries are removed.
    for (auto it = _hpBarDict.end(); it != _hpBarDict.begin();) {
        --it;
        if (hero && it->Player == hero) continue;
        ReturnToPool(it->Bar.Get());
        it = _hpBarDict.erase(it);
    }
}

void WorldCanvas::ResetHPBars() {
    for (Entry& entry : _hpBarDict) ReturnToPool(entry.Bar.Get());
    _hpBarDict.clear();
}

}  // namespace tavrill
