#pragma once
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/PointerHandler.h"

namespace tavrill {

class Graphic;
class InputField;

enum class UiKey { Backspace, Enter, Escape };

// Where the app's pointer and text input reach the interface. Positions are
// screen pixels, top-left origin. Hit testing walks the graphics in draw
// order and takes the topmost raycast target under the pointer; targets in a
// group that does not block raycasts are skipped.
class UiEventSystem : public EngineService {
public:
    static UiEventSystem& Current() { return Engine::Current().Service<UiEventSystem>(); }

    // True when the press landed on the interface, so the app does not also
    // hand it to the game (the joystick, a tap in the world).
    bool PointerDown(int pointerId, const glm::vec2& position);
    void PointerMove(int pointerId, const glm::vec2& position);
    void PointerUp(int pointerId, const glm::vec2& position);
    bool IsPointerDown(int pointerId) const { return _pointers.contains(pointerId); }
    // Lets go of every held pointer without clicks (the app lost focus).
    void CancelPointers();

    // The topmost raycast target under a screen point, or null.
    Graphic* Raycast(const glm::vec2& position) const;
    bool IsOverInterface(const glm::vec2& position) const { return Raycast(position) != nullptr; }

    // Typed text and editing keys go to the focused input field.
    void TextInput(std::string_view utf8);
    void KeyDown(UiKey key);
    InputField* Focused() const { return _focused.Get(); }
    // Focuses a field (null: none); the field losing focus ends its edit.
    void SetFocus(InputField* field);

private:
    struct Pointer {
        ObjectRef<Component> handler;  // the component that took the press
        glm::vec2 pressPosition{0.0f};
        glm::vec2 position{0.0f};
    };
    static Component* HandlerFor(Graphic* hit);

    std::unordered_map<int, Pointer> _pointers;
    ObjectRef<InputField> _focused;
};

}  // namespace tavrill
