#pragma once
#include "game/economy/BaseResource.h"
#include "game/economy/Stone.h"

namespace tavrill {

// A gold rock: mined like stone, a tenth of the yield (rounded up) in gold.
class GoldResource : public BaseResource {
public:
    int SelectResourceObject(int percentage) const override { return Stone::StoneModelFor(percentage); }
    tavrill::ResourceType GetRosurceType() const override { return tavrill::ResourceType::Gold; }

protected:
    int YieldFor(int level) const override;
};

}  // namespace tavrill
