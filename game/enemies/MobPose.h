#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class Animator;
class GameObject;

// One moving part of a model: the animator channel that drives it, about (or,
// lifting, along) an axis of the part's own space.
struct MobPoseJoint {
    ObjectRef<GameObject> Part;
    std::string Channel;
    glm::vec3 Axis{1.0f, 0.0f, 0.0f};
    bool Lift = false;  // the channel moves the part along Axis (model units) instead of turning it (degrees)
};

// Poses a low-poly enemy model from its animator's channels each frame, so a
// kind's whole look and motion live in its template and clip table.
class MobPose : public Component {
public:
    ObjectRef<tavrill::Animator> Animator;  // found on this object when unset
    std::vector<MobPoseJoint> Joints;

    void Awake() override;
    void LateUpdate() override;

private:
    struct Rest {
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Posed {
        GameObject* Part;  // held for this frame only
        glm::vec3 Position;
        glm::quat Rotation;
    };
    std::vector<Rest> _rest;
    std::vector<Posed> _posed;  // reused every frame
};

}  // namespace tavrill
