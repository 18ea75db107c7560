/*
 * Scales the shared gathering yield down for gold: level 3 gathers 14, so 1.4 becomes 2.
 */
#include "game/economy/GoldResource.h"

#include <cmath>

#include "game/economy/EconomyUtil.h"

namespace tavrill {

int GoldResource::YieldFor(int level) const {
    return static_cast<int>(std::ceil(static_cast<float>(EconomyUtil::GetResourceGatherAmount(level)) * 0.1f));
}

}  // namespace tavrill
