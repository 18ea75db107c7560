#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/options/PlayerOptions.h"

namespace tavrill {

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;

// One line of the options page: which option it sets and what it is called.
// Option is a member name of PlayerOptions, or "ResetGuide" / "Back".
struct OptionsRow {
    std::string Option;
    std::string Label;
};

// The player's options page, opened from the pause popup (Escape, then Options).
// Its lines are made from one row template: a label, the value (itself a
// button: a tap flips a switch or runs an action) and "-" / "+" buttons for
// the sliders. Mouse, touch, keys (arrows or WASD, Enter or Space, Escape)
// and a gamepad (d-pad or stick, A, B) all work it. It stops the game while open.
class OptionsPage : public Component {
public:
    static inline Event<bool> PauseLevel;

    ObjectRef<tavrill::Canvas> Canvas;
    ObjectRef<RectTransform> RowsParent;
    ObjectRef<GameObject> RowTemplate;  // children "Label", "Value" (Button with a Text), "Less", "More", "Focus"
    std::vector<OptionsRow> Rows;
    float RowHeight = 92.0f;  // canvas units between two lines

    void Awake() override;
    void Update() override;

    void Open();
    void Close();
    bool IsOpen() const { return _isOpen; }
    // An options page is open, or was this frame: other pages leave the keys to it.
    static bool TakesInput();

    // What a press on a line does; step -1 or +1 moves a slider, 0 is a tap on the value.
    void Press(std::size_t row, int step);
    std::size_t Focused() const { return _focus; }
    std::string ValueText(std::size_t row) const;

private:
    struct Line {
        ObjectRef<GameObject> root;
        ObjectRef<Text> value;
        ObjectRef<GameObject> focus;
        std::vector<Subscription> clicks;
    };
    void BuildLines();
    void Refresh();
    void HandleKeys();
    void MoveFocus(int by);

    std::vector<Line> _lines;
    std::size_t _focus = 0;
    bool _isOpen = false;
    float _stickRepeat = 0.0f;
    static inline std::uint64_t _openFrame = ~0ull;  // the last frame a page was open
};

}  // namespace tavrill
