#pragma once
#include <array>
#include "engine/core/ObjectRef.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tavrill {

class Animator;
class GameObject;

// Poses the low-poly archer from its animator's channels each frame: the
// clips key swings in degrees ("armL", "armR", "legL", "legR" about the
// shoulder or hip, "body" leaning forward, "head", "fall" tipping the whole
// model over) and "bob", a lift in model units.
class ArcherPose : public Component {
public:
    ObjectRef<tavrill::Animator> Animator;  // found on this object when unset
    ObjectRef<GameObject> Body;
    ObjectRef<GameObject> Head;
    ObjectRef<GameObject> LeftArm;
    ObjectRef<GameObject> RightArm;
    ObjectRef<GameObject> LeftLeg;
    ObjectRef<GameObject> RightLeg;

    void Awake() override;
    void LateUpdate() override;

private:
    enum Part { kBody, kHead, kLeftArm, kRightArm, kLeftLeg, kRightLeg, kPartCount };
    GameObject* PartObject(int part) const;
    void PosePart(int part, const char* channel, const glm::vec3& axis);

    std::array<glm::quat, kPartCount> _restRotation{};
    std::array<glm::vec3, kPartCount> _restPosition{};
};

}  // namespace tavrill
