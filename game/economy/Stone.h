#pragma once
#include "game/economy/BaseResource.h"

namespace tavrill {

// Mined with the pickaxe for stone.
class Stone : public BaseResource {
public:
    int SelectResourceObject(int percentage) const override { return StoneModelFor(percentage); }
    tavrill::ResourceType GetRosurceType() const override { return tavrill::ResourceType::Stone; }

    // Stones and gold rocks crumble through the same four models.
    static int StoneModelFor(int percentage);
};

}  // namespace tavrill
