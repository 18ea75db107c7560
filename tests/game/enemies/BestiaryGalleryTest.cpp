/*
 * Loads the gallery scene and holds it against the cast the gallery reports: each template needs
 * an enemy at the scene's root and a label, both under the template's name. One helper looks up
 * the enemy and the other searches the label canvas. The whole check runs twice, each time with a
 * new data directory and harness, so the second pass has no started game to lean on.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/enemies/BaseMobController.h"
#include "game/enemies/BestiaryGallery.h"
#include "tests/game/support/GameHarness.h"

namespace tavrill {
namespace {

// Asks for an enemy component as well as the name, so another root object of the same name is
// passed over.
GameObject* RootNamed(const std::string& name) {
    for (GameObject* root : SceneManager::GetActiveScene()->RootObjects())
        if (root->Name() == name && root->GetComponent<BaseMobController>()) return root;
    return nullptr;
}

// Searches the object and then its children, depth first. The text must equal the name exactly.
bool LabelSays(GameObject& object, const std::string& name) {
    if (const Text* text = object.GetComponent<Text>(); text && text->Content() == name) return true;
    for (Transform* child : object.GetTransform().Children())
        if (LabelSays(*child->GetGameObject(), name)) return true;
    return false;
}

// Opened from the running game or on its own (then it reads the start-up
// scene's table), the gallery shows each template of the enemy table once,
// idling, with its name on the label canvas.
TEST(BestiaryGallery, ShowsEveryTemplateOfTheTableIdlingUnderItsName) {
    for (bool fromTheGame : {true, false}) {
        SCOPED_TRACE(fromTheGame ? "from the game" : "on its own");
        TempDataDir dir;
        GameHarness game(dir.Path());
        if (fromTheGame) game.Start();
        SceneManager::LoadScene("Bestiary");
        game.Step(0.5);
        const std::vector<GameObject*> cast = BestiaryGallery::Cast();
        // Keeps the loop below from passing on an empty or shortened cast.
        ASSERT_GE(cast.size(), 14u);
        GameObject* names = nullptr;
        for (GameObject* root : SceneManager::GetActiveScene()->RootObjects())
            if (root->Name() == "NameCanvas") names = root;
        ASSERT_NE(names, nullptr);
        for (GameObject* prefab : cast) {
            SCOPED_TRACE(prefab->Name());
            GameObject* shown = RootNamed(prefab->Name());
            ASSERT_NE(shown, nullptr);
            Animator* animator = shown->GetComponent<BaseMobController>()->Animator.Get();
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->GetCurrentState().IsName("IdleState"));
            EXPECT_TRUE(LabelSays(*names, prefab->Name()));
        }
    }
}

}  // namespace
}  // namespace tavrill
