#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"

namespace tavrill {

class PlayerController;

// A simple bot for soak runs: every few frames it steers the joystick toward
// the nearest unlock event the hero can finish paying, else toward the
// nearest node that still has resource, and lets go once there so the hero
// pays or gathers. It pushes a virtual gamepad stick, like a player would.
class Autoplay {
public:
    static constexpr int kVirtualPad = 901;
    static constexpr double kThinkInterval = 0.25;  // game seconds
    static constexpr float kArrivedDistance = 1.6f;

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

    Engine& _engine;
    Engine::SystemId _system = 0;
    double _nextThink = 0.0;
};

}  // namespace tavrill
