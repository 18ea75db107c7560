/*
 * Holds a line of text as UTF-8 and edits it at its end only. Typed characters pass through
 * Append, which filters them and hands the result to SetValue; that stores it, redraws and then
 * raises the event. Refresh derives everything visible from the value and the focus, and runs
 * again in each LateUpdate so the caret can blink. Focus itself lives in UiEventSystem, not here.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

namespace tavrill {
namespace {
constexpr double kCaretBlinkSeconds = 0.53;
}

// Members are listed by hand, so a new setting must be added here to survive a copy. Both
// references still point at the source's objects until RemapReferences runs.
InputField::InputField(const InputField& other)
    : Component(other),
      PointerHandler(),
      _value(other._value),
      _contentType(other._contentType),
      _characterLimit(other._characterLimit),
      _interactable(other._interactable),
      _text(other._text),
      _placeholder(other._placeholder) {}

void InputField::SetValue(std::string utf8) {
    if (utf8 == _value) return;
    // Stored and shown before the event, so a handler that reads Value() sees the new text.
    // Neither the content type nor the limit is checked on this path.
    _value = std::move(utf8);
    Refresh();
    OnValueChanged.Raise(_value);
}

void InputField::SetValueWithoutNotify(std::string utf8) {
    _value = std::move(utf8);
    Refresh();
}

bool InputField::IsFocused() const {
    auto* system = Engine::Current().FindService<UiEventSystem>();
    return system && system->Focused() == this;
}

// Judges one character against the text so far, not the finished number: a lone "-" or "." can
// remain as the value.
bool InputField::Accepts(const std::u32string& current, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters never enter the value
    const bool digit = c >= U'0' && c <= U'9';
    switch (_contentType) {
        case InputContentType::Standard:
            return true;
        case InputContentType::IntegerNumber:
            return digit || (c == U'-' && current.empty());
        case InputContentType::DecimalNumber:
            return digit || (c == U'-' && current.empty()) || (c == U'.' && current.find(U'.') == std::u32string::npos);
    }
    return false;
}

void InputField::Append(std::u32string_view typed) {
    std::u32string current = DecodeUtf8(_value);
    const std::size_t before = current.size();
    for (char32_t c : typed) {
        // Counts code points, not bytes, and refused characters use up no room: with a limit of 3,
        // typing "1a23" into an integer field gives "123".
        if (_characterLimit > 0 && static_cast<int>(current.size()) >= _characterLimit) break;
        if (Accepts(current, c)) current.push_back(c);
    }
    if (current.size() != before) SetValue(EncodeUtf8(current));
}

void InputField::Backspace() {
    std::u32string current = DecodeUtf8(_value);
    if (current.empty()) return;
    // Working on decoded text removes a whole code point; cutting a byte could leave broken UTF-8.
    current.pop_back();
    SetValue(EncodeUtf8(current));
}

void InputField::EndEdit() {
    // The return leaves the event to the nested call, so one edit raises OnEndEdit once.
    if (IsFocused()) {
        UiEventSystem::Current().SetFocus(nullptr);  // calls back here once focus is gone
        return;
    }
    Refresh();
    OnEndEdit.Raise(_value);
}

void InputField::Refresh() {
    std::string shown = _value;
    const bool focused = IsFocused();
    // The caret shows for the first 0.53 s of every 1.06 s, and goes into the local copy so it
    // never reaches the value.
    if (focused && std::fmod(Time::RealtimeSinceStartup(), 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds) shown += "|";
    if (Text* text = _text.Get()) text->SetContent(shown);
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_value.empty() && !focused);
}

void InputField::LateUpdate() { Refresh(); }

void InputField::OnDisable() {
    // Without the focus test, disabling an idle field would raise OnEndEdit.
    if (IsFocused()) EndEdit();
}

void InputField::RemapReferences(const CloneMap& map) {
    if (Text* text = _text.Get()) _text = map.Find(text);
    if (Graphic* placeholder = _placeholder.Get()) _placeholder = map.Find(placeholder);
}

void InputField::OnPointerClick(const PointerEvent&) {
    // The field's own flag and its canvas groups must both allow the click.
    if (_interactable && CanvasGroup::EffectiveState(*GetGameObject()).interactable)
        UiEventSystem::Current().SetFocus(this);
}

}  // namespace tavrill
