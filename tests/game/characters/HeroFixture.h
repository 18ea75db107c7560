#pragma once
#include <glm/vec3.hpp>

#include "engine/input/Key.h"

#include "tests/game/support/GameHarness.h"

namespace tavrill {

class BaseResource;
class GameObject;
class PlayerController;
class Tree;
class UnlockEvent;
class VirtualJoystick;

// The real game, headless, with the hero standing on a large test ground
// sphere far outside the planet's own lands, so the tests do not depend on
// the level's layout. The joystick is driven with the arrow keys.
class HeroFixture {
public:
    static constexpr float kGroundRadius = 200.0f;

    HeroFixture();
    PlayerController& Hero() const { return *_hero; }
    GameHarness& Game() { return _game; }
    void Step(double seconds) { _game.Step(seconds); }

    // A point on the ground `metres` ahead of the hero along its body's forward.
    glm::vec3 AheadOfHero(float metres) const;
    // A tree standing at a ground point, its trigger volume `radius` wide.
    Tree& PlantTree(const glm::vec3& at, float radius = 1.6f);
    // A node built from a real template ("prefabs/Stone"), standing upright at a ground point.
    BaseResource& PlaceNode(const char* prefab, const glm::vec3& at);
    // Lifted clear of the ground unless `onGround`, whose collider would also trip its trigger.
    UnlockEvent& PlaceUnlockEvent(const glm::vec3& at, int gold, int wood, int stone, bool onGround = false);
    // Holds or lets go of an arrow key (up walks ahead along the body's forward).
    void HoldKey(bool down, Key key = Key::Up);
    static glm::vec3 OnGround(const glm::vec3& direction);

private:
    TempDataDir _dir;
    GameHarness _game;
    PlayerController* _hero = nullptr;
    VirtualJoystick* _joystick = nullptr;
};

}  // namespace tavrill
