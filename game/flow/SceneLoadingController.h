#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class Image;
class Scene;

// Faded scene changes: a full-screen curtain fades in, the scene loads, the
// curtain fades out. The curtain belongs to the registry and so survives loads.
class SceneLoadingController : public Component {
public:
    ObjectRef<Image> DarkImage;

    void OpenScene(const std::string& sceneName, SceneTransition transition);
    bool IsTransitioning() const { return _sceneChanged.IsConnected(); }

private:
    void OnActiveSceneChanged();

    glm::vec4 _whiteColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec4 _darkColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _fadeInSpeed = 0.5f;
    float _fadeOutSpeed = 0.5f;
    Subscription _sceneChanged;
};

}  // namespace tavrill
