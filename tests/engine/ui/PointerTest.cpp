/*
 * Drives the UI event system with made-up pointer presses and checks which element is hit, which
 * buttons click and how they look while held or disabled. Buttons made by the fixture push their
 * names into a list owned by the test, so a click, or its absence, is read from that list.
 * Positions are given in canvas units and flipped to screen points by At. Several looks are
 * refreshed by a frame, so the tests draw between an input and the check where that matters.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEventSystem.h"

using namespace tavrill;
using namespace tavrill::test;

namespace {

class PointerTest : public UiFixture {
protected:
    UiEventSystem& events = UiEventSystem::Current();

    // The handler keeps a reference to the list and the bare name pointer. Both must outlive the
    // last tap, so pass string literals and a list that lives for the whole test body.
    Button* MakeButton(const char* name, glm::vec2 center, glm::vec2 size, std::vector<std::string>& clicks,
                       RectTransform* parent = nullptr) {
        Image* image = Box(name, center, size, parent);
        auto* button = image->GetGameObject()->AddComponent<Button>();
        subscriptions.push_back(button->OnClick.Subscribe([&clicks, name] { clicks.push_back(name); }));
        return button;
    }
    // Screen point of a canvas point (the fixture canvas is 1080x1920 units = pixels).
    static glm::vec2 At(float x, float y) { return {x, 1920.0f - y}; }
    // Presses and releases at one point with no frame between, so a click must not depend on a
    // frame being drawn in the middle.
    void Tap(glm::vec2 p) {
        events.PointerDown(0, p);
        events.PointerUp(0, p);
    }
    // Holds the handles for as long as the fixture lives, past the return of MakeButton.
    std::vector<Subscription> subscriptions;
};

// The three elements fill their parents, and the innermost has no group of its own, so its state
// comes wholly from those above: alpha 0.5 * 0.5 = 0.25, and a flag holds only if both groups have
// it set.
TEST_F(PointerTest, CanvasGroupsMultiplyAlphaAndAndTheirFlagsDownTheHierarchy) {
    auto* outer = Element("outer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* middle = Element("middle", outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* inner = Element("inner", middle, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* a = outer->GetGameObject()->AddComponent<CanvasGroup>();
    auto* b = middle->GetGameObject()->AddComponent<CanvasGroup>();
    a->SetAlpha(0.5f);
    b->SetAlpha(0.5f);
    b->SetInteractable(false);
    const auto state = CanvasGroup::EffectiveState(*inner->GetGameObject());
    EXPECT_FLOAT_EQ(state.alpha, 0.25f);
    EXPECT_FALSE(state.interactable);
    EXPECT_TRUE(state.blocksRaycasts);

    a->SetBlocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::EffectiveState(*inner->GetGameObject()).blocksRaycasts);
    // Cuts the outer group out of the product. Its alpha and its cleared raycast flag no longer
    // count, leaving the middle group's 0.5 and its own blocking flag.
    b->SetIgnoreParentGroups(true);
    const auto fresh = CanvasGroup::EffectiveState(*inner->GetGameObject());
    EXPECT_FLOAT_EQ(fresh.alpha, 0.5f);
    EXPECT_TRUE(fresh.blocksRaycasts);

    // The drawn vertices carry the multiplied alpha; a group at alpha 0 draws nothing.
    b->SetIgnoreParentGroups(false);
    Image* image = inner->GetGameObject()->AddComponent<Image>();
    image->SetColor({1, 1, 1, 0.8f});
    Draw();
    ASSERT_FALSE(UiBatch::Current().Vertices().empty());
    EXPECT_FLOAT_EQ(UiBatch::Current().Vertices()[0].color.a, 0.8f * 0.25f);
    // A zero anywhere up the chain is enough, since the product 0 * 0.5 is zero whatever the
    // middle group holds.
    a->SetAlpha(0.0f);
    EXPECT_TRUE(Draw().empty());
}

// The back image covers x 300 to 700, the front one 450 to 550 and the popup 600 to 700. So x =
// 650 lies on both the back and the popup, and x = 380 on the back alone.
TEST_F(PointerTest, TheTopmostRaycastTargetUnderThePointerIsHit) {
    Image* back = Box("back", {500, 500}, {400, 400});
    Image* front = Box("front", {500, 500}, {100, 100});
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Canvas>();
    overlay->SetSortOrder(5);
    auto* popupRect = CreateUiElement("popup", &overlay->GetTransform());
    popupRect->SetAnchors({0, 0}, {0, 0});
    popupRect->SetAnchoredPosition({650, 500});
    popupRect->SetSizeDelta({100, 100});
    Image* popup = popupRect->GetGameObject()->AddComponent<Image>();
    canvas->SetSortOrder(0);

    EXPECT_EQ(events.Raycast(At(500, 500)), front);  // later sibling draws on top
    EXPECT_EQ(events.Raycast(At(380, 500)), back);
    EXPECT_EQ(events.Raycast(At(650, 500)), popup);  // the higher sort order is on top
    EXPECT_EQ(events.Raycast(At(900, 900)), nullptr);

    // Lifts the fixture's canvas above the popup's 5. The order between canvases wins over
    // anything inside them, so even the back image now covers the popup.
    canvas->SetSortOrder(10);
    EXPECT_EQ(events.Raycast(At(650, 500)), back);
    // An image that is no raycast target lets the ray through to what lies behind it, though it is
    // still drawn.
    front->SetRaycastTarget(false);
    EXPECT_EQ(events.Raycast(At(500, 500)), back);
    front->SetRaycastTarget(true);
    front->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(events.Raycast(At(500, 500)), back);
    // The front image still lets rays through because of its group, so with the back one inactive
    // nothing is left to hit at this point.
    back->GetGameObject()->SetActive(false);
    EXPECT_EQ(events.Raycast(At(500, 500)), nullptr);
}

TEST_F(PointerTest, AClickIsAPressAndAReleaseOverTheSameInteractableButton) {
    std::vector<std::string> clicks;
    Button* play = MakeButton("play", {300, 300}, {200, 100}, clicks);
    MakeButton("shop", {700, 300}, {200, 100}, clicks);

    // The result tells whether the press landed on something; the press on empty canvas further
    // down returns false.
    EXPECT_TRUE(events.PointerDown(0, At(300, 300)));
    events.PointerMove(0, At(350, 320));  // a wobble that stays on the button
    events.PointerUp(0, At(350, 320));
    Tap(At(700, 300));
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "shop"}));

    clicks.clear();
    // From here on no gesture may click. One check at the end covers them all, so a failure there
    // shows the name of the button that fired.
    events.PointerDown(0, At(300, 300));
    events.PointerUp(0, At(700, 300));    // released over the other button
    events.PointerDown(0, At(300, 800));  // pressed on nothing
    events.PointerUp(0, At(300, 300));
    EXPECT_FALSE(events.PointerDown(1, At(1000, 1000)));
    events.PointerUp(1, At(1000, 1000));
    play->SetInteractable(false);
    Tap(At(300, 300));
    // The button's own flag is restored first, so that the group alone is what blocks the next
    // tap.
    play->SetInteractable(true);
    play->GetGameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(At(300, 300));
    EXPECT_TRUE(clicks.empty());
}

// The label is a child drawn over the button and a raycast target itself, so it takes the hit. The
// press then has to find the button further up the hierarchy.
TEST_F(PointerTest, ALabelOverAButtonPassesThePressToIt) {
    std::vector<std::string> clicks;
    Button* button = MakeButton("upgrade", {540, 960}, {300, 120}, clicks);
    Image* label = Box("label", {0, 0}, {200, 60}, button->GetComponent<RectTransform>());
    EXPECT_EQ(events.Raycast(At(540, 960)), label);
    Tap(At(540, 960));
    EXPECT_EQ(clicks, (std::vector<std::string>{"upgrade"}));
}

TEST_F(PointerTest, AHeldButtonIsTintedAndShrunk) {
    std::vector<std::string> clicks;
    Button* button = MakeButton("buy", {540, 960}, {200, 100}, clicks);
    Image* image = button->GetComponent<Image>();
    // Areas are taken from drawn triangles, so the shrink is seen as it reaches the screen. Both
    // sides shrink, hence the squared scale; at 0.9, say, 20000 would become 16200.
    const float normalArea = TotalArea(Draw());
    events.PointerDown(0, At(540, 960));
    const float pressedArea = TotalArea(Draw());
    const float scale = button->GetLook().pressedScale;
    EXPECT_NEAR(pressedArea, normalArea * scale * scale, 1.0f);
    EXPECT_EQ(image->Tint(), button->GetLook().pressedTint);
    EXPECT_EQ(UiBatch::Current().Vertices()[0].color, button->GetLook().pressedTint);
    // A release at the unshrunk edge still counts as over the button.
    events.PointerUp(0, At(540 + 99, 960));
    Draw();
    EXPECT_EQ(clicks, (std::vector<std::string>{"buy"}));
    EXPECT_EQ(image->Tint(), glm::vec4(1.0f));
    // Focus lost mid-press: the button lets go without a click.
    events.PointerDown(0, At(540, 960));
    // The release after this finds no press to complete, so the count stays at the one click made
    // earlier.
    events.CancelPointers();
    events.PointerUp(0, At(540, 960));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks.size(), 1u);
    // The button's own flag changes the tint at once, with no frame drawn; a change in a group
    // above is picked up by the next frame.
    button->SetInteractable(false);
    EXPECT_EQ(image->Tint(), button->GetLook().disabledTint);
    // A group above that locks or frees the button shows on the next frame.
    button->SetInteractable(true);
    auto* group = button->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Draw();
    EXPECT_EQ(image->Tint(), button->GetLook().disabledTint);
    group->SetInteractable(true);
    Draw();
    EXPECT_EQ(image->Tint(), button->GetLook().normalTint);
}

TEST_F(PointerTest, AClonedButtonTintsItsOwnGraphicAndHasNoHandlers) {
    std::vector<std::string> clicks;
    Button* original = MakeButton("sell", {300, 300}, {200, 100}, clicks);
    Image* icon = Box("icon", {0, 0}, {50, 50}, original->GetComponent<RectTransform>());
    // The tinted graphic is now a child, not the button's own image, so cloning has to redirect
    // this reference to the copied child.
    original->SetTargetGraphic(icon);
    GameObject* copy = Instantiate(*original->GetGameObject(), &canvas->GetTransform());
    auto* cloned = copy->GetComponent<Button>();
    // Moved clear of the original, which covers x 200 to 400, so the tap below lands on the copy.
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({700, 300});
    ASSERT_NE(cloned->TargetGraphic(), icon);
    EXPECT_EQ(cloned->TargetGraphic()->GetGameObject()->GetTransform().Parent(), &copy->GetTransform());
    // With a copied handler, the tap below would push "sell" into the original's list.
    EXPECT_EQ(cloned->OnClick.HandlerCount(), 0u);
    Tap(At(700, 300));
    EXPECT_TRUE(clicks.empty());
    cloned->SetInteractable(false);
    // Disabling the copy tints its own icon; a reference still shared with the original would show
    // up here.
    EXPECT_EQ(icon->Tint(), glm::vec4(1.0f));
}

// Nothing draws the batch here, so it must start over each frame by itself. One image is four
// vertices, after 3 frames as after 13.
TEST_F(PointerTest, WithoutARendererTheBatchDoesNotGrow) {
    Box("panel", {500, 500}, {100, 100});
    engine.StepFrames(3);
    const std::size_t once = UiBatch::Current().Vertices().size();
    engine.StepFrames(10);
    EXPECT_EQ(UiBatch::Current().Vertices().size(), once);
    EXPECT_EQ(once, 4u);
}

}  // namespace
