#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

using namespace tavrill;

namespace {

// A small hierarchy of the shape the game has (a resource node and its kinds).
struct Node : Component {
    std::string name;
    explicit Node(std::string n = "") : name(std::move(n)) {}
};
struct Tree : Node {
    using Node::Node;
};
struct Pine : Tree {
    using Tree::Tree;
};
struct Stone : Node {
    using Node::Node;
};
struct Unrelated : Component {};
// Holds an event, so it cannot be copied: a clone is made fresh.
struct Announcer : Node {
    Event<int> Announced;
    int loudness = 1;
};
// An interface beside Component, found by a cross cast.
struct Clickable {
    virtual ~Clickable() = default;
};
struct ClickableNode : Node, Clickable {
    using Node::Node;
};

using Names = std::vector<std::string>;

template <class T>
Names NamesOf(const std::vector<T*>& found) {
    Names names;
    for (T* t : found) names.push_back(t->name);
    return names;
}
template <class T>
Names SortedNamesOf(const std::vector<T*>& found) {
    Names names = NamesOf(found);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TypeLookup, ABaseTypeFindsDerivedComponentsAndNothingElse) {
    Engine engine;
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Unrelated>();
    go->AddComponent<Pine>("pine");
    go->AddComponent<Stone>("stone");
    go->AddComponent<ClickableNode>("clickable");

    EXPECT_EQ(go->GetComponent<Node>()->name, "pine");
    EXPECT_EQ(go->GetComponent<Tree>()->name, "pine");
    EXPECT_EQ(go->GetComponent<Stone>()->name, "stone");
    EXPECT_NE(go->GetComponent<Unrelated>(), nullptr);
    EXPECT_NE(go->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(dynamic_cast<ClickableNode*>(go->GetComponent<Clickable>())->name, "clickable");

    const auto& all = go->Components();  // Unrelated, Pine, Stone, ClickableNode
    EXPECT_EQ(all[0]->As<Node>(), nullptr);
    EXPECT_EQ(all[1]->As<Tree>(), go->GetComponent<Pine>());
    EXPECT_EQ(all[2]->As<Tree>(), nullptr);
    EXPECT_NE(all[3]->As<Clickable>(), nullptr);

    std::vector<Node*> nodes;
    go->GetComponents(nodes);
    EXPECT_EQ(NamesOf(nodes), (Names{"pine", "stone", "clickable"}));
    std::vector<Tree*> trees;
    go->GetComponents(trees);
    EXPECT_EQ(NamesOf(trees), (Names{"pine"}));

    // The answer learnt from one object holds for the next, and a second
    // asking (now from the remembered relation) gives the same.
    GameObject* other = GameObject::Create("other");
    other->AddComponent<Stone>("second stone");
    EXPECT_EQ(other->GetComponent<Tree>(), nullptr);
    EXPECT_EQ(other->GetComponent<Node>()->name, "second stone");

    // A component being destroyed is no longer found; a clone keeps its type.
    GameObject* copy = Instantiate(*go);
    EXPECT_EQ(copy->GetComponent<Tree>()->name, "pine");
    Destroy(go->GetComponent<Pine>());
    EXPECT_EQ(go->GetComponent<Node>()->name, "stone");
    EXPECT_EQ(go->GetComponent<Tree>(), nullptr);
}

TEST(TypeLookup, RegistryRecordsTheIdOfEachRegisteredType) {
    ComponentRegistry::Register<Node>("TypeLookupNode").Field("name", &Node::name);
    const TypeInfo* info = ComponentRegistry::Find("TypeLookupNode");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Id(), ComponentTypes::Id<Node>());
    Engine engine;
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Unrelated>();
    go->AddComponent<Pine>("pine");
    ASSERT_EQ(info->FindOn(*go), go->GetComponent<Pine>());
    EXPECT_EQ(*info->GetField(*info->FindOn(*go), "name").As<std::string>(), "pine");
}

// The per-type lists follow every way a component stops or starts running.
// (They are grouped by type, so the cases compare sorted names.)
TEST(EnabledComponents, ListFollowsEnablingActivationAndDestruction) {
    Engine engine;
    GameObject* land = GameObject::Create("land");
    GameObject* a = GameObject::Create("a", &land->GetTransform());
    GameObject* b = GameObject::Create("b", &land->GetTransform());
    Tree* tree = a->AddComponent<Tree>("tree");
    b->AddComponent<Stone>("stone");
    GameObject* elsewhere = GameObject::Create("elsewhere");
    elsewhere->AddComponent<Pine>("pine");

    struct Case {
        const char* what;
        std::function<void()> act;
        Names inScene;
        Names underLand;
    };
    const Case cases[] = {
        {"as built", [] {}, {"pine", "stone", "tree"}, {"stone", "tree"}},
        {"component disabled", [&] { tree->SetEnabled(false); }, {"pine", "stone"}, {"stone"}},
        {"enabled again", [&] { tree->SetEnabled(true); }, {"pine", "stone", "tree"}, {"stone", "tree"}},
        {"parent deactivated", [&] { land->SetActive(false); }, {"pine"}, {}},
        {"parent active, child off",
         [&] {
             land->SetActive(true);
             a->SetActive(false);
         },
         {"pine", "stone"},
         {"stone"}},
        {"moved under the land",
         [&] { elsewhere->GetTransform().SetParent(&land->GetTransform()); },
         {"pine", "stone"},
         {"pine", "stone"}},
        {"kept across loads", [&] { DontDestroyOnLoad(land); }, {}, {"pine", "stone"}},
        {"destroyed", [&] { Destroy(b); }, {}, {"pine"}},
        {"scene replaced",
         [] {
             SceneManager::RegisterScene("next", [](Scene&) {});
             SceneManager::LoadScene("next");
         },
         {},
         {"pine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(SortedNamesOf(EnabledComponents<Node>(*SceneManager::GetActiveScene())), c.inScene);
        EXPECT_EQ(SortedNamesOf(EnabledComponents<Node>(*land)), c.underLand);
        engine.RunFrame(0.016);  // compacting the lists at frame end changes nothing
        EXPECT_EQ(SortedNamesOf(EnabledComponents<Node>(*land)), c.underLand);
    }
}

// A walk may enable and disable components as it goes: one disabled before
// its turn is skipped, one enabled during the walk waits for the next walk.
// Within a type the order is the order of enabling.
TEST(EnabledComponents, WalkSurvivesChangesMadeByItsVisitor) {
    Engine engine;
    std::vector<Tree*> trees;
    for (int i = 0; i < 4; ++i) trees.push_back(GameObject::Create("t")->AddComponent<Tree>(std::to_string(i)));
    trees[3]->SetEnabled(false);
    Names seen;
    engine.ForEachEnabled<Node>([&](Node& node) {
        seen.push_back(node.name);
        if (node.name == "0") trees[1]->SetEnabled(false);  // not reached any more
        if (node.name == "2") trees[3]->SetEnabled(true);   // joins after the walk began
        if (node.name == "2") GameObject::Create("late")->AddComponent<Pine>("late");
    });
    EXPECT_EQ(seen, (Names{"0", "2"}));
    EXPECT_EQ(SortedNamesOf(EnabledComponents<Tree>(*SceneManager::GetActiveScene())), (Names{"0", "2", "3", "late"}));

    std::vector<Stone*> stones;
    for (const char* name : {"s0", "s1", "s2"}) stones.push_back(GameObject::Create(name)->AddComponent<Stone>(name));
    stones[0]->SetEnabled(false);
    stones[0]->SetEnabled(true);
    EXPECT_EQ(NamesOf(EnabledComponents<Stone>(*SceneManager::GetActiveScene())), (Names{"s1", "s2", "s0"}));
}

// A query learns which types are its own as they appear: a kind first
// enabled after the query was asked, and one whose components had all left
// when it was asked, are found once they are enabled.
TEST(EnabledComponents, KindsThatAppearAfterAQueryAreFound) {
    Engine engine;
    struct Moss : Node {
        using Node::Node;
    };
    struct Fern : Node {
        using Node::Node;
    };
    Scene& scene = *SceneManager::GetActiveScene();
    Moss* moss = GameObject::Create("m")->AddComponent<Moss>("moss");
    moss->SetEnabled(false);
    engine.RunFrame(0.016);
    EXPECT_TRUE(EnabledComponents<Node>(scene).empty());
    GameObject::Create("f")->AddComponent<Fern>("fern");
    moss->SetEnabled(true);
    EXPECT_EQ(SortedNamesOf(EnabledComponents<Node>(scene)), (Names{"fern", "moss"}));
    EXPECT_TRUE(EnabledComponents<Unrelated>(scene).empty());
}

}  // namespace

TEST(TypeLookup, ACloneOfAComponentThatCannotBeCopiedKeepsItsTypeAndRegisteredFields) {
    ComponentRegistry::Register<Announcer>("TypeLookupAnnouncer")
        .Field("name", &Announcer::name)
        .Field("loudness", &Announcer::loudness);
    Engine engine;
    GameObject* go = GameObject::Create("bell");
    auto* original = go->AddComponent<Announcer>();
    original->name = "bell";
    original->loudness = 7;
    GameObject* copy = Instantiate(*go);
    auto* cloned = copy->GetComponent<Announcer>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, original);
    EXPECT_EQ(cloned->name, "bell");
    EXPECT_EQ(cloned->loudness, 7);
    EXPECT_EQ(copy->GetComponent<Node>(), cloned);
}
