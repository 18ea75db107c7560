#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"

namespace tavrill {

class PlayerController;

// A simple bot for soak runs: every few frames it steers the joystick toward
// the nearest unlock event the hero can finish paying, else toward the
// nearest node that still has resource, and lets go once there so the hero
// pays or gathers. It pushes a virtual gamepad stick, like a player would.
// A target it cannot get closer to for a few seconds (a wall, a cliff) is
// left alone for a while.
class Autoplay {
public:
    static constexpr int kVirtualPad = 901;
    static constexpr double kThinkInterval = 0.25;  // game seconds
    static constexpr float kArrivedDistance = 0.5f;
    static constexpr double kStuckSeconds = 3.0;    // steering this long without closing in...
    static constexpr double kAvoidSeconds = 30.0;   // ...skips that target for this long

    explicit Autoplay(Engine& engine);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // The stick for a hero at `hero` heading for `target`: the direction in
    // the hero's body frame (x right, y forward on the stick), zero when arrived.
    static glm::vec2 StickToward(const PlayerController& hero, const glm::vec3& target);

private:
    void Think();
    bool PickTarget(const PlayerController& hero, glm::vec3& target) const;
    bool IsAvoided(const glm::vec3& target) const;
    void WatchProgress(const glm::vec3& target, float distance);

    struct Avoided {
        glm::vec3 target;
        double until;
    };
    std::vector<Avoided> _avoided;
    glm::vec3 _watchedTarget{0.0f};
    float _bestDistance = 0.0f;
    double _closingSince = 0.0;

    Engine& _engine;
    Engine::SystemId _system = 0;
    double _nextThink = 0.0;
};

}  // namespace tavrill
