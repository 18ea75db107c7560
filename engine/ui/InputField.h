#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

namespace tavrill {

enum class InputContentType {
    Standard,
    IntegerNumber,  // digits, a leading minus
    DecimalNumber,  // digits, one point, a leading minus
};

// A one-line text entry. A click focuses it; typed text and keys arrive
// through UiEventSystem; Enter, Escape or a press elsewhere end the edit.
class InputField : public Component, public PointerHandler {
public:
    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    InputField() = default;
    // A copy keeps the settings and value but none of the handlers.
    InputField(const InputField& other);

    const std::string& Value() const { return _value; }
    void SetValue(std::string utf8);  // raises OnValueChanged when it changes
    void SetValueWithoutNotify(std::string utf8);
    InputContentType ContentType() const { return _contentType; }
    void SetContentType(InputContentType type) { _contentType = type; }
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit; }  // characters; 0: none
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // The text that shows the value, and what shows while it is empty.
    Text* TextComponent() const { return _text.Get(); }
    void SetTextComponent(Text* text) { _text = text; }
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder) { _placeholder = placeholder; }

    bool IsFocused() const;
    // Editing, as the event system drives it.
    void Append(std::u32string_view typed);
    void Backspace();
    void EndEdit();  // raises OnEndEdit; the event system calls it on losing focus

    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    bool Accepts(const std::u32string& current, char32_t c) const;
    void Refresh();

    std::string _value;
    InputContentType _contentType = InputContentType::Standard;
    int _characterLimit = 0;
    bool _interactable = true;
    ObjectRef<Text> _text;
    ObjectRef<Graphic> _placeholder;
};

}  // namespace tavrill
