/*
 * Poses the archer's separate body parts from the animator's channels. Awake records the rest
 * rotation and position of each part, and LateUpdate rebuilds the pose from those values, so
 * nothing adds up from frame to frame. The body is handled once more at the end, for its lift and
 * its fall.
 */
#include "game/characters/ArcherPose.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"

namespace tavrill {

void ArcherPose::Awake() {
    if (!Animator) Animator = GetComponent<tavrill::Animator>();
    // The parts must still be in their rest pose here, since later poses are measured from it.
    // Unset parts are skipped here and again in PosePart.
    for (int part = 0; part < kPartCount; ++part) {
        if (GameObject* object = PartObject(part)) {
            _restRotation[part] = object->GetTransform().LocalRotation();
            _restPosition[part] = object->GetTransform().LocalPosition();
        }
    }
}

GameObject* ArcherPose::PartObject(int part) const {
    switch (part) {
        case kBody:
            return Body.Get();
        case kHead:
            return Head.Get();
        case kLeftArm:
            return LeftArm.Get();
        case kRightArm:
            return RightArm.Get();
        case kLeftLeg:
            return LeftLeg.Get();
        case kRightLeg:
            return RightLeg.Get();
        default:
            return nullptr;
    }
}

// Animator is used without a test, so the caller has to check it first, as LateUpdate does.
void ArcherPose::PosePart(int part, const char* channel, const glm::vec3& axis) {
    GameObject* object = PartObject(part);
    if (!object) return;
    const float degrees = Animator->GetChannel(channel);
    // The angle is applied on top of the rest rotation, not the current one, so a channel held at
    // 30 degrees stays at 30.
    object->GetTransform().SetLocalRotation(_restRotation[part] * Math::AngleAxis(degrees, axis));
}

void ArcherPose::LateUpdate() {
    if (!Animator) return;
    const glm::vec3 side(1.0f, 0.0f, 0.0f);
    PosePart(kBody, "body", side);
    PosePart(kHead, "head", side);
    PosePart(kLeftArm, "armL", side);
    PosePart(kRightArm, "armR", side);
    PosePart(kLeftLeg, "legL", side);
    PosePart(kRightLeg, "legR", side);
    if (Body) {
        glm::vec3 lifted = _restPosition[kBody];
        lifted.y += Animator->GetChannel("bob");
        Body->GetTransform().SetLocalPosition(lifted);
        // Falling tips the whole figure over its feet.
        const float fall = Animator->GetChannel("fall");
        // This replaces the rotation PosePart gave the body. Lean and fall share one axis, so
        // their degrees simply add: 10 and 80 make 90.
        Body->GetTransform().SetLocalRotation(_restRotation[kBody] *
                                              Math::AngleAxis(Animator->GetChannel("body") + fall, side));
    }
}

}  // namespace tavrill
