#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class AttackDirect;
class AttackProjectile;

// The hit detector on the child of every attack object: its trigger contacts
// go to the attack that owns it.
class Projectile : public Component {
public:
    ObjectRef<AttackDirect> Attack;                         // set by a direct attack when it is created
    ObjectRef<tavrill::AttackProjectile> AttackProjectile;  // set by a lob when it is created

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace tavrill
