/*
 * Changes scenes behind a curtain: OpenScene fades it in, the fade's completion saves and loads,
 * and the scene-changed event fades it out again. Without a curtain the same load step runs at
 * once. The subscription made just before loading links the two halves and is what IsTransitioning
 * reports.
 */
#include "game/flow/SceneLoadingController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/Prefs.h"

namespace tavrill {

namespace {
Tween FadeCurtain(Image* curtain, float alpha, float seconds) {
    return Tween::Fade(
        curtain, [curtain] { return curtain->Alpha(); }, [curtain](const float& a) { curtain->SetAlpha(a); }, alpha,
        seconds);
}
}  // namespace

void SceneLoadingController::OpenScene(const std::string& sceneName, SceneTransition transition) {
    auto load = [this, sceneName] {
        // Subscribed before LoadScene, so the change cannot be missed.
        _sceneChanged =
            SceneManager::ActiveSceneChanged().Subscribe([this](Scene*, Scene*) { OnActiveSceneChanged(); });
        // The hero's stock goes into the record before the hero goes with its scene.
        if (ControllerManager* registry = ControllerManager::Instance.Get();
            registry && registry->EpisodeDataController)
            registry->EpisodeDataController->StorePendingResources();
        // Comes after the stock is stored, so that the flush covers it too.
        FlushPrefs();
        SceneManager::LoadScene(sceneName);
    };
    if (!DarkImage) {  // no curtain in this scene: change at once
        load();
        return;
    }
    // Both colours have alpha 0, so the curtain starts invisible and the fade runs from 0 to 1.
    DarkImage->SetColor(transition == SceneTransition::White ? _whiteColor : _darkColor);
    DarkImage->GetGameObject()->SetActive(true);
    FadeCurtain(DarkImage.Get(), 1.0f, _fadeInSpeed).OnComplete(load);
}

void SceneLoadingController::OnActiveSceneChanged() {
    // Ends the one-time subscription; the next OpenScene makes a new one.
    _sceneChanged.Reset();
    if (!DarkImage) return;
    Image* curtain = DarkImage.Get();
    FadeCurtain(curtain, 0.0f, _fadeOutSpeed).OnComplete([curtain] { curtain->GetGameObject()->SetActive(false); });
}

}  // namespace tavrill
