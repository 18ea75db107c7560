#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class Button;
class GameObject;

// Keys and gamepad for the open page or popup: the arrow keys and the stick
// move between its buttons, Enter and A press the chosen one, Escape and B
// answer it as its close button would. With nothing open, Escape pauses.
class PageNavigation : public Component {
public:
    static constexpr float kHighlightScale = 1.08f;
    static constexpr float kStickThreshold = 0.6f;

    void Update() override;
    Button* Selected() const { return _selected.Get(); }

private:
    enum class Command { None, Previous, Next, Press, Back };
    Command ReadCommand();
    std::vector<Button*> Choices() const;
    void Select(Button* button);

    ObjectRef<Button> _selected;
    bool _stickCentred = true;
};

}  // namespace tavrill
