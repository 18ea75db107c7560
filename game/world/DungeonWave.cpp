/*
 * Steps through WaveInfos by one index that points at the next wave. The start gate's event calls
 * StartDungeon, and StartNewWave then spawns a wave and advances the index. From there either the
 * timer in Update or EndDungeon, called for a cleared wave, brings the next one; when none is
 * left, EndDungeon raises the finish events once. ResetDungeon makes the arena ready to be started
 * again.
 */
#include "game/world/DungeonWave.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/flow/GameController.h"
#include "game/world/DungeonGate.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void DungeonWave::Awake() {
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); }));
    if (DungeonGateStart)
        _subscriptions.push_back(DungeonGateStart->DungeonGateEvent.Subscribe([this] { StartDungeon(); }));
    _canStartNewWave = false;
    // An arena made while the level already plays (a test bed, a late spawn) runs its timers at once.
    GameController* game = GameController::Instance.Get();
    _playing = game && game->CurrentState() == GameState::Playing;
}

void DungeonWave::OnDestroy() {
    _subscriptions.clear();
    BaseDungeon::OnDestroy();
}

void DungeonWave::OnStateChanged(GameState state) {
    if (state == GameState::Loaded) GenerateGraph();
    if (state == GameState::Playing) _playing = true;
    if (state == GameState::Paused) _playing = false;
}

SpawnManager* DungeonWave::Spawner() {
    if (!_spawnManager)
        if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
    return _spawnManager.Get();
}

void DungeonWave::StartDungeon() {
    Log::Warning("Start Wave Dungeon");
    // EndDungeon leaves this flag set, so a finished arena also ignores its start gate until
    // ResetDungeon clears it.
    if (IsDungeonStarted) return;
    CurrentWaveIndex = 0;
    Spawner();
    StartNewWave();
}

void DungeonWave::StartNewWave() {
    if (CurrentWaveIndex >= WaveCount()) {
        _canStartNewWave = false;
        return;
    }
    _canStartNewWave = true;
    _waveElapsedTime = 0.0f;
    IsDungeonFinished = false;
    IsDungeonStarted = true;
    SpawnManager* spawner = Spawner();
    if (spawner) spawner->SpawnWaveMobs(this);
    DungeonWaveStarted.Raise(DungeonEpisodeNo, DungeonNo, CurrentWaveIndex, WaveCount(),
                             WaveInfos[CurrentWaveIndex].WaveTime);
    // Advanced after the spawn and the event, so both see the index of the wave being started, and
    // before the check below, since EndDungeon may call StartNewWave again and must get the next
    // index. Those nested calls end at WaveCount.
    CurrentWaveIndex += 1;
    // A wave that placed nobody counts as cleared, so the arena cannot wait forever.
    if (spawner && spawner->ActiveMobList.empty()) EndDungeon();
}

void DungeonWave::Update() {
    // With 3 waves the index is 3 once the last one has started: the timer stops, and that wave
    // ends only through EndDungeon.
    if (!_playing || !_canStartNewWave || CurrentWaveIndex >= WaveCount()) return;
    _waveElapsedTime += Time::DeltaTime();
    const float limit = WaveInfos[CurrentWaveIndex].WaveTime;
    DungeonWaveTimeElapsed.Raise(_waveElapsedTime, limit);
    if (_waveElapsedTime > limit) StartNewWave();
}

bool DungeonWave::EndDungeon() {
    if (CurrentWaveIndex < WaveCount()) {
        StartNewWave();
        return true;
    }
    if (IsDungeonFinished) return true;  // the last wave finishes the arena once
    IsDungeonFinished = true;
    IsDungeonStarted = true;
    _canStartNewWave = false;
    Log::Info("Dungeon End Dungeon");
    DungeonFinished.Raise(DungeonEpisodeNo, DungeonNo);
    DungeonWaveFinished.Raise(DungeonEpisodeNo, DungeonNo);
    return true;
}

void DungeonWave::OpenGate() {
    // Only the end gate opens here, while CloseGate shuts both.
    if (DungeonGateEnd) DungeonGateEnd->OpenGate();
}

void DungeonWave::CloseGate() {
    if (DungeonGateStart) DungeonGateStart->CloseGate();
    if (DungeonGateEnd) DungeonGateEnd->CloseGate();
}

void DungeonWave::ResetDungeon() {
    IsDungeonStarted = false;
    IsDungeonFinished = false;
    _waveElapsedTime = 0.0f;
    CurrentWaveIndex = 0;
    _canStartNewWave = false;
}

}  // namespace tavrill
