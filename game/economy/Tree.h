#pragma once
#include "game/economy/BaseResource.h"

namespace tavrill {

// Chopped with the axe for wood.
class Tree : public BaseResource {
public:
    int SelectResourceObject(int percentage) const override;
    tavrill::ResourceType GetRosurceType() const override { return tavrill::ResourceType::Tree; }

protected:
    float ShakeStrength() const override { return 5.0f; }
};

}  // namespace tavrill
