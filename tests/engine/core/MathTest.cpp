/*
 * Checks the vector and quaternion helpers of Math, partly against numbers worked out by hand and
 * partly against properties that must hold, such as +Z landing on the requested direction. The
 * tests need no Engine and share nothing but ExpectNear. That helper compares each component on
 * its own, so a failure names the axis that is off.
 */
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

using namespace tavrill;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathTest, LookRotationAlignsForwardAndUp) {
    struct Case {
        glm::vec3 forward, up;
    };
    for (const Case& c : {Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, -1}, {0, 1, 0}}, Case{{0, 1, 0}, {0, 0, 1}},
                          Case{{1, 1, 0}, {0, 1, 0}}, Case{{0, 1, 0}, {0, 1, 0}}}) {
        glm::quat q = Math::LookRotation(c.forward, c.up);
        ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
        glm::vec3 up = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(up, glm::normalize(c.forward)), 0.0f, 1e-4f);
        // Skipped for the last case alone: forward and up are both +Y there, so no vector at right
        // angles to forward can lean towards up.
        if (glm::length(glm::cross(c.forward, c.up)) > 1e-3f) {
            EXPECT_GT(glm::dot(up, c.up), 0.0f);
        }
    }
    // Left-handed: looking along +Z with +Y up, +X is to the right.
    ExpectNear(Math::LookRotation({0, 0, 1}, {0, 1, 0}) * glm::vec3(1, 0, 0), {1, 0, 0});
    // A zero forward cannot be normalized; the result must still leave +Z where it was.
    ExpectNear(Math::LookRotation(glm::vec3(0.0f)) * glm::vec3(0, 0, 1), {0, 0, 1});
}

TEST(MathTest, FromToRotationIncludingOpposites) {
    // (-1, 0, 0) is exactly opposite to from, where the cross product gives no axis to turn about.
    for (glm::vec3 to : {glm::vec3(0, 1, 0), glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0), glm::vec3(0.3f, -0.2f, 0.9f)}) {
        glm::vec3 from(1, 0, 0);
        ExpectNear(Math::FromToRotation(from, to) * from, glm::normalize(to));
    }
}

TEST(MathTest, LerpClampsAndSlerpTakesTheShortArc) {
    EXPECT_FLOAT_EQ(Math::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Math::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Math::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    glm::quat a = Math::AngleAxis(10, {0, 1, 0});
    glm::quat b = -Math::AngleAxis(30, {0, 1, 0});  // same rotation, other hemisphere
    EXPECT_NEAR(Math::Angle(Math::Slerp(a, b, 0.5f), Math::AngleAxis(20, {0, 1, 0})), 0.0f, 0.05f);
    EXPECT_NEAR(Math::Angle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)), 90.0f, 1e-3f);
    // Length and direction blend apart: halfway between lengths 1 and 2 is 1.5, at 45 degrees.
    ExpectNear(Math::Slerp(glm::vec3(1, 0, 0), glm::vec3(0, 0, 2), 0.5f),
               glm::vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 1.5f);
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
    float v = 0.0f, x = 0.0f;
    float prev = x;
    // 200 steps of 0.02 make 4 seconds, over 13 smoothing times; v carries the speed from call to
    // call.
    for (int i = 0; i < 200; ++i) {
        x = Math::SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
        EXPECT_GE(x, prev - 1e-5f);
        EXPECT_LE(x, 10.0f + 1e-4f);
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-2f);
}

TEST(MathTest, Projections) {
    ExpectNear(Math::Project({3, 4, 0}, {0, 2, 0}), {0, 4, 0});
    ExpectNear(Math::ProjectOnPlane({3, 4, 5}, {0, 1, 0}), {3, 0, 5});
    ExpectNear(Math::Project({1, 1, 1}, glm::vec3(0.0f)), glm::vec3(0.0f));
}
