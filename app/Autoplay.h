#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "game/economy/Cost.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class PlayerController;

// A simple bot for soak runs, pushing a virtual gamepad stick like a player.
// Every quarter second it decides:
//  1. Pay: the nearest open unlock event whose remaining price the hero's
//     stock covers is the target; the hero pays it by standing in it.
//  2. Else gather: the kind of resource the cheapest open event (least still
//     owed) lacks most, counted in hits (a gold hit yields a tenth of a wood
//     hit); the nearest node of that kind with resource is the target, any
//     node when none of that kind is left.
//  3. While the hero gathers the wanted kind, the stick is let go so it
//     stands and swings; gathering another kind, it walks on to the target.
//  4. A target the hero makes no progress on for kStuckSeconds (it neither
//     closes in, nor gathers, nor pays: a cliff, the sea, a spot its trigger
//     misses) is skipped for kAvoidSeconds.
class Autoplay {
public:
    static constexpr int kVirtualPad = 901;
    static constexpr double kThinkInterval = 0.25;  // game seconds
    static constexpr float kArrivedDistance = 0.5f;
    static constexpr double kStuckSeconds = 3.0;
    static constexpr double kAvoidSeconds = 30.0;

    explicit Autoplay(Engine& engine);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // The stick for a hero at `hero` heading for `target`: the direction in
    // the hero's body frame (x right, y forward on the stick), zero when arrived.
    static glm::vec2 StickToward(const PlayerController& hero, const glm::vec3& target);
    // The kind the cheapest open event lacks most, in hits, for this stock; none when nothing is lacking.
    static std::optional<ResourceType> WantedResource(const Cost& stock);

private:
    struct Target {
        glm::vec3 point{0.0f};
        bool isEvent = false;
    };
    void Think();
    std::optional<Target> PickTarget(const PlayerController& hero) const;
    bool IsAvoided(const glm::vec3& point) const;
    // True while the hero makes progress on `point`; false once it is given up.
    bool WatchProgress(const PlayerController& hero, const glm::vec3& point);

    struct Avoided {
        glm::vec3 point;
        double until;
    };
    std::vector<Avoided> _avoided;
    glm::vec3 _watched{0.0f};
    float _bestDistance = 0.0f;
    int _lastStockTotal = 0;
    double _progressAt = 0.0;

    Engine& _engine;
    Engine::SystemId _system = 0;
    double _nextThink = 0.0;
};

}  // namespace tavrill
