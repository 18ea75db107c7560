/*
 * Runs the chunk's two motions, which share one transform and one playing flag. In the gather pop,
 * PlayResourceGatherAnimation launches the body, FixedUpdate pulls it back down, ComeBackAfterPop
 * freezes it after a wait, and Update glides it to the target and hides it. The unlock flight is a
 * tween sequence instead, and it stops a running pop first so that physics and the glide do not
 * fight the tweens.
 */
#include "game/economy/ResourceObject.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Sequence.h"
#include "game/world/GravityAttractor.h"

namespace tavrill {

namespace {
constexpr float kPopSpeed = 15.8f;
constexpr float kPopSpin = 50.0f;
constexpr float kPopPull = 25.3f;
}  // namespace

void ResourceObject::Awake() {
    _body = GetComponent<Rigidbody>();
    if (!MeshRenderer) MeshRenderer = GetComponent<tavrill::MeshRenderer>();
    // Outside a pop the body is kinematic, so forces leave the carried chunk alone.
    if (_body) _body->SetKinematic(true);
    SetVisible(false);
    _initialRotation = GetTransform().LocalRotation();
}

// The flight's completion callback captures this, so the sequence has to end with the chunk.
void ResourceObject::OnDestroy() { _flight.Kill(); }

void ResourceObject::SetVisible(bool visible) {
    if (MeshRenderer) MeshRenderer->SetEnabled(visible);
}

void ResourceObject::PlayResourceGatherAnimation(Transform* targetTransform) {
    if (!targetTransform) return;
    IsResourceAnimationPlaying = true;
    Transform& t = GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetParent(targetTransform, true);
    if (_body) _body->SetKinematic(false);
    SetVisible(true);
    _target = targetTransform->GetGameObject();
    float r1 = Random::Range(-0.25f, 0.25f);
    float r2 = Random::Range(-0.25f, 0.25f);
    glm::vec3 v = r1 * targetTransform->Right() + targetTransform->Up() + r2 * targetTransform->Forward();
    if (_body) {
        _body->AddForce(v * kPopSpeed, ForceMode::VelocityChange);
        _body->SetAngularVelocity(_body->AngularVelocity() + t.TransformDirection(v * kPopSpin));
    }
    _isPhysicsActive = true;
    // An earlier pop's timer would otherwise cut this pop short.
    StopRoutine(_comeBack);
    _comeBack = StartRoutine(ComeBackAfterPop());
}

Routine ResourceObject::ComeBackAfterPop() {
    co_await WaitForSeconds{_wfsComeback};
    _shouldComeBack = true;
    _elapsedTime = 0.0f;
    // The glide starts where physics left the chunk, so the position is read only after the wait.
    _startValue = GetTransform().Position();
    if (_body) _body->SetKinematic(true);
    _isPhysicsActive = false;
}

void ResourceObject::FixedUpdate() {
    if (!_isPhysicsActive || !_body) return;
    GravityAttractor* planet = GravityAttractor::Instance.Get();
    glm::vec3 centre = planet ? planet->Centre() : glm::vec3(0.0f);
    glm::vec3 d = GetTransform().Position() - centre;
    // The length check keeps normalize from dividing by zero at the centre itself.
    if (glm::dot(d, d) > 1e-8f) _body->AddForce(-kPopPull * glm::normalize(d), ForceMode::Acceleration);
}

void ResourceObject::Update() {
    if (!_shouldComeBack) return;
    float t = _elapsedTime / _lerpDuration;
    // If the target is gone, the chunk stays at its start point but the glide still runs out, so
    // the flags get cleared.
    glm::vec3 target = _target ? _target->GetTransform().Position() : _startValue;
    // Squaring makes the glide speed up: 0.1 s into 0.2 s gives t 0.5 and eased 0.25, a quarter of
    // the way.
    float eased = t * t;
    GetTransform().SetPosition(_startValue + (target - _startValue) * std::min(eased, 1.0f));
    if (eased >= 1.0f) {
        Log::Info("Lerp animation ended ", GetGameObject()->Name());
        _shouldComeBack = false;
        SetVisible(false);
        IsResourceAnimationPlaying = false;
    }
    _elapsedTime += Time::DeltaTime();
}

void ResourceObject::StopResourceGatherAnimation() {
    _flight.Kill();
    StopRoutine(_comeBack);
    if (_body) {
        _body->SetKinematic(true);
        _body->SetVelocity(glm::vec3(0.0f));
        _body->SetAngularVelocity(glm::vec3(0.0f));
    }
    _shouldComeBack = false;
    IsResourceAnimationPlaying = false;
    _isPhysicsActive = false;
    GetTransform().SetLocalPositionAndRotation(glm::vec3(0.0f), _initialRotation);
}

void ResourceObject::PlayUnlockAnimation(const glm::vec3& targetPosition, Transform* parentTransform) {
    StopResourceGatherAnimation();
    IsResourceAnimationPlaying = true;
    glm::vec3 r(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    Transform& t = GetTransform();
    t.SetParent(nullptr, true);
    SetVisible(true);
    t.SetPosition(t.Position() + r);
    Sequence flight = Sequence::Create();
    // The two blendable moves add up, so at 0.6 s the chunk is at targetPosition - r plus 8 along
    // its starting up axis; the last move closes that gap and lands it on the target.
    flight.Insert(0.0f, Tween::Rotate(t, r * 300.0f, 0.8f).SetEase(Ease::Linear))
        .Insert(0.0f, Tween::BlendableMoveBy(t, (targetPosition - r) - t.Position(), 0.6f).SetEase(Ease::OutSine))
        .Insert(0.0f, Tween::BlendableMoveBy(t, 8.0f * t.Up(), 0.4f).SetEase(Ease::OutSine))
        .Insert(0.6f, Tween::Move(t, targetPosition, 0.2f).SetEase(Ease::Linear));
    ObjectRef<GameObject> parent = parentTransform ? parentTransform->GetGameObject() : nullptr;
    flight.OnComplete([this, parent] {
        SetVisible(false);
        // With no parent the chunk stays a root, and the zero local position below is then the
        // world origin.
        if (parent) GetTransform().SetParent(&parent->GetTransform(), false);
        GetTransform().SetLocalPosition(glm::vec3(0.0f));
        IsResourceAnimationPlaying = false;
    });
    _flight = flight;
}

}  // namespace tavrill
