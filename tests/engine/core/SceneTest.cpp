/*
 * Loads scenes through SceneManager and checks what survives, when the switch happens and what the
 * new scene holds. Each scene is registered with a callback that fills it. A load called between
 * frames takes effect before the call returns, while one called from Update waits for the frame's
 * end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace tavrill;

TEST(SceneTest, LoadKeepsOnlyPersistentObjects) {
    Engine engine;
    SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("fromA"); });
    SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("fromB"); });
    std::vector<std::string> changes;
    // from can be null and is then written as a dash, so the first load reads "->A".
    auto sub = SceneManager::ActiveSceneChanged().Subscribe(
        [&](Scene* from, Scene* to) { changes.push_back((from ? from->Name() : "-") + ">" + to->Name()); });

    SceneManager::LoadScene("A");
    GameObject* keeper = GameObject::Create("registry");
    DontDestroyOnLoad(keeper);
    // The references can be asked later whether their object still lives, which a raw pointer
    // cannot tell.
    ObjectRef<GameObject> keeperRef(keeper);
    ObjectRef<GameObject> fromA(SceneManager::GetActiveScene()->RootObjects().front());

    SceneManager::LoadScene("B");
    engine.RunFrame(0.016);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(fromA);
    // The keeper is alive but does not count among the roots of B.
    ASSERT_EQ(SceneManager::GetActiveScene()->RootObjects().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene()->RootObjects()[0]->Name(), "fromB");
    EXPECT_EQ(changes, (std::vector<std::string>{"->A", "A>B"}));
}

TEST(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
    Engine engine;
    SceneManager::RegisterScene("Next", [](Scene&) { GameObject::Create("next"); });
    // Static because a method of a local struct cannot use the automatic variables of the function
    // around it.
    static std::string sceneSeenAfterCall;
    struct Loader : Component {
        void Update() override {
            SceneManager::LoadScene("Next");
            sceneSeenAfterCall = SceneManager::GetActiveScene()->Name();
        }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    engine.RunFrame(0.016);
    // "Untitled" is the scene active before any load; it must still be the active one right after
    // the call in Update.
    EXPECT_EQ(sceneSeenAfterCall, "Untitled");
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Next");
}

TEST(SceneTest, OnDestroyMayCreateObjectsWhileTheSceneUnloads) {
    Engine engine;
    struct LeavesDebris : Component {
        void OnDestroy() override { GameObject::Create("debris"); }
    };
    SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("enemy")->AddComponent<LeavesDebris>(); });
    SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("fromB"); });
    SceneManager::LoadScene("A");
    SceneManager::LoadScene("B");
    // The debris is made while A is being torn down and must go with it, not turn up as a second
    // root in B.
    ASSERT_EQ(SceneManager::GetActiveScene()->RootObjects().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene()->RootObjects()[0]->Name(), "fromB");
}
