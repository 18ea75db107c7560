#include "game/enemies/MobPose.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"

namespace tavrill {

void MobPose::Awake() {
    if (!Animator) Animator = GetComponent<tavrill::Animator>();
    _rest.assign(Joints.size(), Rest{});
    for (std::size_t i = 0; i < Joints.size(); ++i)
        if (GameObject* part = Joints[i].Part.Get())
            _rest[i] = Rest{part->GetTransform().LocalPosition(), part->GetTransform().LocalRotation()};
}

// Several joints may drive one part (a lift and a turn): each starts from the
// rest pose the first time the part is seen in a frame.
void MobPose::LateUpdate() {
    if (!Animator || _rest.size() != Joints.size()) return;
    std::vector<const GameObject*>& posed = _posed;
    posed.clear();
    for (std::size_t i = 0; i < Joints.size(); ++i) {
        const MobPoseJoint& joint = Joints[i];
        GameObject* part = joint.Part.Get();
        if (!part) continue;
        Transform& t = part->GetTransform();
        bool first = true;
        for (const GameObject* seen : posed) first = first && seen != part;
        if (first) {
            t.SetLocalPosition(_rest[i].Position);
            t.SetLocalRotation(_rest[i].Rotation);
            posed.push_back(part);
        }
        const float value = Animator->GetChannel(joint.Channel);
        if (joint.Lift)
            t.SetLocalPosition(t.LocalPosition() + t.LocalRotation() * (joint.Axis * value));
        else
            t.SetLocalRotation(t.LocalRotation() * Math::AngleAxis(value, joint.Axis));
    }
}

}  // namespace tavrill
