#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class CanvasGroup;

// The base of every modal popup: fades (and optionally scales) itself in and
// out. The popup controller decides which one is on screen.
class Popup : public Component {
public:
    static constexpr float kShowTime = 0.25f;
    static constexpr float kHideTime = 0.2f;

    void Show(bool scale);
    void Hide(std::function<void()> onComplete, bool destroy);
    void Kill();
    bool IsHiding() const { return _isHiding; }

protected:
    CanvasGroup* Group();

    ObjectRef<CanvasGroup> _canvasGroup;
    bool _scale = false;
    bool _isHiding = false;
};

}  // namespace tavrill
