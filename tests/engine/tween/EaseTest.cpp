/*
 * Checks each listed ease at the start, the middle and the end; the middle value tells the curves
 * apart, since all of them run from 0 to 1.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace tavrill;

TEST(EaseTest, ValuesAtStartMiddleAndEnd) {
    const float pi = 3.14159265f;
    const float c1 = 1.70158f, c3 = c1 + 1.0f;
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Back eases leave the 0..1 range: InBack gives about -0.088 at half time and OutBack about
    // 1.088. OutBounce gives 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InBack, c3 * 0.125f - c1 * 0.25f},
        {Ease::OutBack, 1.0f + c3 * -0.125f + c1 * 0.25f},
        {Ease::InSine, 1.0f - std::cos(pi / 4.0f)},
        {Ease::OutSine, std::sin(pi / 4.0f)},
        {Ease::InOutSine, 0.5f},
        {Ease::OutBounce, 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}
