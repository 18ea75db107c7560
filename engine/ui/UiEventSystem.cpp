/*
 * Turns pointer and keyboard input into calls on interface components. A press is hit tested,
 * resolved to the nearest handler at or above the graphic, and remembered under its pointer id;
 * moves and the release then go to that same handler wherever the pointer is. Typed text and keys
 * take a separate path, to the one focused input field. Handlers run code that can call back in
 * here or destroy objects, so state is updated before each callback and handlers are held through
 * ObjectRef.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace tavrill {
namespace {

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Inside a convex quad given in either winding; a quad with no area holds nothing.
bool Contains(const std::array<glm::vec2, 4>& quad, const glm::vec2& p) {
    // A point inside lies on the same side of all four edges; one on an edge gives 0, sets neither
    // flag and counts as inside. For a square from (0,0) to (10,10), the point (15,5) gives 50 at
    // the first edge and -50 at the second, so it is outside. The area sum is twice the signed
    // area, here 200.
    bool anyPositive = false, anyNegative = false;
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2& a = quad[i];
        const glm::vec2& b = quad[(i + 1) % 4];
        const float side = Cross(b - a, p - a);
        anyPositive |= side > 0.0f;
        anyNegative |= side < 0.0f;
        area += Cross(a, b);
    }
    return std::abs(area) > 1e-6f && !(anyPositive && anyNegative);
}

PointerHandler* AsHandler(Component* component) { return dynamic_cast<PointerHandler*>(component); }

}  // namespace

Graphic* UiEventSystem::Raycast(const glm::vec2& position) const {
    Graphic* hit = nullptr;
    if (!Engine::Current().FindService<UiSystem>()) return nullptr;
    UiSystem::Current().ForEachElement([&](const UiSystem::Element& element) {
        if (!element.graphic->RaycastTarget() || !element.group.blocksRaycasts || !element.Visible()) return;
        // Later elements are drawn on top, so the last match overwrites earlier ones and the walk
        // must not stop at the first.
        if (Contains(element.ScreenCorners(), position)) hit = element.graphic;
    });
    return hit;
}

Component* UiEventSystem::HandlerFor(Graphic* hit) {
    // Lets a press on a button's label reach the button. A disabled handler is passed over and the
    // search goes on to its ancestors. hit must not be null.
    for (Transform* t = &hit->GetTransform(); t; t = t->Parent())
        for (auto& component : t->GetGameObject()->Components())
            if (AsHandler(component.get()) && component->IsActiveAndEnabled() && !component->IsDestroying())
                return component.get();
    return nullptr;
}

bool UiEventSystem::PointerDown(int pointerId, const glm::vec2& position) {
    Graphic* hit = Raycast(position);
    Component* handler = hit ? HandlerFor(hit) : nullptr;
    // Focus is dropped before the handler runs, so a field may take focus in OnPointerDown without
    // losing it again. Pressing the focused field itself keeps the focus.
    if (_focused && handler != _focused.Get()) SetFocus(nullptr);
    _pointers[pointerId] = {handler, position, position};
    if (handler) AsHandler(handler)->OnPointerDown({pointerId, position, position, {0.0f, 0.0f}});
    // Reports the hit, not the handler: a plain panel without a handler still keeps the press from
    // the game.
    return hit != nullptr;
}

void UiEventSystem::PointerMove(int pointerId, const glm::vec2& position) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    Pointer& pointer = it->second;
    const glm::vec2 delta = position - pointer.position;
    pointer.position = position;
    if (Component* handler = pointer.handler.Get())
        AsHandler(handler)->OnDrag({pointerId, position, pointer.pressPosition, delta});
}

void UiEventSystem::PointerUp(int pointerId, const glm::vec2& position) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    // Copied, since erasing ends the map entry. It is erased before the callbacks, so
    // IsPointerDown is already false inside them.
    const Pointer pointer = it->second;
    _pointers.erase(it);
    Component* handler = pointer.handler.Get();
    if (!handler) return;
    const PointerEvent event{pointerId, position, pointer.pressPosition, position - pointer.position};
    AsHandler(handler)->OnPointerUp(event);
    // The handler may have been destroyed or disabled by its own release.
    if (!pointer.handler || !handler->IsActiveAndEnabled()) return;
    Graphic* hit = Raycast(position);
    // A click needs the release to resolve to the handler that took the press; the graphic under
    // it may be a different one, such as the label instead of the background.
    if (hit && HandlerFor(hit) == handler) AsHandler(handler)->OnPointerClick(event);
}

void UiEventSystem::CancelPointers() {
    // The map is emptied first, so handlers see no pointer held and may change _pointers without
    // disturbing this loop.
    auto pointers = std::move(_pointers);
    _pointers.clear();
    for (auto& [id, pointer] : pointers)
        if (Component* handler = pointer.handler.Get())
            AsHandler(handler)->OnPointerUp({id, pointer.position, pointer.pressPosition, {0.0f, 0.0f}});
}

void UiEventSystem::SetFocus(InputField* field) {
    InputField* previous = _focused.Get();
    if (previous == field) return;
    // The new focus is stored before EndEdit, so code run by it sees the new state, and asking for
    // the same focus again returns early.
    _focused.Reset(field);
    if (previous) previous->EndEdit();
}

void UiEventSystem::TextInput(std::string_view utf8) {
    if (InputField* field = _focused.Get()) field->Append(DecodeUtf8(utf8));
}

void UiEventSystem::KeyDown(UiKey key) {
    InputField* field = _focused.Get();
    if (!field) return;
    if (key == UiKey::Backspace)
        field->Backspace();
    else
        SetFocus(nullptr);  // Enter and Escape both end the edit
}

}  // namespace tavrill
