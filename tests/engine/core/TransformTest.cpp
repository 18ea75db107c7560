/*
 * Checks how Transform works out world poses through a chain of parents, what reparenting does to
 * a pose, and how Version tells an observer that something above it has moved. The tests set local
 * or world values on a few linked objects, then read another level and compare it with numbers
 * worked out by hand or with a matrix built by glm. Moving an object marks what hangs below it, so
 * several tests vary what is read between two moves. Each test makes its Engine before the first
 * object.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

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
    // Scale, then turn, then move: the local (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (7,
    // 0, 0).
    ExpectNear(child.Position(), {7, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    // The inverse undoes these in reverse order: take off 5, turn back, halve.
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
}

// The renderer and the interface take the world matrix as it stands, so it
// must be exactly translate * rotate * scale of each level down the chain.
TEST(TransformTest, WorldMatrixIsTheChainOfTranslateRotateScale) {
    Engine engine;
    // An uneven scale above a turned child gives shear, which a separate world position, rotation
    // and scale cannot hold. The second level mirrors X and the third is very small, so a lost
    // sign or a coarse rounding shows up as well.
    struct Level {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    } levels[] = {
        {{5, -2, 0.5f}, Math::AngleAxis(37, glm::normalize(glm::vec3(1, 2, -0.5f))), {2, 0.5f, 3}},
        {{0, 1.25f, -7}, Math::AngleAxis(-120, {0, 1, 0}), {-1, 1, 1}},
        {{0.3f, 0, 0}, Math::AngleAxis(10, {0, 0, 1}), {0.016f, 0.016f, 0.016f}},
    };
    Transform* parent = nullptr;
    glm::mat4 expected(1.0f);
    for (const Level& level : levels) {
        Transform& t = GameObject::Create("level", parent)->GetTransform();
        t.SetLocalPositionAndRotation(level.position, level.rotation);
        t.SetLocalScale(level.scale);
        // The new level is multiplied on the right, so it acts on a point before its parents do.
        // The rotation is read back from the transform, so that any change made to it on storing
        // does not count as a matrix error.
        expected = expected * (glm::translate(glm::mat4(1.0f), level.position) * glm::mat4_cast(t.LocalRotation()) *
                               glm::scale(glm::mat4(1.0f), level.scale));
        const glm::mat4& world = t.LocalToWorldMatrix();
        // EXPECT_FLOAT_EQ allows 4 units in the last place, so there is little room for a
        // different way of computing the product. glm indexes the column first.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(world[c][r], expected[c][r]) << "column " << c << " row " << r;
        parent = &t;
    }
}

TEST(TransformTest, ReparentingKeepsWorldPose) {
    Engine engine;
    Transform& a = GameObject::Create("a")->GetTransform();
    Transform& b = GameObject::Create("b")->GetTransform();
    a.SetPosition({1, 2, 3});
    b.SetPosition({-4, 0, 0});
    b.SetRotation(Math::AngleAxis(45, {0, 0, 1}));
    // Without a second argument SetParent keeps the world pose, so the local pose has to be worked
    // out anew against b, which is moved and turned. Passing false, as further down, keeps the
    // local pose instead.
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
    // Reading must not change the number, or an observer would see a move at each look.
    EXPECT_EQ(leaf.Version(), v);
    mid.SetLocalPosition({0, 1, 0});  // the leaf is dirty already; a later move must still reach it
    root.SetPosition({0, 2, 0});
    EXPECT_NE(leaf.Version(), v);
    // 2 from the root plus 1 from mid; with the root's earlier height of 1 it would be 2.
    ExpectNear(leaf.Position(), {0, 3, 0});
}

// A subtree marked and not looked at since is not walked again; whatever
// looks at a part of it (its version, its world pose) or joins it must see
// the next move all the same.
TEST(TransformTest, EveryMoveAfterALookReachesTheLeaves) {
    // One way of looking, or not looking, at the tree between two moves of the root.
    struct Case {
        const char* what;
        std::function<void(Transform& root, Transform& leaf)> between;
    };
    const Case cases[] = {
        {"the leaf's version read", [](Transform&, Transform& leaf) { (void)leaf.Version(); }},
        {"the leaf's world pose read", [](Transform&, Transform& leaf) { (void)leaf.Position(); }},
        {"the root's world pose read", [](Transform& root, Transform&) { (void)root.Position(); }},
        {"nothing read", [](Transform&, Transform&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine for each case, so no mark or version is carried over from the one before.
        Engine engine;
        Transform& root = GameObject::Create("root")->GetTransform();
        Transform& mid = GameObject::Create("mid", &root)->GetTransform();
        Transform& leaf = GameObject::Create("leaf", &mid)->GetTransform();
        const unsigned before = leaf.Version();
        root.SetPosition({0, 1, 0});
        c.between(root, leaf);
        // Taken after the case's own look, so the final check compares with the newest number
        // handed out before the second move.
        const unsigned between = leaf.Version();
        EXPECT_NE(between, before);
        root.SetPosition({0, 2, 0});
        mid.SetLocalPosition({0, 1, 0});
        EXPECT_NE(leaf.Version(), between);
        ExpectNear(leaf.Position(), {0, 3, 0});
    }
}

TEST(TransformTest, AChildJoiningAMarkedParentMovesWithItsNextMove) {
    Engine engine;
    Transform& root = GameObject::Create("root")->GetTransform();
    Transform& old = GameObject::Create("old", &root)->GetTransform();
    root.SetPosition({0, 1, 0});  // root and old marked, nobody has looked
    Transform& born = GameObject::Create("born", &root)->GetTransform();
    const unsigned bornJoined = born.Version();
    GameObject* newcomer = GameObject::Create("newcomer");
    // With false the newcomer keeps its local position of zero, so its world position is that of
    // the root.
    newcomer->GetTransform().SetParent(&root, false);
    const unsigned joined = newcomer->GetTransform().Version();
    // All three versions are read after the joining and before the move, so a difference below can
    // come from the move alone.
    const unsigned oldJoined = old.Version();
    // The root was marked by its first move already; this one must still go down to both children
    // that joined since.
    root.SetPosition({0, 2, 0});
    EXPECT_NE(born.Version(), bornJoined);
    EXPECT_NE(newcomer->GetTransform().Version(), joined);
    EXPECT_NE(old.Version(), oldJoined);
    ExpectNear(born.Position(), {0, 2, 0});
    ExpectNear(newcomer->GetTransform().Position(), {0, 2, 0});
}

TEST(TransformTest, ParentChangeHandlersSeeTheNewWorldPose) {
    // A physics or render mirror reads the world pose when its object is moved
    // under another, and a child's pose follows the new parent at once.
    struct Mirror : Component {
        // Starts at zero, so a handler that never ran cannot pass for one that saw x = 12.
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
    // This read brings the pose of string up to date before the move, so one left stale would show
    // as (1, 1, 0) at the end.
    ExpectNear(string.Position(), {1, 1, 0});
    unsigned version = string.Version();
    bow.SetParent(&hand, false);
    // The local x of 1 is doubled by the hand's scale and added to 10. The handler has to see this
    // during SetParent, not at some later update.
    ExpectNear(mirror->seen, {12, 0, 0});
    EXPECT_NE(string.Version(), version);
    // The grandchild gets the scale too: its local y of 1 becomes 2.
    ExpectNear(string.Position(), {12, 2, 0});
}
