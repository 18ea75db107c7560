/*
 * Supplies the component types the asset tests share and registers them by name. Between them the
 * fields cover numbers, text, vectors, an enum, a struct, lists and several forms of reference, so
 * one component can exercise many conversions. Defaults are chosen to be recognisable, because
 * tests tell a skipped field from a set one by its value.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"

namespace tavrill::test {

// The gap between the values makes a mix-up of position and value show: Rock is second in the list
// but has the value 5.
enum class PropKind { Tree = 0, Rock = 5 };

struct Wave {
    int Count = 1;
    float Delay = 0.0f;
};

struct Spinner : Component {
    float Rate = 0.0f;
};

struct Mover : Component {
    float Speed = 1.0f;
    int Lives = 3;
    bool Flying = false;
    std::string Label;
    glm::vec2 Size{0.0f};
    glm::vec3 Offset{0.0f};
    glm::vec4 Tint{1.0f};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat Facing{1.0f, 0.0f, 0.0f, 0.0f};
    PropKind Kind = PropKind::Tree;
    Wave First;
    std::vector<Wave> Waves;
    std::vector<int> Numbers;
    ObjectRef<GameObject> Target;
    // A plain pointer, beside the ObjectRef members, so both ways of holding a reference are
    // covered.
    Mover* Buddy = nullptr;
    ObjectRef<Spinner> Spin;
    std::vector<GameObject*> Drops;
    GameObject* ArrowPrefab = nullptr;
    // Stays at -1 until Awake runs. It is not registered, so a file cannot set it.
    float SpeedSeenInAwake = -1.0f;

    int Health() const { return _health; }
    // Negative values become 0, so a test can tell that a write went through the setter.
    void SetHealth(int health) { _health = health < 0 ? 0 : health; }
    void Awake() override { SpeedSeenInAwake = Speed; }

private:
    int _health = 10;
};

inline void RegisterTestComponents() {
    ComponentRegistry::RegisterEnum<PropKind>({{"Tree", PropKind::Tree}, {"Rock", PropKind::Rock}});
    ComponentRegistry::RegisterStruct<Wave>("Wave").Field("count", &Wave::Count).Field("delay", &Wave::Delay);
    ComponentRegistry::Register<Spinner>("Spinner").Field("rate", &Spinner::Rate);
    // AtLeast applies to the field named just before it, here lives, size and numbers. Health is a
    // property because its member is private and has to go through its setter.
    ComponentRegistry::Register<Mover>("Mover")
        .Field("speed", &Mover::Speed)
        .Field("lives", &Mover::Lives)
        .AtLeast(0)
        .Field("flying", &Mover::Flying)
        .Field("label", &Mover::Label)
        .Field("size", &Mover::Size)
        .AtLeast(0)
        .Field("offset", &Mover::Offset)
        .Field("tint", &Mover::Tint)
        .Field("facing", &Mover::Facing)
        .Field("kind", &Mover::Kind)
        .Field("first", &Mover::First)
        .Field("waves", &Mover::Waves)
        .Field("numbers", &Mover::Numbers)
        .AtLeast(0)
        .Field("target", &Mover::Target)
        .Field("buddy", &Mover::Buddy)
        .Field("spin", &Mover::Spin)
        .Field("drops", &Mover::Drops)
        .Field("arrowPrefab", &Mover::ArrowPrefab)
        .Property("health", &Mover::Health, &Mover::SetHealth);
}

}  // namespace tavrill::test
