#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class Collider;
class CreativeController;
class GameObject;

// A tree, stone or gold rock the hero gathers. Each accepted hit shows a more
// depleted model and hands out a yield; an exhausted node shrinks away and
// regrows after RespawnTime, a partly gathered one returns to full when left alone.
class BaseResource : public Component {
public:
    int MaxHitCount = 10;                   // accepted hits until exhausted
    float RespawnTime = 2.0f;               // seconds: regrow delay, and idle time before a partial node refills
    float GetherWaitTime = 0.5f;            // seconds between two accepted hits
    ObjectRef<tavrill::Collider> Collider;  // the node's trigger volume
    std::vector<ObjectRef<GameObject>> ResourceObjects;  // models from full (0) to most depleted
    tavrill::ResourceType ResourceType = tavrill::ResourceType::Tree;
    int CurrentHitCount = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    virtual void InitReource();
    virtual void SpawnResource();
    virtual void ChangeResourceObject(int index);
    virtual bool CanResourceGet();
    virtual void ReturnResourceToFull();
    virtual void DoRespawnAnimation();
    // One hit at the hero's tool level; returns the yield (0 when refused).
    virtual int GetResource(int level, bool& canGet, bool& hasResource);
    virtual void DoResourceGetherAnimation();
    // The model index for the percentage left; -1 keeps the current model.
    virtual int SelectResourceObject(int percentage) const = 0;
    virtual tavrill::ResourceType GetRosurceType() const = 0;
    bool HasResource() const { return CurrentHitCount < MaxHitCount; }

    GameObject* ActiveResourceObject() const { return _activeResourceObject.Get(); }
    bool IsRespawning() const { return _respawnStarted; }

protected:
    virtual int YieldFor(int level) const;
    virtual float ShakeStrength() const { return 7.0f; }

private:
    ObjectRef<GameObject> _activeResourceObject;
    int _initialLayer = 8;
    glm::vec3 _initialScale{1.0f};
    double _lastGetherTime = 0.0;
    bool _respawnStarted = false;
    ObjectRef<tavrill::CreativeController> _creativeController;
    Tween _sequence;  // the running shrink-and-regrow sequence
};

}  // namespace tavrill
