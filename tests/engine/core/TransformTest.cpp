#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"

using namespace tavrill;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    Engine engine;
    Transform& parent = GameObject::Create("p")->GetTransform();
    Transform& child = GameObject::Create("c", &parent)->GetTransform();
    child.SetLocalPosition({0, 0, 1});
    parent.SetPosition({5, 0, 0});
    parent.SetRotation(Math::AngleAxis(90, {0, 1, 0}));  // +Z turns to +X (left-handed)
    parent.SetLocalScale(glm::vec3(2));
    ExpectNear(child.Position(), {7, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
}

TEST(TransformTest, ReparentingKeepsWorldPose) {
    Engine engine;
    Transform& a = GameObject::Create("a")->GetTransform();
    Transform& b = GameObject::Create("b")->GetTransform();
    a.SetPosition({1, 2, 3});
    b.SetPosition({-4, 0, 0});
    b.SetRotation(Math::AngleAxis(45, {0, 0, 1}));
    a.SetParent(&b);
    ExpectNear(a.Position(), {1, 2, 3});
    EXPECT_EQ(b.ChildCount(), 1u);
    EXPECT_EQ(b.Find("a"), &a);
    a.SetParent(nullptr);
    ExpectNear(a.Position(), {1, 2, 3});
    EXPECT_EQ(b.ChildCount(), 0u);
}

TEST(TransformTest, VersionChangesWhenAnAncestorMoves) {
    Engine engine;
    Transform& root = GameObject::Create("root")->GetTransform();
    Transform& mid = GameObject::Create("mid", &root)->GetTransform();
    Transform& leaf = GameObject::Create("leaf", &mid)->GetTransform();
    unsigned v = leaf.Version();
    root.SetPosition({0, 1, 0});
    EXPECT_NE(leaf.Version(), v);
    v = leaf.Version();
    EXPECT_EQ(leaf.Version(), v);
    mid.SetLocalPosition({0, 1, 0});  // the leaf is dirty already; a later move must still reach it
    root.SetPosition({0, 2, 0});
    EXPECT_NE(leaf.Version(), v);
    ExpectNear(leaf.Position(), {0, 3, 0});
}

TEST(TransformTest, ParentChangeHandlersSeeTheNewWorldPose) {
    // A physics or render mirror reads the world pose when its object is moved
    // under another, and a child's pose follows the new parent at once.
    struct Mirror : Component {
        glm::vec3 seen{0.0f};
        void OnTransformParentChanged() override { seen = GetTransform().Position(); }
    };
    Engine engine;
    Transform& hand = GameObject::Create("hand")->GetTransform();
    hand.SetPosition({10, 0, 0});
    hand.SetLocalScale(glm::vec3(2));
    Transform& bow = GameObject::Create("bow")->GetTransform();
    Transform& string = GameObject::Create("string", &bow)->GetTransform();
    bow.SetLocalPosition({1, 0, 0});
    string.SetLocalPosition({0, 1, 0});
    auto* mirror = bow.GetGameObject()->AddComponent<Mirror>();
    ExpectNear(string.Position(), {1, 1, 0});
    unsigned version = string.Version();
    bow.SetParent(&hand, false);
    ExpectNear(mirror->seen, {12, 0, 0});
    EXPECT_NE(string.Version(), version);
    ExpectNear(string.Position(), {12, 2, 0});
}
