#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace tavrill {

class GameObject;
class RectTransform;
class Text;
class VibrationController;

// Newly won stars burst up from the page and fly into the star bar, which
// counts them in.
class CollectStarUI : public Component {
public:
    ObjectRef<RectTransform> _targetTransform;
    ObjectRef<GameObject> _collectStarContainer;
    std::vector<ObjectRef<RectTransform>> _starTransforms;
    ObjectRef<Text> _starText;
    ObjectRef<RectTransform> _fillImageRectTransform;

    void Awake() override;
    void CollectStar(int star, int amount, std::function<void()> onComplete);

private:
    Routine Vibrate();
    ObjectRef<tavrill::VibrationController> _vibrationController;
};

}  // namespace tavrill
