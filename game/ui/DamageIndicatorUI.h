#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class CameraController;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;

// The number a hit takes off a character: it stays over the character on the
// screen while its content rises and fades, then goes back to the pool.
class DamageIndicatorUI : public Component {
public:
    static constexpr float kRise = 80.0f;
    static constexpr float kRiseTime = 0.55f;
    static constexpr float kFadeStart = 0.3f;
    static constexpr float kFadeTime = 0.3f;

    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<RectTransform> CanvasContent;
    ObjectRef<Text> DamageText;

    void Awake() override;
    void Update() override;

    // isMe: the hero was hit (a red number); others' numbers are white.
    void Init(int damage, GameObject* refTransform, bool isMe);

private:
    void FollowReference();

    ObjectRef<GameObject> _refTransform;
    ObjectRef<tavrill::CameraController> _cameraController;
    glm::vec2 _initialAnchoredPos{0.0f};
    glm::vec4 _redColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 _whiteColor{1.0f};
};

}  // namespace tavrill
