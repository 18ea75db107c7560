/*
 * Checks the camera's mapping between world and screen, and which camera counts as the main one.
 * The fixture fixes a headless frame of 540 by 960 pixels and aims a tilted camera at the world
 * origin, so the expected pixels can be worked out by hand. Because the camera is off every axis,
 * a swapped or flipped axis shows up in the numbers.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace tavrill {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Renderer::Current().UseHeadless({540, 960});
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        // Up and to the side, looking down at the origin.
        object->GetTransform().SetPositionAndRotation({3, 4, -10}, Math::LookRotation(-glm::vec3(3, 4, -10)));
        camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(50.0f);
    }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, PointsInFrontLandOnScreenAndBehindAreFlagged) {
    bool inFront = false;
    // The camera looks straight at the origin, so it lands at half the frame: 270, 480. The z
    // value is the depth in world units, here sqrt(9 + 16 + 100), about 11.18.
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0}, &inFront);
    EXPECT_TRUE(inFront);
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
    EXPECT_NEAR(centre.z, glm::length(glm::vec3(3, 4, -10)), 1e-3f);

    const glm::vec3 cameraPosition = camera->GetTransform().Position();
    const glm::vec3 behind = cameraPosition - camera->GetTransform().Forward() * 5.0f;
    const glm::vec3 s = camera->WorldToScreenPoint(behind, &inFront);
    EXPECT_FALSE(inFront);
    // Depth is measured along the forward direction, so a point 5 units behind the camera gets a
    // negative one.
    EXPECT_LT(s.z, 0.0f);
}

TEST_F(CameraTest, ScreenOriginIsTopLeftWithYDown) {
    const glm::vec3 up = camera->GetTransform().Up(), right = camera->GetTransform().Right();
    // Offsets from the origin, which sits at the centre pixel, so comparing with 480 and 270 gives
    // the direction of each axis.
    const glm::vec3 above = camera->WorldToScreenPoint(up * 1.0f);
    const glm::vec3 toRight = camera->WorldToScreenPoint(right * 1.0f);
    EXPECT_LT(above.y, 480.0f);
    EXPECT_GT(toRight.x, 270.0f);
    // The top edge of the view is the field of view's upper half-angle.
    const float distance = 10.0f;
    const glm::vec3 eye = camera->GetTransform().Position(), forward = camera->GetTransform().Forward();
    // The vertical field of view is 50 degrees, so at distance 10 the view reaches 10 * tan(25°),
    // about 4.66, above its centre line.
    const glm::vec3 topEdge = eye + forward * distance + up * distance * std::tan(25.0f * Math::kDeg2Rad);
    EXPECT_NEAR(camera->WorldToScreenPoint(topEdge).y, 0.0f, 1e-2f);
    EXPECT_NEAR(camera->Aspect(), 540.0f / 960.0f, 1e-6f);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -0.5f, 2.0f}, {-2, 3, -1}, {0.2f, 0.1f, 30}};
    for (const glm::vec3& p : points) {
        SCOPED_TRACE(p.x + p.y + p.z);
        const glm::vec3 screen = camera->WorldToScreenPoint(p);
        // The round trip works only because z carries the depth; x and y alone name a whole ray.
        const glm::vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
        const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // With a unit direction the dot product is the distance to the point nearest p, so
        // GetPoint returns p only if the ray really passes through it.
        const float along = glm::dot(p - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), p), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, ProjectionFollowsTheFrameSizeUnlessAspectIsSet) {
    Renderer::Current().UseHeadless({1000, 500});
    EXPECT_EQ(camera->PixelWidth(), 1000);
    EXPECT_NEAR(camera->Aspect(), 2.0f, 1e-6f);
    // The centre moves from 270 to 500 with the new width, without touching the camera.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, 500.0f, 1e-2f);
    camera->SetAspect(1.0f);
    EXPECT_NEAR(camera->Aspect(), 1.0f, 1e-6f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
    GameObject* other = GameObject::Create("Minimap");
    Camera* minimap = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    // An untagged camera is used when no tagged one is enabled.
    EXPECT_EQ(Camera::Main(), minimap);
    // This time the object is switched off and not the component; either takes a camera out of the
    // choice.
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), camera);
}

}  // namespace
}  // namespace tavrill
