#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class CanvasGroup;
class RectTransform;
class Text;

// A rising "+n" over the place a resource was gathered; the HUD takes it from
// the pool, tweens it and gives it back.
class ResourceUI : public Component {
public:
    static constexpr float kStartHeight = 100.0f;

    ObjectRef<Text> ResourceText;
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<tavrill::RectTransform> RectTransform;

    void Awake() override;
    // gether: "+" for a gain, "-" for a loss.
    void Init(int amount, bool gether);
};

// One class per resource, as the HUD's templates name them.
class WoodUI : public ResourceUI {};
class StoneUI : public ResourceUI {};
class GoldUI : public ResourceUI {};

}  // namespace tavrill
