#pragma once
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace tavrill {

// A pressable element. A click is a press and a release over the same
// button while it (and every canvas group above it) is interactable. While
// held it tints its target graphic and shrinks a little.
class Button : public Component, public PointerHandler {
public:
    Event<> OnClick;

    Button() = default;
    // A copy keeps the look and state but none of the click handlers.
    Button(const Button& other);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Own flag and every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    // The graphic tinted by the button; the Graphic on its object by default.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) {
        _targetGraphic = graphic;
        _lookEpoch = 0;
    }
    struct Look {
        glm::vec4 normalTint{1.0f};
        glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.5f};
        float pressedScale = 0.94f;
    };
    const Look& GetLook() const { return _look; }
    void SetLook(const Look& look) {
        _look = look;
        _lookEpoch = 0;
    }

    void LateUpdate() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void RemapReferences(const CloneMap& map) override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    void ApplyLook();

    ObjectRef<Graphic> _targetGraphic;
    Look _look;
    bool _interactable = true;
    bool _pressed = false;
    std::uint64_t _lookEpoch = 0;  // the groups' epoch the look was applied at; 0: not yet
};

}  // namespace tavrill
