/*
 * Reports a hero tool's contact with a resource node it can work, while SetCanSendEvent has
 * reporting switched on.
 */
#include "game/economy/ResourceGetherItem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/economy/BaseResource.h"
#include "game/flow/Util.h"

namespace tavrill {

void ResourceGetherItem::Awake() {
    if (!Collider) Collider = GetComponent<tavrill::Collider>();
    GetGameObject()->SetLayer(Layers::HeroTools);
}

void ResourceGetherItem::SetCanSendEvent(bool canSend) { _canSendEvent = canSend; }

// An axe fits trees only; any other tool fits every node that is not a tree, gold rocks included.
bool ResourceGetherItem::Matches(const BaseResource& node) const {
    bool isTree = node.GetRosurceType() == ResourceType::Tree;
    return ResourceGetherItemType == ResourceGetherItemType::Axe ? isTree : !isTree;
}

// Can raise ItemHit repeatedly during one contact, until reporting is switched off. The node is
// looked up through the parents, so its collider may sit on a child.
void ResourceGetherItem::OnTriggerStay(tavrill::Collider& other) {
    if (!_canSendEvent) return;
    BaseResource* node = other.GetGameObject()->GetComponentInParent<BaseResource>();
    if (node && Matches(*node)) ItemHit.Raise(this, node);
}

}  // namespace tavrill
