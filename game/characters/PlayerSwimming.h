#pragma once

namespace tavrill {

class PlayerController;

// The hero in water: a probe toward the planet centre at most ten times a
// second decides whether there is ground under it; in water the model sinks
// to its swimming height and the speed falls to half within one second.
// Owned by the hero.
class PlayerSwimming {
public:
    explicit PlayerSwimming(PlayerController& hero) : _hero(hero) {}
    PlayerSwimming(const PlayerSwimming&) = delete;
    PlayerSwimming& operator=(const PlayerSwimming&) = delete;

    // When the hero is created: the first probe waits a full interval.
    void Reset();
    // At InitPlayer: the model's land height and the height it sinks to.
    void ComputeSwimHeights();
    // Every frame while playing: the probe, then the model's height and the swim animations.
    void ProbeWater();
    void HandleSwimming();
    // On respawn: back on land at once.
    void RestoreLandHeight();

    // The speed limit of a move this physics step; in water, the slow-down clock advances.
    float SpeedLimitForMove();
    // How fast the hero may move now: the land speed, or the slowing swim speed.
    float CurrentSpeedLimit() const;
    float LocalYUp() const { return _localYUp; }
    float LocalYSwim() const { return _localYSwim; }

private:
    float SwimSpeedLimit() const;

    PlayerController& _hero;
    double _lastSwimCheckTime = 0.0;
    bool _lastSwimState = false;
    float _moveT = 0.0f;  // seconds in water of the current swim, for the slow-down
    float _swimT = 0.0f;  // interpolation clock of the model's sinking or rising
    float _localYUp = 0.0f;
    float _localYSwim = 0.0f;
};

}  // namespace tavrill
