/*
 * Puts a canvas of sample widgets over the planet scene and registers the pair under a scene name.
 * Small helpers make an anchored rect and attach a panel image or a label to it, and the widget
 * builders combine them. Positions are fractions of the parent rect counted from the bottom, so
 * the layout scales with the screen. Nothing is updated by hand afterwards: the bar's motion is
 * left to a tween.
 */
#include "engine/testbed/ShowcaseScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testbed/RenderShowcase.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tavrill {

namespace {

const glm::vec4 kPanelColor{0.09f, 0.11f, 0.18f, 0.82f};
const glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};

// Anchors are fractions of the parent. With the default zero size delta and position, the rect
// simply fills the area between its two anchors.
RectTransform* Element(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 sizeDelta = {0, 0}, glm::vec2 position = {0, 0}) {
    RectTransform* rect = CreateUiElement(name, parent);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Reads the current icon atlas, so one must be in place before the scene is built. The image is
// returned because a button needs it as its target graphic.
Image* Panel(RectTransform* rect, const glm::vec4& color) {
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    image->SetSprite(UiIcons::Current().Sprite(UiIcon::Panel));
    image->SetType(ImageType::Sliced);
    image->SetColor(color);
    return image;
}

Text* Label(RectTransform* rect, const std::string& content, float size, const glm::vec4& color) {
    Text* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetContent(content);
    text->SetFont(FontStyle::Bold);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetOutlineColor({0, 0, 0, 0.85f});
    text->SetOutlineWidth(2.0f);
    return text;
}

void BuildTitle(Transform& canvas) {
    using namespace Showcase;
    // The title constants count down from the top while anchors count up from the bottom, hence
    // the subtraction and the swap: the band runs from 0.895 to 0.945.
    RectTransform* band = Element("Title", &canvas, {0.08f, 1.0f - kTitleBottom}, {0.92f, 1.0f - kTitleTop});
    Panel(band, kPanelColor);
    Label(Element("Caption", &band->GetTransform(), {0, 0}, {1, 1}), kTitle, 64.0f, kGold);
}

void BuildBar(Transform& panel) {
    RectTransform* back = Element("Bar", &panel, {0.08f, 0.62f}, {0.92f, 0.78f});
    Panel(back, {0.02f, 0.03f, 0.06f, 0.9f});
    // The negative size delta makes the fill smaller than the bar, so the dark backing shows as a
    // frame around it.
    RectTransform* fillRect = Element("Fill", &back->GetTransform(), {0, 0}, {1, 1}, {-16, -16});
    Image* fill = fillRect->GetGameObject()->AddComponent<Image>();
    fill->SetColor({0.35f, 0.85f, 0.35f, 1.0f});
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillOrigin(FillOrigin::Left);
    fill->SetFillAmount(0.0f);
    // Runs for ever, 2.5 seconds up and 2.5 back. The lambdas hold a raw pointer to the image, so
    // the image is also passed as the target, which ends the tween along with it.
    Tween::To<float>(
        fill, [fill] { return fill->FillAmount(); }, [fill](const float& v) { fill->SetFillAmount(v); }, 1.0f, 2.5f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

void BuildButton(Transform& panel, const std::string& caption, float left, float right, const glm::vec4& color) {
    RectTransform* rect = Element(caption, &panel, {left, 0.34f}, {right, 0.54f});
    Image* background = Panel(rect, color);
    Button* button = rect->GetGameObject()->AddComponent<Button>();
    button->SetTargetGraphic(background);
    Label(Element("Label", &rect->GetTransform(), {0, 0}, {1, 1}), caption, 44.0f, {1, 1, 1, 1});
}

void BuildIconRow(Transform& panel) {
    const UiIcon icons[] = {UiIcon::Coin, UiIcon::Log, UiIcon::Stone, UiIcon::Key,     UiIcon::Heart,
                            UiIcon::Star, UiIcon::Bow, UiIcon::Axe,   UiIcon::Pickaxe, UiIcon::Multishot};
    const int count = static_cast<int>(std::size(icons));
    for (int i = 0; i < count; ++i) {
        // Cells are 0.08 wide with a gap of 0.01. The tenth starts at 0.86 and ends at 0.94; an
        // eleventh would end at 1.03, outside the panel, so a longer list needs a smaller step.
        float left = 0.05f + 0.09f * static_cast<float>(i);
        RectTransform* rect = Element(std::string(IconName(icons[i])), &panel, {left, 0.06f}, {left + 0.08f, 0.26f});
        Image* image = rect->GetGameObject()->AddComponent<Image>();
        image->SetSprite(UiIcons::Current().Sprite(icons[i]));
        // The cells are not square: in the 1080 x 1920 layout they are about 79 by 84 units, which
        // would otherwise stretch the icons.
        image->SetPreserveAspect(true);
    }
}

void BuildWidgetPanel() {
    GameObject* canvasObject = GameObject::Create("ShowcaseCanvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform& canvas = canvasObject->GetTransform();
    BuildTitle(canvas);
    RectTransform* panel = Element("Widgets", &canvas, {0.04f, 0.02f}, {0.96f, 0.24f});
    Panel(panel, kPanelColor);
    Transform& widgets = panel->GetTransform();
    Label(Element("Heading", &widgets, {0.08f, 0.8f}, {0.92f, 0.97f}), "Gathering 1.2K / 2K", 40.0f, {1, 1, 1, 1});
    BuildBar(widgets);
    BuildButton(widgets, "PLAY", 0.08f, 0.48f, {0.2f, 0.62f, 0.28f, 1.0f});
    BuildButton(widgets, "SHOP", 0.52f, 0.92f, {0.85f, 0.5f, 0.12f, 1.0f});
    BuildIconRow(widgets);
}

}  // namespace

void BuildShowcaseScene(Scene& scene) {
    BuildRenderShowcase(scene);
    BuildWidgetPanel();
}

// Stores just the function under this name; the scene is built when it is loaded, so this has to
// run before a load by name.
void RegisterTestbedScenes() { SceneManager::RegisterScene("Showcase", BuildShowcaseScene); }

}  // namespace tavrill
