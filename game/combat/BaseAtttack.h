#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/pool/Poolable.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class Collider;
class CreativeController;
class GameObject;
class MeshRenderer;
class ParticleBurst;
class Rigidbody;
class TrailRenderer;

// What every attack object shares: it stands still while the game is paused
// and flies on at the same velocity after, keeps its trail, and goes back to
// the pool when it is done.
class BaseAtttack : public Component, public Poolable {
public:
    ObjectRef<tavrill::TrailRenderer> TrailRenderer;

    void OnSpawn() override;
    void OnDespawn() override;
    void Awake() override;
    void OnDestroy() override;

    bool IsPaused() const { return _isPaused; }
    tavrill::Rigidbody* Body() const { return _rigidbody.Get(); }

protected:
    // The body of an attack flies on its own: no engine gravity, mass 1, no drag, no turning.
    void SetUpBody();
    void SetTrailTime(float seconds);
    // Hides and stops the attack, plays its burst and hands it back to the pool a moment later.
    void Explode(GameObject* hitDetector, tavrill::MeshRenderer* mesh, Collider* hitCollider, ParticleBurst* burst);
    // A spent attack's hit detector touches nothing until the attack is launched again.
    static void ArmHitDetector(GameObject* hitDetector, bool armed);
    tavrill::CreativeController* Creative() const { return _creativeController.Get(); }

    ObjectRef<tavrill::Rigidbody> _rigidbody;
    ObjectRef<tavrill::CreativeController> _creativeController;
    glm::vec3 _lastVelocity{0.0f};
    bool _isPaused = false;
    float _initialTrailTime = 0.0f;  // seconds of trail, as configured
    double _pauseTime = 0.0;
    double _resumeTime = 0.0;

private:
    void OnStateChanged(GameState state);
    void Pause();
    void Resume();
    Routine RestoreTrailTime(float after);

    Subscription _gameStateChanged;
    RoutineId _trailRestore = 0;
};

}  // namespace tavrill
