#pragma once
#include <glm/vec2.hpp>

namespace tavrill {

// A pointer (mouse or one finger) as the interface sees it, in screen pixels
// with the origin at the top-left corner.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};  // since the previous event of this pointer
};

// Implemented by components that react to pointers (buttons, input fields,
// a drag area). The event system hands a press to the first handler found
// on the hit graphic's object or above it; that handler then gets the drags,
// the release, and the click when the release is over it again.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
};

}  // namespace tavrill
