#pragma once
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class Transform;

// The spinning marker over the enemy the hero targets. One per level, held by
// the spawner. The enemy is any object; it counts as not marked while it is
// gone, dead, or asks for no marker (see MarkedIsShown).
class TargetIndicator : public Component {
public:
    static constexpr float kSpinDegreesPerSecond = 200.0f;
    static constexpr float kLift = 0.2f;  // units above the enemy, outward from the planet

    ObjectRef<GameObject> RendererObject;  // the visible child

    void Update() override;

    // mob: the enemy's root; anchor: its marker node (the enemy's "TargetIndicator" child).
    void SetMobController(GameObject* mob, GameObject* anchor);
    void HideTargetIndicator();
    // Whether the marked enemy still wants the marker (alive, marker allowed);
    // the enemies' layer installs it. Without one a living object is shown.
    std::function<bool(GameObject&)> MarkedIsShown;

    GameObject* MarkedMob() const { return _mobController.Get(); }

private:
    ObjectRef<GameObject> _mobController;
    glm::vec3 _offset{0.0f};
    ObjectRef<GameObject> _mobTransform;
};

}  // namespace tavrill
