/*
 * Exercises the path from JSON files to live objects: templates, nested templates with overrides,
 * references by id, placement on a sphere and whole scenes. A test usually writes its files, loads
 * or instantiates one through Resources, then checks both the resulting objects and the captured
 * log. The log matters as much as the objects, since bad data is expected to give a precise line
 * while the rest still loads. Files have to be written before the load that uses them, because
 * results, including failures, are remembered by path until they are unloaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/SpherePlacement.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "tests/engine/assets/DataFolderFixture.h"
#include "tests/engine/assets/TestComponents.h"

using namespace tavrill;
using namespace tavrill::test;
using ::testing::HasSubstr;

namespace {

class TemplateTest : public DataFolderFixture {
protected:
    // The components are registered before a test body loads a file, since files name their
    // components by registered type name.
    TemplateTest() { RegisterTestComponents(); }
    Resources& resources = Resources::Get();

    // Children stand in file order, and those a nested template brings come before those added
    // where it is used. The index must exist, as the result is dereferenced unchecked.
    GameObject* Child(GameObject* parent, std::size_t index) {
        return parent->GetTransform().GetChild(index)->GetGameObject();
    }
};

// Compares by distance, so the tolerance covers the vector as a whole and not each axis on its
// own. A failure prints the first argument.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << a.x << "," << a.y << "," << a.z;
}

}  // namespace

TEST_F(TemplateTest, FieldsOfEveryKindAreReadBeforeAwake) {
    // The arrow is written first because the walker refers to it, and that reference is resolved
    // while the walker loads.
    Write("prefabs/Arrow", R"({"name": "Arrow"})");
    Write("prefabs/Walker", R"({
      "name": "Walker", "tag": "Player", "layer": 8, "position": [1, 2, 3], "scale": 2,
      "components": [
        {"type": "Spinner", "rate": 90},
        {"type": "Mover", "speed": 2.5, "lives": 5, "flying": true, "label": "north", "size": [1, 2],
         "offset": [0, 1, 0], "tint": "#ff000080", "facing": [0, 90, 0], "kind": "Rock",
         "first": {"delay": 1.5}, "waves": [{"count": 2}, {"count": 3, "delay": 4}], "numbers": [4, 5],
         "health": 7, "spin": "@self/Spinner", "target": "@self", "arrowPrefab": "prefab:prefabs/Arrow"}
      ],
      "id": "self"
    })");
    GameObject* walker = resources.Instantiate("prefabs/Walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_THAT(logged, ::testing::IsEmpty());
    auto* m = walker->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    // Awake copies the speed it sees. The default of 1 here would mean the fields were filled in
    // after waking, and -1 that Awake had not run.
    EXPECT_EQ(m->SpeedSeenInAwake, 2.5f);
    EXPECT_EQ(m->Lives, 5);
    EXPECT_TRUE(m->Flying);
    EXPECT_EQ(m->Label, "north");
    EXPECT_EQ(m->Size, glm::vec2(1, 2));
    EXPECT_EQ(m->Offset, glm::vec3(0, 1, 0));
    // The last pair of hex digits is the alpha: 80 in hex is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->Tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m->Tint.r, 1.0f);
    // The three numbers are angles in degrees, and 90 about the vertical axis turns forward from
    // +Z to +X.
    ExpectNear(m->Facing * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
    EXPECT_EQ(m->Kind, PropKind::Rock);
    // The file gives only the delay of this struct, so the count keeps its default of 1.
    EXPECT_EQ(m->First.Count, 1);
    EXPECT_EQ(m->First.Delay, 1.5f);
    ASSERT_EQ(m->Waves.size(), 2u);
    EXPECT_EQ(m->Waves[1].Count, 3);
    EXPECT_EQ(m->Waves[1].Delay, 4.0f);
    EXPECT_EQ(m->Numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(m->Health(), 7);
    EXPECT_EQ(m->Spin.Get(), walker->GetComponent<Spinner>());
    EXPECT_EQ(m->Target.Get(), walker);  // the instance's own root, not the template's
    ASSERT_NE(m->ArrowPrefab, nullptr);
    // A template reference points at the same cached object that Load returns, not at a copy,
    // which is why it is inactive in the hierarchy.
    EXPECT_EQ(m->ArrowPrefab, resources.Load("prefabs/Arrow"));
    EXPECT_FALSE(m->ArrowPrefab->ActiveInHierarchy());
    EXPECT_EQ(walker->GetComponent<Spinner>()->Rate, 90.0f);
    EXPECT_EQ(walker->Tag(), "Player");
    EXPECT_EQ(walker->Layer(), 8);
    EXPECT_EQ(walker->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The file gives the single number 2, which is spread over the three axes.
    EXPECT_EQ(walker->GetTransform().LocalScale(), glm::vec3(2));
}

TEST_F(TemplateTest, TemplatesAreCachedInactiveOutsideTheScene) {
    Write("prefabs/Rock", R"({"name": "Rock", "components": [{"type": "Mover"}]})");
    GameObject* rock = resources.Load("prefabs/Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(resources.Load("prefabs/Rock"), rock);
    // Active in itself but not in the hierarchy: the template is held back by what it sits under,
    // not by its own flag. A copy placed elsewhere is therefore active without a further call.
    EXPECT_TRUE(rock->ActiveSelf());
    EXPECT_FALSE(rock->ActiveInHierarchy());
    EXPECT_EQ(rock->GetComponent<Mover>()->SpeedSeenInAwake, -1.0f);  // never woken
    EXPECT_EQ(rock->GetScene()->Name(), "DontDestroyOnLoad");
    GameObject* copy = Instantiate(*rock);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // The copy goes to the active scene, not to the scene that holds the template.
    EXPECT_EQ(copy->GetScene(), SceneManager::GetActiveScene());
}

// Each case is one broken thing in an otherwise good file: one log line naming
// the file and the JSON pointer, and the rest of the file still loads.
TEST_F(TemplateTest, BadDataIsReportedOnceAndLoadingGoesOn) {
    struct Case {
        const char* what;
        const char* json;
        const char* expectedLine;
    };
    // The expected paths are JSON pointers, which count from zero: /children/1/components/1/type
    // is the type of the second component of the second child. The empty children in some cases
    // are there to push the index past zero, so that a path with a fixed or missing index would
    // fail.
    const Case cases[] = {
        {"unknown component", R"({"children": [{}, {"components": [{"type": "Mover"}, {"type": "Jetpack"}]}]})",
         "bad.json: /children/1/components/1/type: unknown component type 'Jetpack'"},
        {"unknown field", R"({"components": [{"type": "Mover", "sped": 3}]})",
         "bad.json: /components/0/sped: unknown field of Mover"},
        {"wrong type",
         R"({"children": [{}, {}, {}, {"components": [{"type": "Spinner"}, {"type": "Mover", "speed": "fast"}]}]})",
         "bad.json: /children/3/components/1/speed: expected a number"},
        {"wrong type in a struct", R"({"components": [{"type": "Mover", "first": {"count": true}}]})",
         "bad.json: /components/0/first/count: expected a whole number"},
        {"wrong type in a list", R"({"components": [{"type": "Mover", "numbers": [1, "two"]}]})",
         "bad.json: /components/0/numbers/1: expected a whole number"},
        {"unknown enum value", R"({"components": [{"type": "Mover", "kind": "Bush"}]})",
         "bad.json: /components/0/kind: expected one of: Tree, Rock"},
        {"dangling reference", R"({"components": [{"type": "Mover", "target": "@nobody"}]})",
         "bad.json: /components/0/target: dangling reference: no id 'nobody' in this file"},
        {"reference to a missing component",
         R"({"id": "me", "components": [{"type": "Mover", "spin": "@me/Spinner"}]})",
         "bad.json: /components/0/spin: dangling reference: '@me' has no Spinner"},
        {"reference of the wrong type", R"({"children": [{"id": "s", "components": [{"type": "Spinner"}]}],
           "components": [{"type": "Mover", "buddy": "@s"}]})",
         "bad.json: /components/0/buddy: '@s' is not a Mover"},
        {"missing template", R"({"children": [{"prefab": "prefabs/Nowhere"}]})",
         "bad.json: /children/0/prefab: cannot load template: prefabs/Nowhere.json: file not found"},
        {"missing template reference",
         R"({"components": [{"type": "Mover", "arrowPrefab": "prefab:prefabs/Nowhere"}]})",
         "bad.json: /components/0/arrowPrefab: cannot load template: prefabs/Nowhere.json: file not found"},
        {"unknown object key", R"({"positon": [1, 2, 3], "components": [{"type": "Mover"}]})",
         "bad.json: /positon: unknown key"},
        {"out of range", R"({"components": [{"type": "Mover", "lives": -1}]})",
         "bad.json: /components/0/lives: out of range (expected 0 or more); keeping the default"},
        {"part of a vector out of range", R"({"components": [{"type": "Mover", "size": [1, -0.5]}]})",
         "bad.json: /components/0/size: out of range (expected 0 or more); keeping the default"},
        {"part of a list out of range", R"({"components": [{"type": "Mover", "numbers": [1, -2]}]})",
         "bad.json: /components/0/numbers: out of range (expected 0 or more); keeping the default"},
        {"a number beyond a float", R"({"components": [{"type": "Mover", "speed": 1e39}]})",
         "bad.json: /components/0/speed: expected a number"},
        {"a whole number beyond 32 bits", R"({"components": [{"type": "Mover", "lives": 4294967296}]})",
         "bad.json: /components/0/lives: expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        // The cases share one path, so without this the load below would return the root cached
        // for the case before.
        resources.Unload("bad");
        resources.Unload("prefabs/Nowhere");  // a missing template is reported once a run: forget it
        Write("bad", c.json);
        GameObject* root = resources.Load("bad");
        // Even with its fault the file must give a root, as the loops below walk it.
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(logged.size(), 1u) << (logged.empty() ? "" : logged[0]);
        EXPECT_THAT(logged[0], HasSubstr(c.expectedLine));
        std::vector<Mover*> movers;
        // The flag includes inactive objects. It is needed because a loaded template is not active
        // in the hierarchy, and without it the list could come back empty and the loop below would
        // check nothing.
        root->GetComponentsInChildren(movers, true);
        // No case supplies a usable speed: "fast" is not a number and 1e39 is above the float
        // maximum of about 3.4e38. The default of 1 must therefore survive in them.
        for (Mover* m : movers) EXPECT_EQ(m->Speed, 1.0f);  // defaults kept
    }
}

TEST_F(TemplateTest, MissingOrMalformedFilesGiveNoTemplateAndOneLine) {
    Write("broken", R"({"name": "x", )");
    // The second load repeats the failure without a second line. Six failing calls on four paths
    // thus give the four lines counted below.
    EXPECT_EQ(resources.Load("broken"), nullptr);
    EXPECT_EQ(resources.Load("broken"), nullptr);
    EXPECT_EQ(resources.Load("absent"), nullptr);
    EXPECT_EQ(resources.Instantiate("absent"), nullptr);
    // Well-formed JSON, but with an array at the top where an object is needed, so it gets its own
    // message.
    Write("list", R"([{"name": "x"}])");
    EXPECT_EQ(resources.Load("list"), nullptr);
    Write("huge", R"({"name": "x", "scale": 1e999})");  // found by the fuzzer: the parser throws, not a parse error
    EXPECT_EQ(resources.Load("huge"), nullptr);
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_THAT(logged[0], HasSubstr("broken.json: malformed JSON at byte"));
    EXPECT_THAT(logged[1], HasSubstr("absent.json: file not found"));
    EXPECT_THAT(logged[2], HasSubstr("list.json: /: expected an object entry"));
    EXPECT_THAT(logged[3], HasSubstr("huge.json: malformed JSON: a number out of range"));

    // A broken template is one line however often it is used.
    logged.clear();
    Write("cracked", R"({"name": )");
    Write("users", R"({"children": [{"prefab": "cracked"}, {"prefab": "cracked"}],
                        "components": [{"type": "Mover", "arrowPrefab": "prefab:cracked"}]})");
    // The file uses the broken template three times, and the direct load below makes a fourth. The
    // one line names the first child, so children are read before the component's reference is
    // resolved.
    EXPECT_NE(resources.Load("users"), nullptr);
    EXPECT_EQ(resources.Load("cracked"), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("users.json: /children/0/prefab: cannot load template: cracked.json: malformed"));

    // A file that includes itself is refused at the inner use only. The outer object still loads,
    // and the line names the place of the inner use.
    Write("loop", R"({"children": [{"prefab": "loop"}]})");
    EXPECT_NE(resources.Load("loop"), nullptr);
    // The log still holds the line from the file above, so the newest one is checked.
    EXPECT_THAT(logged.back(),
                HasSubstr("loop.json: /children/0/prefab: cannot load template: loop.json includes itself"));
}

TEST_F(TemplateTest, EachInstanceReferencesItsOwnObjects) {
    // The id "guard" sits on a component and not on its object, so "@guard" names that Mover
    // directly. The list also holds the tower itself, to show that the root is redirected like its
    // children.
    Write("prefabs/Tower", R"({
      "name": "Tower", "id": "tower",
      "components": [{"type": "Mover", "target": "@top", "spin": "@top/Spinner", "buddy": "@guard", "drops": ["@top", "@tower"]}],
      "children": [
        {"name": "Top", "id": "top", "components": [{"type": "Spinner", "rate": 5}]},
        {"name": "Guard", "children": [{"name": "Inner", "components": [{"type": "Mover", "id": "guard"}]}]}
      ]
    })");
    GameObject* a = resources.Instantiate("prefabs/Tower");
    GameObject* b = resources.Instantiate("prefabs/Tower");
    ASSERT_TRUE(a && b);
    // Two instances are compared with their own children, which would fail if either one still
    // pointed into the template or into the other.
    for (GameObject* tower : {a, b}) {
        auto* m = tower->GetComponent<Mover>();
        GameObject* top = Child(tower, 0);
        EXPECT_EQ(m->Target.Get(), top);
        EXPECT_EQ(m->Spin.Get(), top->GetComponent<Spinner>());
        EXPECT_EQ(m->Buddy, Child(Child(tower, 1), 0)->GetComponent<Mover>());
        EXPECT_EQ(m->Drops, (std::vector<GameObject*>{top, tower}));
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndKeepTheirOwnIds) {
    Write("prefabs/Tree", R"({
      "name": "Tree", "components": [{"type": "Mover", "speed": 1, "lives": 2, "target": "@trunk"}],
      "children": [{"name": "Trunk", "id": "trunk", "components": [{"type": "Spinner", "rate": 1}]}]
    })");
    // A plain key in the overrides names a component on the template's root, and "@trunk/Spinner"
    // reaches one on an object inside it. Values written here use the ids of this file, so
    // "@pine/Mover" works although the pine comes after the oak.
    Write("levels/Grove", R"({
      "name": "Grove", "id": "grove",
      "children": [
        {"prefab": "prefabs/Tree", "name": "Oak", "position": [1, 0, 0], "id": "oak",
         "overrides": {"Mover": {"speed": 3, "buddy": "@pine/Mover"}, "@trunk/Spinner": {"rate": 9, "enabled": false}}},
        {"prefab": "prefabs/Tree", "name": "Pine", "id": "pine", "active": false,
         "components": [{"type": "Spinner", "rate": 4}], "children": [{"name": "Cone"}]}
      ],
      "components": [{"type": "Mover", "target": "@oak", "drops": ["@pine"]}]
    })");
    GameObject* grove = resources.Instantiate("levels/Grove");
    ASSERT_NE(grove, nullptr);
    EXPECT_TRUE(logged.empty()) << logged[0];
    GameObject* oak = Child(grove, 0);
    GameObject* pine = Child(grove, 1);
    EXPECT_EQ(oak->Name(), "Oak");
    EXPECT_EQ(oak->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    auto* oakMover = oak->GetComponent<Mover>();
    EXPECT_EQ(oakMover->Speed, 3.0f);
    EXPECT_EQ(oakMover->SpeedSeenInAwake, 3.0f);
    EXPECT_EQ(oakMover->Lives, 2);  // from the nested template
    // The template's own "@trunk" is resolved within each use of it. Both trees can therefore
    // carry the same id without a clash, and the pine below finds its own trunk.
    EXPECT_EQ(oakMover->Target.Get(), Child(oak, 0));
    EXPECT_EQ(oakMover->Buddy, pine->GetComponent<Mover>());
    EXPECT_EQ(Child(oak, 0)->GetComponent<Spinner>()->Rate, 9.0f);
    EXPECT_FALSE(Child(oak, 0)->GetComponent<Spinner>()->IsEnabled());
    EXPECT_EQ(pine->GetComponent<Mover>()->Target.Get(), Child(pine, 0));
    EXPECT_EQ(Child(pine, 0)->GetComponent<Spinner>()->Rate, 1.0f);
    // This Spinner was added where the template is used. The template has one only on its trunk,
    // which keeps its rate of 1.
    EXPECT_EQ(pine->GetComponent<Spinner>()->Rate, 4.0f);
    EXPECT_EQ(Child(pine, 1)->Name(), "Cone");
    EXPECT_FALSE(pine->ActiveSelf());
    EXPECT_EQ(grove->GetComponent<Mover>()->Target.Get(), oak);
    // The pine is inactive, yet a reference to it still resolves.
    EXPECT_EQ(grove->GetComponent<Mover>()->Drops, std::vector<GameObject*>{pine});
    EXPECT_EQ(resources.Load("prefabs/Tree")->GetComponent<Mover>()->Speed, 1.0f);  // the template is untouched

    logged.clear();
    // Both keys are wrong in different ways: no object in the template has the id "root", and the
    // template's root has no Spinner, since that sits on the trunk.
    Write("levels/BadOverride",
          R"({"children": [{"prefab": "prefabs/Tree", "overrides": {"@root/Mover": {}, "Spinner": {}}}]})");
    EXPECT_NE(resources.Load("levels/BadOverride"), nullptr);
    ASSERT_EQ(logged.size(), 2u);
    // A slash inside a key is written ~1 in a JSON pointer, so "@root/Mover" shows up as
    // @root~1Mover.
    EXPECT_THAT(logged[0],
                HasSubstr("BadOverride.json: /children/0/overrides/@root~1Mover: the template has no id 'root'"));
    EXPECT_THAT(logged[1],
                HasSubstr("BadOverride.json: /children/0/overrides/Spinner: no component Spinner to override"));
}

TEST_F(TemplateTest, SpherePlacementStandsObjectsUprightOnThePlanet) {
    struct Case {
        float lat, lon, height, yaw;
        glm::vec3 direction;
    };
    // Latitude 0, longitude 0 points along +Z, longitude 90 along +X, and latitude 90 along +Y.
    // Both poles are included, where longitude no longer affects the direction. The last case lies
    // on no axis, so its direction comes from SphereDirection.
    const Case cases[] = {
        {0, 0, 0, 0, {0, 0, 1}},
        {90, 0, 1, 0, {0, 1, 0}},
        {-90, 30, 0, 45, {0, -1, 0}},
        {0, 90, 2, 30, {1, 0, 0}},
        {10, 45, 0, 30, SphereDirection(10, 45)},
    };
    for (const Case& c : cases) {
        SpherePlacement spot{{0, 5, 0}, 20.0f, c.lat, c.lon, c.height, c.yaw};
        SurfacePose pose = PlaceOnSphere(spot);
        // Height is added to the radius along the direction from the centre. For the second case
        // that is (0, 5, 0) + (0, 1, 0) * 21 = (0, 26, 0).
        ExpectNear(pose.Position, glm::vec3(0, 5, 0) + c.direction * (20.0f + c.height));
        ExpectNear(pose.Rotation * glm::vec3(0, 1, 0), c.direction);
        // Yaw turns the facing about the local up: facing north at yaw 0.
        SurfacePose unturned = PlaceOnSphere({{0, 5, 0}, 20.0f, c.lat, c.lon, c.height, 0.0f});
        // Measures the turn against the same spot at yaw 0. This avoids computing north
        // separately, which has no single direction at a pole.
        EXPECT_NEAR(
            Math::SignedAngle(unturned.Rotation * glm::vec3(0, 0, 1), pose.Rotation * glm::vec3(0, 0, 1), c.direction),
            c.yaw, 1e-3f);
    }
    // Up is +Z at this spot, so the unturned facing is +Y, towards the north pole.
    ExpectNear(PlaceOnSphere({{}, 1.0f, 0, 0, 0, 0}).Rotation * glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));

    Write("levels/Camp", R"({"children": [{"sphere": {"radius": 20, "lat": 10, "lon": 45, "height": 1, "yaw": 30}}]})");
    GameObject* camp = resources.Instantiate("levels/Camp");
    Transform& tent = *camp->GetTransform().GetChild(0);
    // The file gives no centre, so the expected pose is worked out around the origin.
    SurfacePose expected = PlaceOnSphere({{}, 20.0f, 10, 45, 1, 30});
    ExpectNear(tent.Position(), expected.Position);
    ExpectNear(tent.Up(), SphereDirection(10, 45));
    EXPECT_TRUE(logged.empty());
}

TEST_F(TemplateTest, ScenesAreBuiltFromTheirFiles) {
    Write("prefabs/Lamp", R"({"name": "Lamp", "components": [{"type": "Spinner", "rate": 2}]})");
    // The hero refers to an object listed after it, so references have to wait until the objects
    // of the scene exist.
    Write("scenes/Camp", R"({"objects": [
      {"name": "Hero", "id": "hero", "components": [{"type": "Mover", "target": "@fire"}]},
      {"name": "Fire", "id": "fire"},
      {"prefab": "prefabs/Lamp"}
    ]})");
    // Must come before LoadScene, which otherwise would not build scenes from these files. The
    // name "Camp" is then looked up as scenes/Camp.
    Resources::InstallSceneLoader();
    SceneManager::LoadScene("Camp");
    Scene* scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene->Name(), "Camp");
    auto roots = scene->RootObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->GetComponent<Mover>()->Target.Get(), roots[1]);
    // The file sets no speed, so seeing the default of 1 instead of -1 proves that the object was
    // woken.
    EXPECT_EQ(roots[0]->GetComponent<Mover>()->SpeedSeenInAwake, 1.0f);
    EXPECT_EQ(roots[2]->Name(), "Lamp");
    EXPECT_TRUE(roots[2]->ActiveInHierarchy());
    EXPECT_TRUE(logged.empty());

    // Checked before the failing load, so that the 1 below can be put down to the missing scene.
    EXPECT_EQ(engine.ExitStatus(), 0);
    SceneManager::LoadScene("Nowhere");
    // A scene that cannot be read still leaves an active scene, but an empty one.
    EXPECT_TRUE(SceneManager::GetActiveScene()->RootObjects().empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("scenes/Nowhere.json: file not found"));
    EXPECT_EQ(engine.ExitStatus(), 1);  // the game cannot go on without it
}
