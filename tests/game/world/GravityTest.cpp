/*
 * Checks how GravityAttractor pulls bodies towards its own centre and turns them upright. Attract
 * is called every physics step through a small helper component, while AttrackDirect is called
 * once by hand. Both tests build a bare engine with one planet and one body, step it and compare
 * the body's velocity with strength times time.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/GravityAttractor.h"

using namespace tavrill;

namespace {

// Pulls a body every physics step, as the hero does.
class PulledBody : public Component {
public:
    // Has to be set before the first physics step, because FixedUpdate uses it without a check.
    GravityAttractor* Planet = nullptr;
    void FixedUpdate() override { Planet->Attract(*GetComponent<Rigidbody>()); }
};

TEST(GravityTest, TheHeroIsPulledToThePlanetCentreAndStoodUprightAtOnce) {
    Engine engine;
    GameObject* planet = GameObject::Create("Planet");
    // Away from the origin, so a pull towards the world's origin instead of the planet would be
    // noticed.
    planet->GetTransform().SetPosition(glm::vec3(0.0f, -20.0f, 0.0f));
    GravityAttractor* gravity = planet->AddComponent<GravityAttractor>();
    GameObject* hero = GameObject::Create("Hero");
    hero->GetTransform().SetPosition(glm::vec3(20.0f, -20.0f, 0.0f));  // on the planet's +X side
    Rigidbody* body = hero->AddComponent<Rigidbody>();
    body->SetMass(3.0f);
    hero->AddComponent<PulledBody>()->Planet = gravity;

    engine.Step(0.02);
    EXPECT_LT(glm::length(hero->GetTransform().Up() - glm::vec3(1, 0, 0)), 1e-3f) << "up points away from the centre";
    engine.Step(0.2);
    glm::vec3 v = body->Velocity();
    EXPECT_LT(v.x, 0.0f);
    // Two steps make about 0.22 s, so the speed should be near 9.8 * 0.22 = 2.16. The tolerance
    // covers one 0.02 s physics step, worth 0.196. Dividing the pull by the mass of 3 would give
    // about 0.72 and fail.
    EXPECT_NEAR(glm::length(v), 9.8f * static_cast<float>(Time::Now()), 0.25f) << "the pull ignores the mass";
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
}

TEST(GravityTest, DirectPullAndProjectilePullUseTheirOwnStrengths) {
    Engine engine;
    GameObject* planet = GameObject::Create("Planet");
    GravityAttractor* gravity = planet->AddComponent<GravityAttractor>();
    EXPECT_EQ(GravityAttractor::Instance.Get(), gravity);
    EXPECT_FLOAT_EQ(gravity->Gravity, -9.8f);
    EXPECT_FLOAT_EQ(gravity->MobGravity, -15.0f);
    EXPECT_FLOAT_EQ(gravity->ProjectileGravity, -10.0f);
    EXPECT_FLOAT_EQ(gravity->DirectGravity, -500.0f);
    GameObject* arrow = GameObject::Create("Arrow");
    arrow->GetTransform().SetPosition(glm::vec3(0.0f, 10.0f, 0.0f));
    Rigidbody* body = arrow->AddComponent<Rigidbody>();
    engine.Step(0.0);
    gravity->AttrackDirect(*body);
    engine.Step(0.02);
    // One call acts over one 0.02 s step: -500 * 0.02 = -10. The arrow is straight above the
    // centre, so the pull runs down the y axis.
    EXPECT_NEAR(body->Velocity().y, -500.0f * 0.02f, 0.01f);
}

}  // namespace
