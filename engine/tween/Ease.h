#pragma once

namespace tavrill {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
    InBounce,
    OutBounce,
    InOutBounce,
    InExpo,
    OutExpo,
    OutElastic,
};

// Eased progress for t in [0, 1]; Back and Elastic eases leave [0, 1] on the way.
float EaseValue(Ease ease, float t);

}  // namespace tavrill
