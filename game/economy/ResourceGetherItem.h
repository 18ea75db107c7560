#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class BaseResource;
class Collider;
class TrailRenderer;

// The hero's axe or pickaxe. While its hit window is open, every physics step
// it touches a matching node it raises ItemHit; the node's wait time limits the rate.
class ResourceGetherItem : public Component {
public:
    static inline Event<ResourceGetherItem*, BaseResource*> ItemHit;

    tavrill::ResourceGetherItemType ResourceGetherItemType = tavrill::ResourceGetherItemType::Axe;
    ObjectRef<tavrill::TrailRenderer> TrailRenderer;
    ObjectRef<tavrill::Collider> Collider;  // the tool's trigger; open only during the hit window

    void Awake() override;
    void OnTriggerStay(tavrill::Collider& other) override;
    void SetCanSendEvent(bool canSend);
    bool CanSendEvent() const { return _canSendEvent; }
    // An axe fells trees; a pickaxe mines stones and gold rocks.
    bool Matches(const BaseResource& node) const;

private:
    bool _canSendEvent = false;
};

}  // namespace tavrill
