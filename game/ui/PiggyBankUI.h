#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class Canvas;
class CanvasGroup;
class RectTransform;
class Text;

// The piggy bank's end-of-level display. It starts hidden; showing it hands
// straight back to the caller, since no flow fills the bank at a level's end.
class PiggyBankUI : public Component {
public:
    ObjectRef<tavrill::Canvas> Canvas;
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<Text> GoldText;
    ObjectRef<RectTransform> GoldRectTransform;

    void Start() override;
    void ShowPiggyBank(bool isWin, std::function<void()> onComplete);

private:
    std::function<void()> _onComplete;
    bool _isFull = false;
};

}  // namespace tavrill
