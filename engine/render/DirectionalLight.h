#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace tavrill {

// The scene's sun and the fill around it. Sky and ground ambient blend by how
// much a face turns towards the sun, so the night side of the planet keeps its
// shape; the rim brightens silhouettes so small props stand out.
struct LightSettings {
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 0.9f;
    glm::vec3 skyAmbient{0.42f, 0.46f, 0.58f};
    glm::vec3 groundAmbient{0.28f, 0.26f, 0.34f};
    glm::vec3 rimColor{0.75f, 0.85f, 1.0f};
    float rimStrength = 0.35f;
};

// Shines along its object's +Z. The first enabled one lights the scene.
// A light that follows the camera reads its local rotation in the camera's
// frame instead, so it keeps its angle to the view wherever the camera goes:
// on a small planet, whatever the camera looks at is lit alike.
class DirectionalLight : public Component {
public:
    LightSettings& Settings() { return _settings; }
    const LightSettings& Settings() const { return _settings; }
    glm::vec3 Direction() const;
    // Where the light shines when the camera is turned by cameraRotation.
    glm::vec3 DirectionFor(const glm::quat& cameraRotation) const;
    bool FollowsCamera() const { return _followsCamera; }
    void SetFollowsCamera(bool follows) { _followsCamera = follows; }

    void OnEnable() override;
    void OnDisable() override;

private:
    LightSettings _settings;
    bool _followsCamera = false;
};

}  // namespace tavrill
