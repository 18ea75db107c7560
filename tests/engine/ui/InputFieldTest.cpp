/*
 * Sends pointer, key and text events through the UI event system to one input field, and checks
 * its value, its shown text and the notifications it raises. A field must be pressed before typing
 * reaches it. Enter, a press elsewhere or deactivating its object ends the edit, and each of these
 * reports the value through OnEndEdit.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

using namespace tavrill;
using namespace tavrill::test;

namespace {

class InputFieldTest : public UiFixture {
protected:
    // The text lies on a child over the field's box, so it is taken out of raycasts to let a press
    // at the centre land on the box itself. Both subscriptions record into vectors, so tests can
    // compare the whole order of notifications.
    InputFieldTest() {
        Image* background = Box("amount", {540, 960}, {400, 80});
        field = background->GetGameObject()->AddComponent<InputField>();
        text = CreateUiElement("text", &background->GetTransform())->GetGameObject()->AddComponent<Text>();
        text->SetRaycastTarget(false);
        field->SetTextComponent(text);
        changed = field->OnValueChanged.Subscribe([this](const std::string& v) { changes.push_back(v); });
        ended = field->OnEndEdit.Subscribe([this](const std::string& v) { ends.push_back(v); });
    }
    void Focus() {
        events.PointerDown(0, {540, 960});
        events.PointerUp(0, {540, 960});
    }

    UiEventSystem& events = UiEventSystem::Current();
    InputField* field = nullptr;
    Text* text = nullptr;
    std::vector<std::string> changes, ends;
    Subscription changed, ended;
};

TEST_F(InputFieldTest, TypedTextReachesOnlyAFocusedField) {
    events.TextInput("lost");
    EXPECT_EQ(field->Value(), "");
    Focus();
    EXPECT_TRUE(field->IsFocused());
    events.TextInput("Ab");
    events.TextInput("ç");
    // Must remove the whole "ç", which is two bytes in UTF-8, and not just its last byte; the
    // recorded change back to "Ab" confirms it.
    events.KeyDown(UiKey::Backspace);
    events.TextInput("c");
    EXPECT_EQ(field->Value(), "Abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"Ab", "Abç", "Ab", "Abc"}));
    Draw();
    // rfind with position 0 tests for a prefix, so a caret after the text does not matter.
    EXPECT_EQ(text->Content().rfind("Abc", 0), 0u);  // shown, with the caret while it blinks on
    events.KeyDown(UiKey::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Abc"}));
    Draw();
    EXPECT_EQ(text->Content(), "Abc");
}

TEST_F(InputFieldTest, ContentTypeAndCharacterLimitFilterTyping) {
    // A limit of 0 means no limit. For integers the minus is taken only at the front and the dot
    // is dropped, so "-12a.3-" leaves "-123"; decimals keep the first dot only.
    struct Case {
        InputContentType type;
        int limit;
        const char* typed;
        const char* value;
    } cases[] = {
        {InputContentType::Standard, 0, "Hi 5!", "Hi 5!"},
        {InputContentType::Standard, 3, "abcdef", "abc"},
        {InputContentType::IntegerNumber, 0, "-12a.3-", "-123"},
        {InputContentType::DecimalNumber, 0, "-1.2.5x", "-1.25"},
        {InputContentType::IntegerNumber, 2, "9999", "99"},
        {InputContentType::Standard, 0, "a\tb\n", "ab"},
    };
    for (const Case& c : cases) {
        // The field is shared by the cases, so the value is cleared first; leftover text would
        // count towards the next limit.
        field->SetValueWithoutNotify("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        Focus();
        events.TextInput(c.typed);
        EXPECT_EQ(field->Value(), c.value) << c.typed;
    }
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditAndKeepsThePress) {
    std::vector<std::string> clicks;
    auto* ok = Box("ok", {540, 400}, {200, 100})->GetGameObject()->AddComponent<Button>();
    auto click = ok->OnClick.Subscribe([&] { clicks.push_back("ok"); });
    Focus();
    events.TextInput("42");
    // The button's centre is 400 from the bottom, which is 1520 from the top in pointer
    // coordinates. This single press ends the edit and also begins the click that completes on
    // release.
    events.PointerDown(0, {540, 1520});
    EXPECT_EQ(ends, (std::vector<std::string>{"42"}));
    events.PointerUp(0, {540, 1520});
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
    // Focus went with the press, so this text must be dropped.
    events.TextInput("7");
    EXPECT_EQ(field->Value(), "42");

    Focus();
    field->GetGameObject()->SetActive(false);  // a closed panel ends its edit too
    // The second entry comes from the deactivation; nothing was typed in between, so the value is
    // the same.
    EXPECT_EQ(ends, (std::vector<std::string>{"42", "42"}));
    EXPECT_EQ(events.Focused(), nullptr);
}

}  // namespace
