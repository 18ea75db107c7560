#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

// A character's current target: an enemy, a resource node, or for enemies the
// hero. A destroyed target reads as none.
class TargetInfo {
public:
    ObjectRef<GameObject> Target;

    void SetTarget(GameObject* target) { Target.Reset(target); }
};

}  // namespace tavrill
