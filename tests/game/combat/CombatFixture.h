#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/characters/BasePlayerController.h"
#include "tests/game/support/GameHarness.h"

namespace tavrill {

class AttackDirect;
class AttackProjectile;
class GameObject;

// A bare character for the attacks to start from and to hit: a capsule on
// its side's layer with a model node, and the arrow and lob templates.
class Fighter : public BasePlayerController {
public:
    void Awake() override { AwakeBase(); }
    void OnDestroy() override { DestroyBase(); }
    int GetLayerMask() override { return 0; }
    void HandlePlayerDead() override {}
    void RespawnPlayer() override {}
};

// One damage taken by a character.
struct Hit {
    BasePlayerController* victim;
    float amount;
};

// The real game, headless, with a large ground sphere; the fights happen on
// its +X side, far from the hero and the planet's lands. "Ahead" is +Z and
// "aside" is +Y along the ground there.
class CombatFixture {
public:
    static constexpr float kGroundRadius = 200.0f;

    CombatFixture();
    GameHarness& Game() { return _game; }
    void Step(double seconds) { _game.Step(seconds); }

    static glm::vec3 Ground(float ahead, float aside = 0.0f);
    // A character standing at a ground point, its model facing `facing` along the ground.
    static Fighter& AddFighter(CharacterType side, const glm::vec3& at, const glm::vec3& facing = glm::vec3(0, 0, 1));
    // A wall on the wall layer standing across the ground at a point, facing along +Z.
    static GameObject& AddWall(const glm::vec3& at);
    // The enemies an arrow may ricochet to, as the spawner lists them.
    void SetActiveMobs(const std::vector<Fighter*>& mobs);
    // Attack objects flying now.
    std::vector<AttackDirect*> FlyingArrows() const;
    std::vector<AttackProjectile*> FlyingLobs() const;

    const std::vector<Hit>& Hits() const { return _hits; }

private:
    TempDataDir _dir;
    GameHarness _game;
    std::vector<Hit> _hits;
    Subscription _hitSubscription;
};

}  // namespace tavrill
