#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"

namespace tavrill {

class MeshRenderer;
class Rigidbody;
class Transform;

// A small chunk of wood, stone or gold the hero carries (8 of each). It pops
// out at the hero when a yield arrives and flies to an unlock site when the
// hero pays.
class ResourceObject : public Component {
public:
    ObjectRef<tavrill::MeshRenderer> MeshRenderer;  // found on the object when unset
    bool IsResourceAnimationPlaying = false;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    void PlayResourceGatherAnimation(Transform* targetTransform);
    void PlayUnlockAnimation(const glm::vec3& targetPosition, Transform* parentTransform);
    void StopResourceGatherAnimation();

private:
    Routine ComeBackAfterPop();
    void SetVisible(bool visible);

    ObjectRef<Rigidbody> _body;
    float _wfsComeback = 0.74f;     // seconds of the pop before the chunk returns
    ObjectRef<GameObject> _target;  // the object whose transform the flight ends at
    bool _shouldComeBack = false;
    float _elapsedTime = 0.0f;
    glm::vec3 _startValue{0.0f};
    float _lerpDuration = 0.2f;
    bool _isPhysicsActive = false;
    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Tween _flight;
    RoutineId _comeBack = 0;
};

}  // namespace tavrill
