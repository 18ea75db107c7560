/*
 * Checks how planet 1 is dressed for rendering: the material motion, shine and blob shadow of each
 * kind of prop, and which surfaces cast shadows. It boots the planet once, gathers components from
 * the scene's root objects and compares each prop with a table keyed by its Kind. Land, sea, sun
 * and hero are then checked from the same scene. Nothing is stepped, so the look must be complete
 * as soon as the planet has started.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/PlayerController.h"
#include "game/world/LandSurface.h"
#include "game/world/PropModel.h"
#include "game/world/SeaSurface.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

namespace {

// Expected look of one kind of prop: how its surface moves, whether its material has any shine,
// and whether it carries a BlobShadow.
struct Look {
    SurfaceMotion motion;
    bool shines;
    bool blob;
};

// How planet 1 reads at a glance: each kind of prop moves, glints and stands
// on a blob shadow as its kind says; the ground and the sea take shadows
// without casting them; the sun follows the camera.
TEST(PlanetLookTest, EachKindOfPropHasItsOwnLookAndTheGroundOnlyTakesShadows) {
    TempDataDir dir;
    PlanetGame world(dir);
    // Kinds missing from this table are passed over by the loop below, so a new kind needs a row
    // here to be tested.
    const std::map<std::string, Look> expected = {{"Tree", {SurfaceMotion::Sway, false, true}},
                                                  {"Rock", {SurfaceMotion::None, false, true}},
                                                  {"GoldRock", {SurfaceMotion::None, true, true}},
                                                  {"Building", {SurfaceMotion::None, false, true}},
                                                  {"Crate", {SurfaceMotion::None, false, true}}};
    std::map<std::string, int> seen;
    std::vector<PropModel*> props;
    // The same vector is passed for each root, so the loop relies on every call adding to what is
    // already there.
    for (GameObject* root : SceneManager::GetActiveScene()->RootObjects()) root->GetComponentsInChildren(props);
    for (PropModel* prop : props) {
        auto it = expected.find(prop->Kind);
        if (it == expected.end() || !prop->GetGameObject()->ActiveInHierarchy()) continue;  // a later stage
        ++seen[prop->Kind];
        const MeshRenderer* renderer = prop->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << prop->Kind;
        // A renderer may have no material; that counts as no motion and no shine instead of
        // failing the test.
        const Material* material = renderer->GetMaterial().get();
        EXPECT_EQ(material ? material->Motion() : SurfaceMotion::None, it->second.motion) << prop->Kind;
        EXPECT_EQ(material && material->Shine() > 0.0f, it->second.shines) << prop->Kind;
        EXPECT_EQ(prop->GetComponent<BlobShadow>() != nullptr, it->second.blob) << prop->Kind;
        EXPECT_TRUE(renderer->CastsShadows()) << prop->Kind;
    }
    // Guards against an empty pass: a kind that never appears would fail nothing in the loop
    // above. Indexing `seen` with an unmet kind yields 0, which fails here.
    for (const auto& [kind, look] : expected) EXPECT_GT(seen[kind], 0) << "planet 1 has no " << kind;

    std::vector<LandSurface*> lands;
    std::vector<SeaSurface*> seas;
    std::vector<DirectionalLight*> lights;
    for (GameObject* root : SceneManager::GetActiveScene()->RootObjects()) {
        root->GetComponentsInChildren(lands, true);
        root->GetComponentsInChildren(seas, true);
        root->GetComponentsInChildren(lights, true);
    }
    // These size checks stop the test before the first element is used, and keep the loop over the
    // lands from passing with nothing in it.
    ASSERT_FALSE(lands.empty());
    ASSERT_EQ(seas.size(), 1u);
    for (const LandSurface* land : lands) EXPECT_FALSE(land->GetComponent<MeshRenderer>()->CastsShadows());
    EXPECT_FALSE(seas[0]->GetComponent<MeshRenderer>()->CastsShadows());
    EXPECT_EQ(seas[0]->GetMaterial()->Motion(), SurfaceMotion::Waves);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_TRUE(lights[0]->FollowsCamera());

    const PlayerController* hero = GameController::Instance->SpawnManager()->InstantiatedPlayer.Get();
    ASSERT_NE(hero, nullptr);
    // The hero is not a prop, so the table above does not cover it.
    EXPECT_NE(hero->GetComponent<BlobShadow>(), nullptr);
}

}  // namespace
