#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tavrill {

class Collider;
class GameObject;

// Reports what enters its trigger once its animation has said "Start".
class EnvironmentGetherItem : public Component {
public:
    static inline Event<EnvironmentGetherItem*, GameObject*> ResourceCollision;

    void OnTriggerEnter(Collider& other) override;
    void OnAnimationEvent(const std::string& animationState);

private:
    bool _canSendEvent = false;
};

}  // namespace tavrill
