#include "game/enemies/MobPose.h"

#include <algorithm>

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
// rest pose the first time the part is seen in a frame. A part's pose is
// worked out whole and set once, so its children are marked moved only once.
void MobPose::LateUpdate() {
    if (!Animator || _rest.size() != Joints.size()) return;
    _posed.clear();
    for (std::size_t i = 0; i < Joints.size(); ++i) {
        const MobPoseJoint& joint = Joints[i];
        GameObject* part = joint.Part.Get();
        if (!part) continue;
        auto pose = std::find_if(_posed.begin(), _posed.end(), [&](const Posed& p) { return p.Part == part; });
        if (pose == _posed.end()) pose = _posed.insert(_posed.end(), {part, _rest[i].Position, _rest[i].Rotation});
        const float value = Animator->GetChannel(joint.Channel);
        if (joint.Lift)
            pose->Position += pose->Rotation * (joint.Axis * value);
        else
            pose->Rotation = glm::normalize(pose->Rotation * Math::AngleAxis(value, joint.Axis));
    }
    for (const Posed& pose : _posed) {
        Transform& t = pose.Part->GetTransform();
        if (t.LocalPosition() != pose.Position || t.LocalRotation() != pose.Rotation)
            t.SetLocalPositionAndRotation(pose.Position, pose.Rotation);
    }
}

}  // namespace tavrill
